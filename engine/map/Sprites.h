#pragma once
// The sprites of a running map: party members, persons and doodads, with
// the commands and movement modes scripts give persons.
#include "common/PersonNames.h"
#include "map/MapEntity.h"
#include "map/SpritesetImages.h"

#include <cstdint>
#include <deque>
#include <memory>

namespace talvex::map {

enum Command : int32_t {
    CommandWait = 0,
    CommandWalkNorth = 1,
    CommandWalkNortheast = 2,
    CommandWalkEast = 3,
    CommandWalkSoutheast = 4,
    CommandWalkSouth = 5,
    CommandWalkSouthwest = 6,
    CommandWalkWest = 7,
    CommandWalkNorthwest = 8,
    CommandFaceNorth = 9, // FACE_ commands are 9 + direction
    CommandFaceNorthwest = 16,
};
static_assert(CommandWait == CommandWaitNumber && CommandWalkNorth == CommandWalkFirst &&
                  CommandFaceNorth == CommandFaceFirst && CommandFaceNorthwest == CommandCount - 1,
              "commands are numbered as common/PersonNames.h names them");

// One move in each direction (0 north, clockwise to 7 northwest): the WALK_
// commands 1..8 and the cell ahead of a sprite facing that way.
struct DirectionStep {
    int dx;
    int dy;
};
constexpr DirectionStep DirectionSteps[8] = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                                             {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};

enum MovementMode : int32_t { MovementNone = 0, MovementRandom = 1, MovementRepeated = 2 };
static_assert(MovementRepeated == MovementModeCount - 1, "one mode for each name");

struct QueuedCommand {
    bool immediate = false;
    int32_t command = CommandWait;
};

struct Person {
    // Holds the position: the map's entity `entityIndex`, or for a person a
    // script made, `made`. Read-only here: MapSprites moves the person
    // through the entity it owns or the map's.
    const PersonEntity* entity = nullptr;
    int entityIndex = 0;
    std::unique_ptr<PersonEntity> made;
    const SpritesetImages* spriteset = nullptr;
    int32_t mode = MovementNone;
    int32_t direction = 4;
    int32_t steps = 0;
    bool visible = true; // hidden persons are not drawn
    std::deque<QueuedCommand> queue;
};

struct PartyMember {
    int32_t direction = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t layer = 0;
    int32_t frameCountdown = 0;
    int32_t frame = 0;
    const SpritesetImages* spriteset = nullptr;
};

struct TrailEntry {
    int32_t direction = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t layer = 0;
};

struct Doodad {
    const DoodadEntity* entity = nullptr; // owned by the map, as for Person
    int entityIndex = 0;
    const SpritesetImages* spriteset = nullptr;
    int32_t frame = 0;
};

// Trail entries per party member: member k stands where the leader stood
// 16 × k moves before.
constexpr int TrailPerMember = 16;

} // namespace talvex::map
