#pragma once
// .rfn files built in memory for the font tests.
#include "common/Color.h"
#include "common/FileHandle.h"
#include "support/ByteWriter.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

namespace talvex::test {

using Bytes = std::vector<uint8_t>;

inline FilePtr FileWith(const Bytes& bytes) {
    FilePtr file(std::tmpfile());
    if (file) {
        std::fwrite(bytes.data(), 1, bytes.size(), file.get());
        std::rewind(file.get());
    }
    return file;
}

struct GlyphSpec {
    int width = 0;
    int height = 0;
    // Pixel at (x, y); version 1 files keep only its alpha.
    std::function<RGBA(int x, int y)> pixel = [](int, int) { return RGBA{255, 255, 255, 255}; };
};

// A font whose glyph c is glyphOf(c).
inline Bytes MakeFont(int version, int count, const std::function<GlyphSpec(int)>& glyphOf) {
    Bytes out{'.', 'r', 'f', 'n'};
    Put16(out, version);
    Put16(out, count);
    out.resize(256, 0);
    for (int c = 0; c < count; ++c) {
        GlyphSpec g = glyphOf(c);
        Put16(out, g.width);
        Put16(out, g.height);
        out.resize(out.size() + 28, 0);
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                RGBA p = g.pixel(x, y);
                if (version == 1) {
                    out.push_back(p.alpha);
                } else {
                    out.insert(out.end(), {p.red, p.green, p.blue, p.alpha});
                }
            }
    }
    return out;
}

// An extended font (version 3): glyph i shows characters[i], RGBA pixels.
inline Bytes MakeExtendedFont(const std::vector<char32_t>& characters,
                              const std::function<GlyphSpec(char32_t)>& glyphOf) {
    Bytes out{'.', 'r', 'f', 'n'};
    Put16(out, 3);
    Put16(out, static_cast<unsigned>(characters.size()));
    out.resize(256, 0);
    for (char32_t c : characters) {
        GlyphSpec g = glyphOf(c);
        Put16(out, g.width);
        Put16(out, g.height);
        Put32(out, c);
        out.resize(out.size() + 24, 0);
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                RGBA p = g.pixel(x, y);
                out.insert(out.end(), {p.red, p.green, p.blue, p.alpha});
            }
    }
    return out;
}

// Every glyph `width` × `height`, opaque white, version 1.
inline Bytes MakeBlockFont(int width, int height) {
    return MakeFont(1, 256, [=](int) { return GlyphSpec{width, height}; });
}

} // namespace talvex::test
