#pragma once
// The things a map places on its layers: exits, persons, triggers and
// doodads, in the order the map file lists them. A person entity is also
// where that person's position lives while the map runs.
#include <cstdint>
#include <string>

namespace talvex::map {

enum class EntityKind { Exit = 1, Person = 2, Trigger = 3, Doodad = 4 };

class MapEntity {
public:
    explicit MapEntity(EntityKind entityKind) : kind(entityKind) {}
    virtual ~MapEntity() = default;

    int32_t x = 0;
    int32_t y = 0;
    int32_t layer = 0;
    const EntityKind kind;
};

class ExitEntity : public MapEntity {
public:
    ExitEntity() : MapEntity(EntityKind::Exit) {}
    std::string destination;
    int16_t unused[3] = {0, 0, 0};
    uint16_t fadeTime = 0; // milliseconds
};

class PersonEntity : public MapEntity {
public:
    PersonEntity() : MapEntity(EntityKind::Person) {}
    std::string name;
    std::string spriteset;
    uint8_t movement = 0;
    uint8_t unusedByte1 = 0;
    uint16_t unusedWord1 = 0;
    uint16_t unusedWord2 = 0;
    uint8_t unusedByte2 = 0;
    std::string script; // stored, not run
};

class TriggerEntity : public MapEntity {
public:
    TriggerEntity() : MapEntity(EntityKind::Trigger) {}
    std::string function;
};

class DoodadEntity : public MapEntity {
public:
    DoodadEntity() : MapEntity(EntityKind::Doodad) {}
    std::string spriteset;
    std::string function;
    bool obstructive = false;
    uint8_t activation = 0; // 1: runs its function while the leader touches it
};

} // namespace talvex::map
