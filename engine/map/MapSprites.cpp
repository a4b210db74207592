// Persons and doodads: loading and releasing them with the map, the
// commands and movement modes of persons, and touching doodads.
#include "map/MapSprites.h"

#include "map/MapHelpers.h"

#include <cstdlib>

namespace talvex::map {

namespace {

// Whether (px, py) lies in the box of half-size (hw, hh) around (cx, cy).
bool InBox(int px, int py, int cx, int cy, int hw, int hh) {
    return cx - hw <= px && px <= cx + hw && cy - hh <= py && py <= cy + hh;
}

} // namespace

MapSprites::MapSprites(MapEngineHost& host, Map& map) : host_(host), map_(map), cache_(host) {}

MapSprites::~MapSprites() {
    ReleasePersons();
    ReleaseDoodads();
    ClearParty();
}

const SpritesetImages* MapSprites::LoadSpriteset(const std::string& name) {
    return cache_.Load(name, host_.OpenFile("spritesets/" + name));
}

void MapSprites::LoadPersons() {
    for (int i = 0; i < map_.EntityCount(); ++i) {
        MapEntity& entity = map_.Entity(i);
        if (entity.Kind() != EntityKind::Person)
            continue;
        auto& personEntity = static_cast<PersonEntity&>(entity);
        const SpritesetImages* spriteset = LoadSpriteset(personEntity.Spriteset());
        if (!spriteset) {
            ReleasePersons();
            host_.ExitWithMessage(
                Filled("Error: Cannot load spriteset '%s'", personEntity.Spriteset()));
            return;
        }
        Person person;
        person.entity = &personEntity;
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
        doodads_.push_back(Doodad{&doodadEntity, i, spriteset, 0});
    }
}

void MapSprites::ReleasePersons() {
    while (!persons_.empty())
        RemovePerson(persons_.size() - 1);
}

void MapSprites::AddPerson(Person person) {
    persons_.push_back(std::move(person));
}

void MapSprites::RemovePerson(size_t index) {
    cache_.Release(persons_[index].spriteset);
    persons_.erase(persons_.begin() + static_cast<std::ptrdiff_t>(index));
}

void MapSprites::ReleaseDoodads() {
    for (const Doodad& doodad : doodads_)
        cache_.Release(doodad.spriteset);
    doodads_.clear();
    currentDoodad_ = -1;
}

Person* MapSprites::FindPerson(const std::string& name) {
    for (Person& person : persons_) {
        if (person.entity->Name() == name)
            return &person;
    }
    return nullptr;
}

const Person* MapSprites::FindPerson(const std::string& name) const {
    return const_cast<MapSprites*>(this)->FindPerson(name);
}

void MapSprites::SetPersonMode(const std::string& name, int mode) {
    if (Person* person = FindPerson(name)) {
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
    EntityOf(persons_[static_cast<size_t>(index)]).MoveTo(x, y);
    return true;
}

void MapSprites::RunCommand(Person& person, int32_t command) {
    if (command >= CommandWalkNorth && command <= CommandWalkNorthwest) {
        const DirectionStep& step = DirectionSteps[command - CommandWalkNorth];
        EntityOf(person).MoveTo(person.entity->X() + step.dx, person.entity->Y() + step.dy);
    } else if (command >= CommandFaceNorth && command <= CommandFaceNorthwest) {
        person.direction = command - CommandFaceNorth;
    }
}

void MapSprites::UpdatePersons() {
    for (Person& person : persons_) {
        if (person.queue.empty()) {
            if (person.mode == MovementRandom) {
                int direction = (std::rand() % 4) * 2; // north, east, south or west
                person.queue.push_back({true, CommandFaceNorth + direction});
                for (int i = 0; i < map_.GetTileset().TileWidth(); ++i)
                    person.queue.push_back({false, CommandWalkNorth + direction});
                for (int i = 0; i < 60; ++i)
                    person.queue.push_back({false, CommandWait});
            }
            continue;
        }
        // A repeated queue of only immediate commands goes round once.
        size_t budget = person.queue.size();
        while (budget-- > 0 && !person.queue.empty()) {
            QueuedCommand command = person.queue.front();
            person.queue.pop_front();
            if (person.mode == MovementRepeated)
                person.queue.push_back(command);
            int x = person.entity->X();
            int y = person.entity->Y();
            RunCommand(person, command.command);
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
    if (currentDoodad_ >= 0 && currentDoodad_ < static_cast<int>(doodads_.size()))
        EntityOf(doodads_[static_cast<size_t>(currentDoodad_)]).SetObstructive(obstructive);
}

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
    std::string function = doodads_[index].entity->Function();
    currentDoodad_ = static_cast<int>(index);
    if (host_.HasMapScript())
        host_.CallMapFunction(function);
    currentDoodad_ = -1;
}

} // namespace talvex::map
