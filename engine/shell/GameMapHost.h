#pragma once
// The map engine's host inside a running game: game files, the game's
// script and the map script, music, the video driver, input and the clock.
// It takes of the game only its files, its font and the links below. It
// owns the map script. A map script that is ended while one of its own
// functions runs (a trigger that changes maps) is kept alive until that
// call has returned.
#include "map/MapEngineHost.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace talvex::graphics {
class Font;
} // namespace talvex::graphics

namespace talvex::script {
class ScriptHost;
} // namespace talvex::script

namespace talvex::shell {

class GameFiles;

// What the map host asks of the game besides files and font.
struct GameMapLinks {
    // Ends the game with a message.
    std::function<void(const std::string&)> exitWithMessage;
    // Reads, sets and clears the game's exit flag.
    std::function<bool()> isExitRequested;
    std::function<void(bool)> setExitRequested;
    // Whether the game is ending; left empty, any exit request counts.
    std::function<bool()> gameEnding;
    // The game's script host; none while it does not exist.
    std::function<script::ScriptHost*()> gameScript;
};

class GameMapHost : public map::MapEngineHost {
public:
    // `files` opens the game's files, `font` draws the frame rate.
    GameMapHost(GameFiles& files, graphics::Font& font, GameMapLinks links,
                bool developmentMode = false);
    ~GameMapHost() override;

    void ExitWithMessage(const std::string& text) override;
    void Warn(const std::string& text) override;
    bool IsExitRequested() override;
    void SetExitRequested(bool requested) override;
    bool IsGameEnding() override;
    FilePtr OpenFile(const std::string& path) override;
    long FileSize(const std::string& path) override;
    void CallGameFunction(const std::string& name) override;
    void CheckGameFunction(const std::string& name, const std::string& use) override;
    void CheckMapFunction(const std::string& name, const std::string& use) override;
    bool StartMapScript(const std::string& path) override;
    bool HasMapScript() override { return mapScript_ != nullptr; }
    void CallMapFunction(const std::string& name) override;
    void EndMapScript() override;
    void PlayMusic(const std::string& path) override;
    int ScreenWidth() override;
    int ScreenHeight() override;
    void BlitImage(video::Image image, int x, int y) override;
    void BlitImages(const video::ImageBlit* blits, int count) override;
    void ApplyColorMask(RGBA color) override;
    bool CanMaskRectangles() override;
    void ApplyColorMaskToRectangle(const Rect& area, RGBA color) override;
    Rect ClippingRectangle() override;
    void SetClippingRectangle(const Rect& clip) override;
    void PresentFrame() override;
    void FadeOut(int milliseconds) override;
    void FadeIn(int milliseconds) override;
    void DrawFrameRate(const std::string& text) override;
    void RefreshInput() override;
    bool IsKeyPressed(int key) override;
    bool AreKeysLeft() override;
    int GetQueuedKey() override;
    uint32_t KeyDownCount(int key) override;
    bool TakeQueuedKey(int key) override;
    bool WasLastPressReceived(int key) override;
    uint32_t Milliseconds() override;
    void WaitSlice() override;
    bool IsDevelopmentMode() override { return developmentMode_; }
    std::string FileStamp(const std::string& path) override;
    Result<map::TiledMapBytes> ImportTiledMap(const std::string& path) override;

protected:
    video::Image CreateImage(int width, int height, const RGBA* pixels) override;
    void DestroyImage(video::Image image) override;

private:
    void CheckFunction(script::ScriptHost& script, const std::string& name, const std::string& use);

    GameFiles& files_;
    graphics::Font& font_;
    GameMapLinks links_;
    std::unique_ptr<script::ScriptHost> mapScript_;
    std::vector<std::unique_ptr<script::ScriptHost>> retired_;
    int mapCallDepth_ = 0;
    std::set<std::string> warned_; // script path and function name
    bool developmentMode_ = false;
};

} // namespace talvex::shell
