// Talking: Enter or Space pressed while the party faces a person or a
// talk doodad in the next cell runs the map-script function the map names
// for it (a person's `script`, a doodad's `function` when its activation
// is 0). The map engine's loop reads the keys; this is the finding and the
// talking.
#include "map/MapHelpers.h"
#include "map/MapSprites.h"

namespace talvex::map {

bool MapSprites::IsCellAhead(const MapEntity& entity) const {
    int tw = map_.GetTileset().TileWidth();
    int th = map_.GetTileset().TileHeight();
    if (tw <= 0 || th <= 0 || entity.Layer() != place_.layer || place_.direction < 0 ||
        place_.direction >= 8)
        return false;
    const DirectionStep& step = DirectionSteps[place_.direction];
    return CellOf(entity.X(), tw) == CellOf(place_.x, tw) + step.dx &&
           CellOf(entity.Y(), th) == CellOf(place_.y, th) + step.dy;
}

bool MapSprites::FindTalker(Talker& talker) {
    talker = Talker();
    for (int i = 0; i < map_.EntityCount() && !talker.person && talker.doodad < 0; ++i) {
        const MapEntity& entity = map_.Entity(i);
        if (!IsCellAhead(entity))
            continue;
        if (entity.Kind() == EntityKind::Person) {
            for (Person& candidate : persons_)
                if (candidate.entity == &entity && !candidate.entity->Script().empty())
                    talker.person = &candidate;
        } else if (entity.Kind() == EntityKind::Doodad) {
            for (size_t d = 0; d < doodads_.size(); ++d)
                if (doodads_[d].entity == &entity && doodads_[d].entity->Activation() == 0 &&
                    !doodads_[d].entity->Function().empty())
                    talker.doodad = static_cast<int>(d);
        }
    }
    return talker.person || talker.doodad >= 0;
}

void MapSprites::Talk(const Talker& talker) {
    if (Person* person = talker.person) {
        // The person turns to the party while it talks.
        person->direction = (place_.direction + 4) % 8;
        std::string function = person->entity->Script();
        if (host_.HasMapScript())
            host_.CallMapFunction(function);
    } else if (talker.doodad >= 0) {
        RunDoodadFunction(static_cast<size_t>(talker.doodad));
    }
}

} // namespace talvex::map
