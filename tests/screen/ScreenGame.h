#pragma once
// A stand-in for the running game for the screen natives: a real font,
// window style and image loading from the current directory, with exit
// requests recorded instead of shown.
#include "graphics/DriverImages.h"
#include "graphics/Font.h"
#include "graphics/WindowStyle.h"
#include "support/FakeServices.h"

#include <string>

class ScreenGame : public FakeServices {
public:
    talvex::video::Image LoadImage(const std::string& name) override {
        talvex::video::Image image =
            talvex::graphics::LoadDriverImage(files.OpenScriptFile("images/" + name));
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
    talvex::graphics::Font& GetFont() override { return font; }
    bool SetWindowStyle(const std::string& name) override {
        bool loaded = windowStyle.Load(files.OpenScriptFile("windowstyles/" + name));
        if (!loaded)
            ExitWithMessage("Error: Could not load window style '" + name + "'");
        return loaded;
    }
    talvex::graphics::WindowStyle& GetWindowStyle() override { return windowStyle; }
    talvex::graphics::MenuResources GetMenuResources() override {
        return {&font, &windowStyle, {}, {}, {}, {}};
    }

    talvex::graphics::Font font;
    talvex::graphics::WindowStyle windowStyle;
};
