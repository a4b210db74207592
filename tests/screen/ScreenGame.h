#pragma once
// A stand-in for the running game for the screen natives: a real font,
// window style and image loading from the current directory, with exit
// requests recorded instead of shown.
#include "common/Surface.h"
#include "graphics/DriverImages.h"
#include "graphics/Font.h"
#include "graphics/WindowStyle.h"
#include "shell/EngineServices.h"
#include "shell/GameFiles.h"

#include <memory>
#include <string>

class ScreenGame : public EngineServices {
public:
    void ExitGame() override { ExitWithMessage(""); }
    void ExitWithMessage(const std::string& text) override {
        exitRequested = true;
        exitMessage = text;
    }
    bool IsExitRequested() override { return exitRequested; }
    Image LoadImage(const std::string& name) override {
        Image image = LoadDriverImage(files.OpenScriptFile("images/" + name));
        if (!image)
            ExitWithMessage("Could not load image '" + name + "'");
        return image;
    }
    std::unique_ptr<Surface> LoadSurface(const std::string&) override {
        return std::make_unique<Surface>();
    }
    bool SetFont(const std::string& name) override {
        bool loaded = font.Load(files.OpenScriptFile("fonts/" + name));
        if (!loaded)
            ExitWithMessage("Error: Could not load font '" + name + "'");
        return loaded;
    }
    Font& GetFont() override { return font; }
    bool SetWindowStyle(const std::string& name) override {
        bool loaded = windowStyle.Load(files.OpenScriptFile("windowstyles/" + name));
        if (!loaded)
            ExitWithMessage("Error: Could not load window style '" + name + "'");
        return loaded;
    }
    WindowStyle& GetWindowStyle() override { return windowStyle; }
    void AddFrameHook(int, const std::string&) override {}
    void RemoveFrameHook(const std::string&) override {}
    void MapEngine() override {}
    void UpdateMap() override {}
    void RenderMap() override {}
    void ChangeMap(const std::string&) override {}
    Map* CurrentMap() override { return nullptr; }
    void BindKey(int, const std::string&) override {}
    void UnbindKey(int) override {}
    void SetColorMask(RGBA, int) override {}
    void SetDoodadFrame(int) override {}
    void SetDoodadObstructive(bool) override {}
    void ClearParty() override {}
    void AddPartyCharacter(const std::string&) override {}
    void SetPersonMode(const std::string&, int) override {}
    void QueueCommand(const std::string&, int, bool) override {}
    void ClearCommandQueue(const std::string&) override {}
    bool PlayAnimation(const std::string&) override { return false; }
    std::unique_ptr<SaveFile> OpenFile(const std::string& name) override {
        auto file = std::make_unique<SaveFile>();
        file->path = "save/" + name;
        return file;
    }
    void CloseFile(std::unique_ptr<SaveFile>) override {}
    MenuResources GetMenuResources() override { return {&font, &windowStyle}; }
    GameFiles& Files() override { return files; }

    GameFiles files;
    Font font;
    WindowStyle windowStyle;
    bool exitRequested = false;
    std::string exitMessage;
};
