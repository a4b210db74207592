#pragma once
// A bitmap font of 256 glyphs read from a .rfn file. Each text colour asked
// for gets a recoloured copy of all glyphs, kept for the font's life.
#include <string>
#include <vector>

#include "common/Color.h"
#include "common/FileHandle.h"
#include "common/Surface.h"

class Font {
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Closes the file in every case; on failure the font keeps what it had.
    bool Load(FilePtr file);
    bool SetColor(RGBA color);
    bool DrawText(int x, int y, const std::string& text);
    bool DrawTextBox(int x, int y, int width, int height, int offset, const std::string& text);
    int StringWidth(const std::string& text) const;
    int Height() const;
    bool IsLoaded() const { return currentVariant_ >= 0; }

private:
    struct Variant {
        RGBA color;
        std::vector<std::vector<RGBA>> glyphPixels; // one per glyph
    };
    std::vector<Surface> glyphs_;
    std::vector<Variant> variants_;
    int currentVariant_ = -1;
};
