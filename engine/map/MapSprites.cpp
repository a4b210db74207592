// Persons and doodads: loading and releasing them with the map, the
// commands and movement modes of persons, and touching doodads.
#include "map/MapSprites.h"

#include "map/MapHelpers.h"
#include "map/RandomWalks.h"

#include <algorithm>
#include <cstdlib>

namespace talvex::map {

namespace {

// Whether (px, py) lies in the box of half-size (hw, hh) around (cx, cy).
bool InBox(int px, int py, int cx, int cy, int hw, int hh) {
    // Both edges count: with cx 100 and hw 8 the box takes px from 92 to 108.
    return cx - hw <= px && px <= cx + hw && cy - hh <= py && py <= cy + hh;
}

} // namespace

MapSprites::MapSprites(MapEngineHost& host, Map& map) : host_(host), map_(map), cache_(host) {}

// The spritesets go back here, in the body, while cache_ still exists; members are destroyed only
// after it. ReleaseDoodads also measures the map to reset its grid, so the map must outlive this
// object.
MapSprites::~MapSprites() {
    ReleasePersons();
    ReleaseDoodads();
    ClearParty();
}

// The file is opened before the cache is asked, on each call, even for a name loaded earlier.
const SpritesetImages* MapSprites::LoadSpriteset(const std::string& name) {
    return cache_.Load(name, host_.OpenFile("spritesets/" + name));
}

// Half the sum of the base's corners is its centre within the frame, which is the point that
// stands on the sprite's position. A base from x 8 to 24 in a frame 40 wide gives hx 16, so the
// picture reaches 16 to the left and 24 to the right. The values only grow; a removed sprite
// leaves them as they are until ResetGrid.
void MapSprites::Reach::Include(const SpritesetImages& spriteset) {
    const SpritesetBase& base = spriteset.Base();
    const int64_t hx = Abs(base.x1 + base.x2) / 2;
    const int64_t hy = Abs(base.y1 + base.y2) / 2;
    toLeft = std::max(toLeft, hx);
    up = std::max(up, hy);
    toRight = std::max(toRight, spriteset.Frames().FrameWidth() - hx);
    down = std::max(down, spriteset.Frames().FrameHeight() - hy);
}

// Layers may differ in size, so the grid takes the greatest width and the greatest height, each on
// its own. The products are made in 64 bits so that large layers cannot overflow an int.
void MapSprites::ResetGrid(SpriteGrid& grid, Reach& reach) const {
    int64_t width = 0, height = 0;
    const Tileset& tileset = map_.GetTileset();
    for (int l = 0; l < map_.LayerCount(); ++l) {
        width = std::max<int64_t>(width, int64_t{map_.Layer(l).Width()} * tileset.TileWidth());
        height = std::max<int64_t>(height, int64_t{map_.Layer(l).Height()} * tileset.TileHeight());
    }
    grid.Reset(width, height);
    // The reach describes the sprites in the grid, so it starts again from zero with it.
    reach = Reach();
}

void MapSprites::AddPerson(Person person) {
    // The first person sizes the grid for the map as it is now; the later ones join that grid.
    if (persons_.empty())
        ResetGrid(personGrid_, personReach_);
    if (person.spriteset)
        personReach_.Include(*person.spriteset);
    // Grid entries go by the person's index in persons_, so the two must grow and shrink together
    // and in the same order.
    personGrid_.Add(person.entity->X(), person.entity->Y());
    persons_.push_back(std::move(person));
    IndexName(persons_.size() - 1);
}

// A new name starts with count 0 and takes this index. For a repeated name only the count rises,
// and since persons join at the end, the index stored earlier stays the lowest.
void MapSprites::IndexName(size_t index) {
    NameEntry& entry = personNames_[persons_[index].entity->Name()];
    if (entry.count++ == 0)
        entry.first = index;
}

// The persons after the removed one move one place up; a name whose first
// person left goes to its next person, the first met after it.
bool MapSprites::RemovePerson(int index) {
    if (index < 0 || index >= PersonCount())
        return false;
    const size_t removed = static_cast<size_t>(index);
    // A copy, because erasing the person may destroy the entity that holds the name, and the index
    // is updated after that.
    const std::string name = persons_[removed].entity->Name();
    cache_.Release(persons_[removed].spriteset);
    persons_.erase(persons_.begin() + index);
    personGrid_.Remove(static_cast<uint32_t>(removed));
    constexpr size_t Unknown = static_cast<size_t>(-1);
    auto gone = personNames_.find(name);
    if (--gone->second.count == 0)
        personNames_.erase(gone);
    else if (gone->second.first == removed)
        gone->second.first = Unknown;
    // Indices past the gap drop by one, and a name marked Unknown takes the first person met with
    // it. With persons A, B, A and the first removed, A becomes Unknown, B goes from 1 to 0, and A
    // then gets 1. An entry already corrected cannot match again, as i + 1 only grows.
    for (size_t i = removed; i < persons_.size(); ++i) {
        NameEntry& entry = personNames_.find(persons_[i].entity->Name())->second;
        if (entry.first == i + 1 || entry.first == Unknown)
            entry.first = i;
    }
    return true;
}

void MapSprites::LoadPersons() {
    for (int i = 0; i < map_.EntityCount(); ++i) {
        MapEntity& entity = map_.Entity(i);
        if (entity.Kind() != EntityKind::Person)
            continue;
        auto& personEntity = static_cast<PersonEntity&>(entity);
        const SpritesetImages* spriteset = LoadSpriteset(personEntity.Spriteset());
        if (!spriteset) {
            // One missing spriteset gives up the whole list, so those loaded before it go back to
            // the cache first. The name in the message belongs to the map's entity and outlives
            // the release.
            ReleasePersons();
            host_.ExitWithMessage(
                Filled("Error: Cannot load spriteset '%s'", personEntity.Spriteset()));
            return;
        }
        Person person;
        person.entity = &personEntity;
        // EntityOf finds the entity again by this index when it is to be changed, so the map's
        // entity order must hold while the person is listed.
        person.entityIndex = i;
        person.spriteset = spriteset;
        person.mode = personEntity.Movement();
        AddPerson(std::move(person));
    }
}

void MapSprites::LoadDoodads() {
    for (int i = 0; i < map_.EntityCount(); ++i) {
        MapEntity& entity = map_.Entity(i);
        if (entity.Kind() != EntityKind::Doodad)
            continue;
        auto& doodadEntity = static_cast<DoodadEntity&>(entity);
        const SpritesetImages* spriteset = LoadSpriteset(doodadEntity.Spriteset());
        if (!spriteset) {
            ReleaseDoodads();
            host_.ExitWithMessage(
                Filled("Error: Cannot load spriteset '%s'", doodadEntity.Spriteset()));
            return;
        }
        if (doodads_.empty())
            ResetGrid(doodadGrid_, doodadReach_);
        doodadReach_.Include(*spriteset);
        doodadGrid_.Add(doodadEntity.X(), doodadEntity.Y());
        doodads_.push_back(Doodad{&doodadEntity, i, spriteset, 0});
    }
}

void MapSprites::ReleasePersons() {
    // Through RemovePerson, so the name index and the grid end empty; from
    // the last person, so no later person has to move up.
    while (!persons_.empty())
        RemovePerson(PersonCount() - 1);
}

void MapSprites::ReleaseDoodads() {
    for (const Doodad& doodad : doodads_)
        cache_.Release(doodad.spriteset);
    doodads_.clear();
    // A doodad's function may lead here by changing the map; with no current doodad left, the
    // setters cannot reach one of the new list by the old index.
    currentDoodad_ = -1;
    ResetGrid(doodadGrid_, doodadReach_);
}

// The pointer leads into persons_, so it is good only until a person is added or removed.
Person* MapSprites::FindPerson(const std::string& name) {
    auto found = personNames_.find(name);
    return found == personNames_.end() ? nullptr : &persons_[found->second.first];
}

void MapSprites::Reach::Near(const SpriteGrid& grid, int64_t left, int64_t top, int64_t right,
                             int64_t bottom, std::vector<uint32_t>& found) const {
    // The reaches cross over: a sprite left of the area meets it with its right side. With toRight
    // 20 and left 100, a sprite at x 80 may still show, so the search begins at 80.
    grid.Near(left - toRight, top - down, right + toLeft, bottom + up, found);
}

void MapSprites::PersonsNear(int64_t left, int64_t top, int64_t right, int64_t bottom,
                             std::vector<uint32_t>& persons) const {
    personReach_.Near(personGrid_, left, top, right, bottom, persons);
}

void MapSprites::DoodadsNear(int64_t left, int64_t top, int64_t right, int64_t bottom,
                             std::vector<uint32_t>& doodads) const {
    doodadReach_.Near(doodadGrid_, left, top, right, bottom, doodads);
}

void MapSprites::MovePersonTo(Person& person, int x, int y) {
    MovePersonTo(person, x, y, person.entity->Layer());
}

// `person` must be the element of persons_ itself, not a copy: its index in the grid is worked out
// from its address. Moving the entity without the grid would make PersonsNear look in the old
// place.
void MapSprites::MovePersonTo(Person& person, int x, int y, int layer) {
    EntityOf(person).MoveTo(x, y, layer);
    personGrid_.Move(static_cast<uint32_t>(&person - persons_.data()), x, y);
}

const Person* MapSprites::FindPerson(const std::string& name) const {
    return const_cast<MapSprites*>(this)->FindPerson(name);
}

void MapSprites::SetPersonMode(const std::string& name, int mode) {
    if (Person* person = FindPerson(name)) {
        // Commands left from the old mode, such as the waits of a random walk, would otherwise run
        // on under the new one.
        person->queue.clear();
        person->mode = mode;
    }
}

void MapSprites::QueueCommand(const std::string& name, int command, bool immediate) {
    if (Person* person = FindPerson(name))
        person->queue.push_back(QueuedCommand{immediate, command});
}

void MapSprites::ClearCommandQueue(const std::string& name) {
    if (Person* person = FindPerson(name))
        person->queue.clear();
}

bool MapSprites::GetPerson(int index, PersonView& person) const {
    if (index < 0 || index >= PersonCount())
        return false;
    const Person& found = persons_[static_cast<size_t>(index)];
    person.name = found.entity->Name();
    person.x = found.entity->X();
    person.y = found.entity->Y();
    person.layer = found.entity->Layer();
    // Facing is kept in the list's Person, not in the entity, so it is not read from there as the
    // place is.
    person.direction = found.direction;
    return true;
}

PersonEntity& MapSprites::EntityOf(const Person& person) {
    if (person.made)
        return *person.made;
    return static_cast<PersonEntity&>(map_.Entity(person.entityIndex));
}

DoodadEntity& MapSprites::EntityOf(const Doodad& doodad) {
    return static_cast<DoodadEntity&>(map_.Entity(doodad.entityIndex));
}

bool MapSprites::MovePerson(int index, int x, int y) {
    if (index < 0 || index >= PersonCount())
        return false;
    MovePersonTo(persons_[static_cast<size_t>(index)], x, y);
    return true;
}

// Codes of each range follow the order of the directions, so the distance from the north code is
// the direction, 0 to 7. Walking leaves the facing alone; a turn takes a face command of its own.
// A code outside both ranges changes nothing.
void MapSprites::RunCommand(Person& person, int32_t command) {
    if (command >= CommandWalkNorth && command <= CommandWalkNorthwest) {
        const DirectionStep& step = DirectionSteps[command - CommandWalkNorth];
        MovePersonTo(person, person.entity->X() + step.dx, person.entity->Y() + step.dy);
    } else if (command >= CommandFaceNorth && command <= CommandFaceNorthwest) {
        person.direction = command - CommandFaceNorth;
    }
}

// Each update runs a person's commands up to and including the first that is not immediate, so
// immediate ones share an update with what follows them.
void MapSprites::UpdatePersons() {
    for (Person& person : persons_) {
        if (person.queue.empty()) {
            if (person.mode == MovementRandom) {
                // The remainder 0 to 3 is doubled to skip the diagonals: 3 gives 6, west.
                int direction = (RandomWalks().Next() % 4) * 2; // north, east, south or west
                person.queue.push_back({true, CommandFaceNorth + direction});
                // One walk command per pixel of tile width, also for north and south. With tiles
                // 16 wide, the turn shares an update with the first walk, so the walk takes 16
                // updates and the waits 60.
                for (int i = 0; i < map_.GetTileset().TileWidth(); ++i)
                    person.queue.push_back({false, CommandWalkNorth + direction});
                for (int i = 0; i < 60; ++i)
                    person.queue.push_back({false, CommandWait});
            }
            // A person whose queue was just filled starts on it at the next update.
            continue;
        }
        // A repeated queue of only immediate commands goes round once.
        size_t budget = person.queue.size();
        while (budget-- > 0 && !person.queue.empty()) {
            QueuedCommand command = person.queue.front();
            person.queue.pop_front();
            // Put back before it runs, at the end, so the order of the round is kept. The budget
            // was counted earlier and does not grow with it.
            if (person.mode == MovementRepeated)
                person.queue.push_back(command);
            int x = person.entity->X();
            int y = person.entity->Y();
            RunCommand(person, command.command);
            // Only a real change of place counts as a step; turning and waiting do not.
            if (person.entity->X() != x || person.entity->Y() != y)
                ++person.steps;
            if (!command.immediate)
                break;
        }
    }
}

void MapSprites::SetDoodadFrame(int frame) {
    if (currentDoodad_ >= 0 && currentDoodad_ < static_cast<int>(doodads_.size()))
        doodads_[static_cast<size_t>(currentDoodad_)].frame = frame;
}

void MapSprites::SetDoodadObstructive(bool obstructive) {
    // Unlike the frame, which is kept in the doodad's list entry, this changes the map's own
    // entity.
    if (currentDoodad_ >= 0 && currentDoodad_ < static_cast<int>(doodads_.size()))
        EntityOf(doodads_[static_cast<size_t>(currentDoodad_)]).SetObstructive(obstructive);
}

// Eight points around the leader, 2 pixels beyond its half base, are tested against each doodad's
// base. A half base of 8 x 6 puts the east point at +10, so a doodad of half width 8 is touched up
// to 18 pixels to the east, but not at 19. Without a party the points lie 1 pixel away.
void MapSprites::CheckDoodadTouch() {
    int ax = 1;
    int ay = 1;
    if (!party_.empty()) {
        const HalfSize half = BaseHalfSize(party_[0].spriteset->Base());
        ax = half.width + 2;
        ay = half.height + 2;
    }
    const int ring[8][2] = {{ax, 0},  {ax, ay},   {0, ay},  {-ax, ay},
                            {-ax, 0}, {-ax, -ay}, {0, -ay}, {ax, -ay}};
    // A doodad's function may change the map; the walk goes on with what
    // is there afterwards.
    for (size_t i = 0; i < doodads_.size(); ++i) {
        // This reference must not be used after the function has run, since the list may have been
        // rebuilt. The size and place_ are read anew in each round, so a party moved by one
        // function is tested at its new place against the later doodads.
        const Doodad& doodad = doodads_[i];
        if (doodad.entity->Activation() != 1)
            continue;
        const HalfSize half = BaseHalfSize(doodad.spriteset->Base());
        const int hw = half.width;
        const int hh = half.height;
        bool touched = false;
        for (const auto& offset : ring) {
            if (InBox(place_.x + offset[0], place_.y + offset[1], doodad.entity->X(),
                      doodad.entity->Y(), hw, hh)) {
                touched = true;
                break;
            }
        }
        if (!touched)
            continue;
        RunDoodadFunction(i);
    }
}

void MapSprites::RunDoodadFunction(size_t index) {
    // A copy, because the function may change the map and with it the entity that holds the name.
    std::string function = doodads_[index].entity->Function();
    currentDoodad_ = static_cast<int>(index);
    if (host_.HasMapScript())
        host_.CallMapFunction(function);
    currentDoodad_ = -1;
}

} // namespace talvex::map
