// .rfn fonts: load, then measure and lay out text with every glyph.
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
        font.LayoutTextBox(0, 0, 64, 0, all + "\nword word\n\n");
        font.SetColor(RGBA{10, 20, 30, 128});
    }
    return 0;
}
