#pragma once
// The things a map places on its layers: exits, persons, triggers and
// doodads, in the order the map file lists them. A person entity is also
// where that person's position lives while the map runs.
#include <cstdint>
#include <string>
#include <utility>

namespace talvex::map {

enum class EntityKind { Exit = 1, Person = 2, Trigger = 3, Doodad = 4 };

// Where an entity stands: map pixels and layer.
struct EntityPlace {
    int32_t x = 0;
    int32_t y = 0;
    int32_t layer = 0;
};

class MapEntity {
public:
    virtual ~MapEntity() = default;

    EntityKind Kind() const { return kind_; }
    int32_t X() const { return place_.x; }
    int32_t Y() const { return place_.y; }
    int32_t Layer() const { return place_.layer; }

protected:
    MapEntity(EntityKind kind, const EntityPlace& place) : kind_(kind), place_(place) {}
    void MoveTo(int32_t x, int32_t y) {
        place_.x = x;
        place_.y = y;
    }
    void SetLayer(int32_t layer) { place_.layer = layer; }

private:
    EntityKind kind_;
    EntityPlace place_;
};

class ExitEntity : public MapEntity {
public:
    ExitEntity(const EntityPlace& place, std::string destination, uint16_t fadeTime)
        : MapEntity(EntityKind::Exit, place), destination_(std::move(destination)),
          fadeTime_(fadeTime) {}
    const std::string& Destination() const { return destination_; }
    uint16_t FadeTime() const { return fadeTime_; } // milliseconds
    // The destination's entrance the party enters at; empty for its start.
    // The map's extension block gives it after the entity was read.
    const std::string& Entrance() const { return entrance_; }
    void SetEntrance(std::string entrance) { entrance_ = std::move(entrance); }

private:
    std::string destination_;
    uint16_t fadeTime_;
    std::string entrance_;
};

class PersonEntity : public MapEntity {
public:
    PersonEntity(const EntityPlace& place, std::string name, std::string spriteset,
                 uint8_t movement, std::string script)
        : MapEntity(EntityKind::Person, place), name_(std::move(name)),
          spriteset_(std::move(spriteset)), movement_(movement), script_(std::move(script)) {}
    const std::string& Name() const { return name_; }
    const std::string& Spriteset() const { return spriteset_; }
    uint8_t Movement() const { return movement_; }
    const std::string& Script() const { return script_; } // stored, not run
    // Persons walk while the map runs; the layer stays, unless a script
    // puts the person elsewhere.
    using MapEntity::MoveTo;
    void MoveTo(int32_t x, int32_t y, int32_t layer) {
        MapEntity::MoveTo(x, y);
        SetLayer(layer);
    }

private:
    std::string name_;
    std::string spriteset_;
    uint8_t movement_;
    std::string script_;
};

class TriggerEntity : public MapEntity {
public:
    TriggerEntity(const EntityPlace& place, std::string function)
        : MapEntity(EntityKind::Trigger, place), function_(std::move(function)) {}
    const std::string& Function() const { return function_; }

private:
    std::string function_;
};

class DoodadEntity : public MapEntity {
public:
    DoodadEntity(const EntityPlace& place, std::string spriteset, std::string function,
                 bool obstructive, uint8_t activation)
        : MapEntity(EntityKind::Doodad, place), spriteset_(std::move(spriteset)),
          function_(std::move(function)), obstructive_(obstructive), activation_(activation) {}
    const std::string& Spriteset() const { return spriteset_; }
    const std::string& Function() const { return function_; }
    // Scripts switch it while the map runs.
    bool IsObstructive() const { return obstructive_; }
    void SetObstructive(bool obstructive) { obstructive_ = obstructive; }
    // 1: runs its function while the leader touches it.
    uint8_t Activation() const { return activation_; }

private:
    std::string spriteset_;
    std::string function_;
    bool obstructive_;
    uint8_t activation_;
};

} // namespace talvex::map
