#pragma once
// The characters that Windows-1252 puts at bytes 128 to 159, where Latin-1
// has control characters: the dashes, quotation marks, ellipsis, euro sign
// and the others authors type. Fonts of 256 glyphs keep these characters in
// those slots.
#include <cstdint>

namespace talvex {

// Indexed by byte − 128; 0 where Windows-1252 leaves the byte undefined.
constexpr char32_t Windows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The byte (128 to 159) of a character that Windows-1252 places there,
// else −1.
constexpr int Windows1252Slot(char32_t code) {
    if (code == 0)
        return -1;
    for (int i = 0; i < 32; ++i)
        if (Windows1252High[i] == code)
            return 128 + i;
    return -1;
}

} // namespace talvex
