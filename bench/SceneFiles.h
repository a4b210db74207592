#pragma once
// The map scene's files: a 256 x 256 map of 16 x 16 tiles, four layers (the
// ground opaque; in the others about a third of the pixels transparent, a
// third opaque, a third partly transparent), 200 persons with a 32 x 32
// soft-edged spriteset, and the colour mask drawn over it. The in-process
// scene and the scene played by the engine program are made of these.
#include "common/Color.h"
#include "support/MapFixture.h"

#include <random>
#include <string>

namespace talvex::bench {

constexpr int MapSide = 256;
constexpr int TileSide = 16;
constexpr int PersonCount = 200;
constexpr int SpriteSide = 32;
constexpr RGBA SceneMask{40, 80, 200, 128};
// The party's start, and the camera's: off the tile grid.
constexpr int SceneStartX = MapSide * 8 + 5;
constexpr int SceneStartY = MapSide * 8 + 11;

// A number from low to high (both included) drawn from `random`: the same
// on every C++ library, so the native and the web build make the same scene
// (the standard distributions differ between libraries).
inline int SceneDraw(std::mt19937& random, int low, int high) {
    return low + static_cast<int>(random() % static_cast<uint32_t>(high - low + 1));
}

// Writes spritesets/ball.rss into `gameFolder`.
void WriteBallSprites(const std::string& gameFolder);
// The map with `persons` persons; they stand at random within a
// scatterWidth x scatterHeight box centred on the start (all on the start
// for 0 x 0).
test::fixture::MapPlan SceneMap(int scatterWidth = 0, int scatterHeight = 0,
                                int persons = PersonCount);

} // namespace talvex::bench
