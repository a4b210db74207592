/*
 * Answers the EngineServices calls without a game behind them: most do nothing or report failure,
 * so script code can run with no driver, map or font. Exit requests are the calls that leave a
 * trace, in public fields a test reads afterwards. Files() hands out the object's own GameFiles.
 */
#pragma once
// A stand-in for the running game: records exit requests, serves files
// from the current directory.
#include "common/Surface.h"
#include "graphics/Menu.h" // MenuResources
#include "script/EngineServices.h"
#include "shell/GameFiles.h"

#include <cstdlib>

namespace talvex::test {

class FakeServices : public script::EngineServices {
public:
    // Leaves an empty message, so exitRequested, not exitMessage, tells whether an exit was asked
    // for.
    void ExitGame() override { ExitWithMessage(""); }
    // Control returns to the caller. A second request overwrites the message, while exitCalls
    // keeps counting.
    void ExitWithMessage(const std::string& text) override {
        exitRequested = true;
        exitMessage = text;
        ++exitCalls;
    }
    bool IsExitRequested() override { return exitRequested; }
    video::Image LoadImage(const std::string&) override { return nullptr; }
    // Unlike LoadImage, this never returns null: each call gives a new default Surface, whatever
    // the name.
    std::unique_ptr<Surface> LoadSurface(const std::string&) override {
        return std::make_unique<Surface>();
    }
    bool SetFont(const std::string&) override { return false; }
    // A reference cannot say "none", so code that asks for the font ends the test program. SetFont
    // returning false matches this.
    graphics::Font& GetFont() override { std::abort(); }
    bool SetWindowStyle(const std::string&) override { return false; }
    graphics::WindowStyle& GetWindowStyle() override { std::abort(); }
    void AddFrameHook(int, const std::string&) override {}
    void RemoveFrameHook(const std::string&) override {}
    void MapEngine() override {}
    void UpdateMap() override {}
    void RenderMap() override {}
    void ChangeMap(const std::string&) override {}
    map::Map* CurrentMap() override { return nullptr; }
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
    // Only the path is filled in: "a.sav" becomes "save/a.sav", and nothing is opened here.
    std::unique_ptr<script::SaveFile> OpenFile(const std::string& name) override {
        auto file = std::make_unique<script::SaveFile>();
        file->path = "save/" + name;
        return file;
    }
    // Taken by value, so the SaveFile is destroyed when the call ends.
    void CloseFile(std::unique_ptr<script::SaveFile>) override {}
    graphics::MenuResources GetMenuResources() override { return {}; }
    shell::GameFiles& Files() override { return files; }

    shell::GameFiles files;
    bool exitRequested = false;
    std::string exitMessage;
    int exitCalls = 0;
};

} // namespace talvex::test
