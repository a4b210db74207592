/*
 * Turns text into surfaces and back through one colour mapping: PictureOf tries ColorOf on each
 * known character, so a new colour needs adding in both places.
 */
#include "Pictures.h"

namespace talvex::test {

RGBA ColorOf(char c) {
    if (c == 'o')
        return OpaqueWhite;
    if (c == '#')
        return RGBA{10, 20, 30, 40};
    if (c == 'r')
        return RGBA{255, 0, 0, 255};
    // 'o' and 'r' were taken above; 'c' gives red 99 and green 2.
    if (c >= 'a' && c <= 'z')
        return RGBA{static_cast<uint8_t>(c), static_cast<uint8_t>(c - 'a'), 7, 255};
    return RGBA{};
}

Surface SurfaceOf(const Picture& picture) {
    // The first row sets the width, so no later row may be shorter; an empty picture throws.
    Surface surface(static_cast<int>(picture.at(0).size()), static_cast<int>(picture.size()));
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x)
            surface.At(x, y) = ColorOf(picture[y][x]);
    return surface;
}

Picture PictureOf(const Surface& surface) {
    static const std::string known = ".o#rabcdefghijklmnpqstuvwxyz";
    Picture picture;
    for (int y = 0; y < surface.Height(); ++y) {
        std::string row;
        for (int x = 0; x < surface.Width(); ++x) {
            char found = '?';
            for (char c : known)
                if (ColorOf(c) == surface.At(x, y))
                    found = c;
            row += found;
        }
        picture.push_back(row);
    }
    return picture;
}

} // namespace talvex::test
