#pragma once
// A stand-in for the running game: records exit requests, serves files
// from the current directory.
#include "common/Surface.h"
#include "graphics/Menu.h" // MenuResources
#include "script/EngineServices.h"
#include "shell/GameFiles.h"

#include <cstdlib>

class FakeServices : public talvex::script::EngineServices {
public:
    void ExitGame() override { ExitWithMessage(""); }
    void ExitWithMessage(const std::string& text) override {
        exitRequested = true;
        exitMessage = text;
        ++exitCalls;
    }
    bool IsExitRequested() override { return exitRequested; }
    talvex::video::Image LoadImage(const std::string&) override { return nullptr; }
    std::unique_ptr<talvex::Surface> LoadSurface(const std::string&) override {
        return std::make_unique<talvex::Surface>();
    }
    bool SetFont(const std::string&) override { return false; }
    talvex::graphics::Font& GetFont() override { std::abort(); }
    bool SetWindowStyle(const std::string&) override { return false; }
    talvex::graphics::WindowStyle& GetWindowStyle() override { std::abort(); }
    void AddFrameHook(int, const std::string&) override {}
    void RemoveFrameHook(const std::string&) override {}
    void MapEngine() override {}
    void UpdateMap() override {}
    void RenderMap() override {}
    void ChangeMap(const std::string&) override {}
    talvex::map::Map* CurrentMap() override { return nullptr; }
    void BindKey(int, const std::string&) override {}
    void UnbindKey(int) override {}
    void SetColorMask(talvex::RGBA, int) override {}
    void SetDoodadFrame(int) override {}
    void SetDoodadObstructive(bool) override {}
    void ClearParty() override {}
    void AddPartyCharacter(const std::string&) override {}
    void SetPersonMode(const std::string&, int) override {}
    void QueueCommand(const std::string&, int, bool) override {}
    void ClearCommandQueue(const std::string&) override {}
    bool PlayAnimation(const std::string&) override { return false; }
    std::unique_ptr<talvex::script::SaveFile> OpenFile(const std::string& name) override {
        auto file = std::make_unique<talvex::script::SaveFile>();
        file->path = "save/" + name;
        return file;
    }
    void CloseFile(std::unique_ptr<talvex::script::SaveFile>) override {}
    talvex::graphics::MenuResources GetMenuResources() override { return {}; }
    talvex::shell::GameFiles& Files() override { return files; }

    talvex::shell::GameFiles files;
    bool exitRequested = false;
    std::string exitMessage;
    int exitCalls = 0;
};
