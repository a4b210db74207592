#pragma once
// One pixel, and one colour: four bytes in memory order red, green, blue,
// alpha. Alpha 255 is opaque. Surfaces, driver images and colour masks all
// share this layout, so pixels move between them without conversion.
#include <cstdint>

namespace talvex {

struct RGBA {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 0;
};
static_assert(sizeof(RGBA) == 4, "pixels are packed");

using Color = RGBA;

inline bool operator==(RGBA a, RGBA b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}
inline bool operator!=(RGBA a, RGBA b) {
    return !(a == b);
}

constexpr RGBA OpaqueBlack{0, 0, 0, 255};
constexpr RGBA OpaqueWhite{255, 255, 255, 255};

} // namespace talvex
