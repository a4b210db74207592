#pragma once
// Small helpers the parts of the map engine share.
#include "common/Spriteset.h"

#include <string>

namespace talvex::map {

inline int Abs(int value) {
    return value < 0 ? -value : value;
}

// `format` with its first "%s" replaced by `first` and the next by `second`:
// the engine's messages name maps, scripts and spritesets this way.
inline std::string Filled(const char* format, const std::string& first,
                          const std::string& second = "") {
    std::string text(format);
    size_t at = text.find("%s");
    if (at != std::string::npos) {
        text.replace(at, 2, first);
        at = text.find("%s", at + first.size());
        if (at != std::string::npos)
            text.replace(at, 2, second);
    }
    return text;
}

// The cell a map position lies in, rounding toward minus infinity, so cells
// left of and above the map are cells too.
inline int CellOf(int position, int size) {
    return position >= 0 ? position / size : -((-position + size - 1) / size);
}

// Half the width and height of a spriteset's base rectangle: the hit box
// around a sprite's position that touching and obstruction use.
struct HalfSize {
    int width = 0;
    int height = 0;
};
inline HalfSize BaseHalfSize(const SpritesetBase& base) {
    return HalfSize{Abs(base.x2 - base.x1) / 2, Abs(base.y2 - base.y1) / 2};
}

} // namespace talvex::map
