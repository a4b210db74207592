// Talking: Enter or Space pressed while the party faces a person or a
// talk doodad in the next cell runs the map-script function the map names
// for it (a person's `script`, a doodad's `function` when its activation
// is 0).
#include "map/MapEngineState.h"

namespace {

constexpr int TalkKeys[2] = {KeyEnter, KeySpace};

// Rounds toward minus infinity, so cells left of and above the map are
// cells too.
int CellOf(int position, int size) {
    return position >= 0 ? position / size : -((-position + size - 1) / size);
}

} // namespace

void MapEngineState::StartTalkKeys() {
    for (size_t i = 0; i < 2; ++i)
        talkKeyDowns_[i] = host_.KeyDownCount(TalkKeys[i]);
}

// The first talk key pressed since the last look that the game has not
// bound; 0 for none.
int MapEngineState::TalkKeyPressed() {
    int pressed = 0;
    for (size_t i = 0; i < 2; ++i) {
        uint32_t count = host_.KeyDownCount(TalkKeys[i]);
        if (count == talkKeyDowns_[i])
            continue;
        talkKeyDowns_[i] = count;
        auto binding = bindings_.find(TalkKeys[i]);
        bool bound = binding != bindings_.end() && !binding->second.empty();
        if (!bound && pressed == 0)
            pressed = TalkKeys[i];
    }
    return pressed;
}

bool MapEngineState::IsCellAhead(const MapEntity& entity) const {
    int tw = map_.GetTileset().TileWidth();
    int th = map_.GetTileset().TileHeight();
    if (tw <= 0 || th <= 0 || entity.layer != partyLayer || partyDirection < 0 ||
        partyDirection >= 8)
        return false;
    const DirectionStep& step = DirectionSteps[partyDirection];
    return CellOf(entity.x, tw) == CellOf(partyX, tw) + step.dx &&
           CellOf(entity.y, th) == CellOf(partyY, th) + step.dy;
}

void MapEngineState::TalkOnKey() {
    int key = TalkKeyPressed();
    if (key == 0)
        return;
    // The first person or talk doodad ahead, in map order.
    Person* person = nullptr;
    int doodad = -1;
    for (int i = 0; i < map_.EntityCount() && !person && doodad < 0; ++i) {
        const MapEntity& entity = map_.Entity(i);
        if (!IsCellAhead(entity))
            continue;
        if (entity.kind == EntityKind::Person) {
            for (Person& candidate : persons_)
                if (candidate.entity == &entity && !candidate.entity->script.empty())
                    person = &candidate;
        } else if (entity.kind == EntityKind::Doodad) {
            for (size_t d = 0; d < doodads_.size(); ++d)
                if (doodads_[d].entity == &entity && doodads_[d].entity->activation == 0 &&
                    !doodads_[d].entity->function.empty())
                    doodad = static_cast<int>(d);
        }
    }
    // A press that a script has already read from the queue (the page turn
    // of a dialogue a trigger opened) was that script's.
    if ((!person && doodad < 0) || !host_.TakeQueuedKey(key))
        return;
    if (person) {
        // The person turns to the party while it talks.
        person->direction = (partyDirection + 4) % 8;
        std::string function = person->entity->script;
        if (host_.HasMapScript())
            host_.CallMapFunction(function);
    } else {
        std::string function = doodads_[static_cast<size_t>(doodad)].entity->function;
        currentDoodad_ = doodad;
        if (host_.HasMapScript())
            host_.CallMapFunction(function);
        currentDoodad_ = -1;
    }
    // Keys pressed while the talk ran (turning its pages) were its own.
    StartTalkKeys();
}
