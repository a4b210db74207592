#pragma once
// A stand-in for the running game for the screen natives: a real font,
// window style and image loading from the current directory, with exit
// requests recorded instead of shown.
#include "graphics/DriverImages.h"
#include "graphics/Font.h"
#include "graphics/WindowStyle.h"
#include "support/FakeServices.h"

#include <string>

namespace talvex::test {

class ScreenGame : public FakeServices {
public:
    video::Image LoadImage(const std::string& name) override {
        video::Image image = graphics::LoadDriverImage(files.OpenScriptFile("images/" + name));
        if (!image)
            ExitWithMessage("Could not load image '" + name + "'");
        return image;
    }
    bool SetFont(const std::string& name) override {
        bool loaded = font.Load(files.OpenScriptFile("fonts/" + name));
        if (!loaded)
            ExitWithMessage("Error: Could not load font '" + name + "'");
        return loaded;
    }
    graphics::Font& GetFont() override { return font; }
    bool SetWindowStyle(const std::string& name) override {
        bool loaded = windowStyle.Load(files.OpenScriptFile("windowstyles/" + name));
        if (!loaded)
            ExitWithMessage("Error: Could not load window style '" + name + "'");
        return loaded;
    }
    graphics::WindowStyle& GetWindowStyle() override { return windowStyle; }
    graphics::MenuResources GetMenuResources() override {
        return {&font, &windowStyle, {}, {}, {}, {}};
    }

    graphics::Font font;
    graphics::WindowStyle windowStyle;
};

} // namespace talvex::test
