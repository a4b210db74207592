#pragma once
// Small helpers the parts of the map engine share.
#include <string>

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
