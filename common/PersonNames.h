#pragma once
// The one table of names for the eight directions, the person movement
// modes and the person commands: the map engine numbers them this way, the
// script constants are made from these names, and the tools read and write
// them in maps and spritesets.
#include <string>

namespace talvex {

// 0 north, clockwise to 7 northwest, as maps, spritesets and scripts count.
constexpr int DirectionCount = 8;
constexpr const char* DirectionNames[DirectionCount] = {"north", "northeast", "east", "southeast",
                                                        "south", "southwest", "west", "northwest"};

// Numbered 0, 1, 2; scripts see MOVEMENT_NONE, MOVEMENT_RANDOM, ...
constexpr int MovementModeCount = 3;
constexpr const char* MovementModeNames[MovementModeCount] = {"none", "random", "repeated"};

// Commands: 0 waits, 1 + d walks and 1 + DirectionCount + d faces direction
// d; scripts see WAIT, WALK_NORTH ... WALK_NORTHWEST, FACE_NORTH ...
constexpr int CommandWaitNumber = 0;
constexpr int CommandWalkFirst = 1;
constexpr int CommandFaceFirst = CommandWalkFirst + DirectionCount;
constexpr int CommandCount = CommandFaceFirst + DirectionCount;

inline std::string UpperName(const char* name) {
    std::string upper(name);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// The script constant for command `number` (0 to CommandCount - 1).
inline std::string CommandConstantName(int number) {
    if (number < CommandWalkFirst)
        return "WAIT";
    if (number < CommandFaceFirst)
        return "WALK_" + UpperName(DirectionNames[number - CommandWalkFirst]);
    return "FACE_" + UpperName(DirectionNames[number - CommandFaceFirst]);
}

// The script constant for movement mode `number`.
inline std::string MovementConstantName(int number) {
    return "MOVEMENT_" + UpperName(MovementModeNames[number]);
}

} // namespace talvex
