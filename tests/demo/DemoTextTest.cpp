// The demo's texts against its fonts: every character its scripts write in
// a text has a glyph in the text font, so nothing shows as '?' (the village
// sign is partly in Cyrillic, which the font is built to hold).
#include "DemoRun.h"
#include "common/FileHandle.h"
#include "common/Utf8.h"
#include "graphics/Font.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::test;

namespace {

// The characters inside the script's quoted texts (comments left out).
std::u32string QuotedCharacters(const std::string& source) {
    std::u32string characters;
    char32_t quote = 0;
    size_t i = 0;
    while (i < source.size()) {
        char32_t c;
        if (!ReadUtf8(source, i, c))
            return U"\uFFFD"; // not UTF-8: the engine would read it as Latin-1
        if (!quote && c == U'/' && i < source.size() && source[i] == '/') {
            while (i < source.size() && source[i] != '\n')
                ++i;
        } else if (!quote && (c == U'"' || c == U'\'')) {
            quote = c;
        } else if (quote && c == U'\\' && i < source.size()) {
            ++i;
        } else if (quote && c == quote) {
            quote = 0;
        } else if (quote) {
            characters += c;
        }
    }
    return characters;
}

TEST(DemoText, EveryCharacterTheScriptsWriteIsInTheTextFont) {
    EngineTree tree("text", DemoLayout());
    graphics::Font font;
    std::string fontPath = tree.Path("games/demo/fonts/text.rfn");
    ASSERT_TRUE(font.Load(FilePtr(std::fopen(fontPath.c_str(), "rb"))));
    bool beyondLatin1 = false;
    for (const auto& entry : std::filesystem::directory_iterator(tree.Path("games/demo/scripts"))) {
        SCOPED_TRACE(entry.path().filename().string());
        for (char32_t c : QuotedCharacters(ReadText(entry.path().string()))) {
            EXPECT_TRUE(font.HasGlyph(c)) << "U+" << std::hex << static_cast<unsigned>(c);
            beyondLatin1 |= c > 0xFF;
        }
    }
    EXPECT_TRUE(beyondLatin1) << "no sign in another script";
}

} // namespace
