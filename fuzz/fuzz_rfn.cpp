// .rfn fonts (the 256-glyph versions and the extended one): load, then
// measure and lay out text with every glyph, and characters beyond them.
#include "FuzzFiles.h"
#include "graphics/Font.h"

using namespace talvex;
using namespace talvex::fuzz;
using namespace talvex::graphics;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string storage;
    Font font;
    if (font.Load(MemoryFile(data, size, storage))) {
        std::string all;
        for (int c = 1; c < 256; ++c)
            all += static_cast<char>(c);
        font.StringWidth(all);
        font.Height();
        std::u32string text = Latin1Text(all) + U"\nword \u2014 \u0416\u4e2d\U0001F600\n\n";
        font.LayoutTextBox(0, 0, 64, 0, text);
        TextBoxOptions options;
        options.breakWords = true;
        options.align = TextBoxOptions::Align::Center;
        font.TextBoxLines(7, text, &options);
        font.StringWidth(text);
        font.SetColor(RGBA{10, 20, 30, 128});
    }
    return 0;
}
