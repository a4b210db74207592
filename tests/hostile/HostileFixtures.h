#pragma once
// Files for hostile games: a small valid map and spriteset, and pictures
// and maps whose headers promise far more than they hold.
#include <string>

namespace talvex::test {

// A 4 x 3 map of 8 x 8 tiles with two layers, a person "guard" using
// `personSpriteset`, a doodad and a trigger; the music and script names
// are stored as given.
std::string MapFile(const std::string& personSpriteset = "hero.rss", const std::string& music = "",
                    const std::string& script = "", int startLayer = 0, int startDirection = 0);
// The same map with the first layer's header saying 65535 x 65535 cells.
std::string HugeLayerMap();
// 8 x 8 frames in 8 directions, base rectangle (0, 0) to (baseRight, baseBottom).
std::string SpritesetFile(int baseRight = 7, int baseBottom = 7);

// Headers that promise 16384 x 16384 pixels (a gigabyte) with no pixel data.
std::string HugePng();
std::string HugeBmp();
std::string HugePcx();

} // namespace talvex::test
