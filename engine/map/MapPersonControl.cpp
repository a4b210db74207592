// Persons under script control: where they stand and face, whether their
// commands are done, persons made and destroyed by scripts, hiding them,
// and whether a place is free for one.
#include "map/MapHelpers.h"
#include "map/MapSprites.h"

namespace talvex::map {

bool MapSprites::IsOnMap(int x, int y, int layer) const {
    if (!map_.IsValidLayer(layer) || x < 0 || y < 0)
        return false;
    const MapLayer& cells = map_.Layer(layer);
    const Tileset& tileset = map_.GetTileset();
    return x < int64_t{cells.Width()} * tileset.TileWidth() &&
           y < int64_t{cells.Height()} * tileset.TileHeight();
}

bool MapSprites::IsCommandQueueEmpty(const std::string& name) {
    const Person* person = FindPerson(name);
    return !person || person->queue.empty();
}

bool MapSprites::SetPersonPosition(const std::string& name, int x, int y, int layer) {
    Person* person = FindPerson(name);
    if (!person || !IsOnMap(x, y, layer))
        return false;
    MovePersonTo(*person, x, y, layer);
    return true;
}

bool MapSprites::SetPersonDirection(const std::string& name, int direction) {
    Person* person = FindPerson(name);
    if (!person || direction < 0 || direction >= 8)
        return false;
    person->direction = direction;
    return true;
}

int MapSprites::PersonIndex(const std::string& name) const {
    const Person* person = FindPerson(name);
    return person ? static_cast<int>(person - persons_.data()) : -1;
}

// The person's entity is its own, not the map's: the map's entities stay
// as the file gave them.
bool MapSprites::CreatePerson(const std::string& name, const std::string& spriteset, int x, int y,
                              int layer) {
    if (name.empty() || FindPerson(name) || !map_.IsValidLayer(layer))
        return false;
    const SpritesetImages* images = LoadSpriteset(spriteset);
    if (!images) {
        host_.ExitWithMessage(Filled("Error: Cannot load spriteset '%s'", spriteset));
        return false;
    }
    Person person;
    person.made = std::make_unique<PersonEntity>(EntityPlace{x, y, layer}, name, spriteset,
                                                 uint8_t{MovementNone}, std::string());
    person.entity = person.made.get();
    person.entityIndex = -1;
    person.spriteset = images;
    AddPerson(std::move(person));
    return true;
}

bool MapSprites::DestroyPerson(const std::string& name) {
    return RemovePerson(PersonIndex(name));
}

bool MapSprites::SetPersonVisible(const std::string& name, bool visible) {
    Person* person = FindPerson(name);
    if (!person)
        return false;
    person->visible = visible;
    return true;
}

} // namespace talvex::map
