/*
 * Connects the map engine to the running game. Calls for drawing, input and time pass straight to
 * the driver modules, files go through GameFiles as script paths, and questions about the game go
 * through the links. The part with state of its own is the map script: StartMapScript replaces it,
 * CallMapFunction counts nested calls, and EndMapScript uses that count to decide whether the
 * script may be destroyed at once.
 */
#include "shell/GameMapHost.h"

#include "audio/Audio.h"
#include "graphics/Fades.h"
#include "graphics/Font.h"
#include "graphics/VideoDriver.h"
#include "input/Input.h"
#include "platform/Clock.h"
#include "script/EngineServices.h"
#include "script/ScriptHost.h"
#include "shell/GameFiles.h"
#include "shell/GameTiledFiles.h"

#include <cstdio>

namespace talvex::shell {

// The files and the font are held by reference, so both must outlive this host.
GameMapHost::GameMapHost(GameFiles& files, graphics::Font& font, GameMapLinks links,
                         bool developmentMode)
    : files_(files), font_(font), links_(std::move(links)), developmentMode_(developmentMode) {}

GameMapHost::~GameMapHost() = default;

void GameMapHost::ExitWithMessage(const std::string& text) {
    links_.exitWithMessage(text);
}

void GameMapHost::Warn(const std::string& text) {
    std::fprintf(stderr, "warning: %s\n", text.c_str());
    std::fflush(stderr);
}

bool GameMapHost::IsExitRequested() {
    return links_.isExitRequested();
}

void GameMapHost::SetExitRequested(bool requested) {
    links_.setExitRequested(requested);
}

bool GameMapHost::IsGameEnding() {
    // gameEnding may be left empty, and calling an empty std::function throws, hence the test. The
    // other links are called without one and must be set.
    return links_.gameEnding ? links_.gameEnding() : links_.isExitRequested();
}

// Names in maps come from game data, so they must stay inside the game.
FilePtr GameMapHost::OpenFile(const std::string& path) {
    return files_.OpenScriptFile(path);
}

std::string GameMapHost::FileStamp(const std::string& path) {
    return files_.FileStamp(path);
}

// Warnings (objects left out, say) matter to the map's author, who works in
// development mode; players are not shown them.
Result<map::TiledMapBytes> GameMapHost::ImportTiledMap(const std::string& path) {
    GameTiledFiles files(files_);
    std::vector<std::string> warnings;
    Result<std::vector<uint8_t>> rmp =
        tiled::ImportTiledMap(path, files, tiled::TiledImportOptions(), warnings);
    // Printed before the result is checked, so an import that fails still shows the warnings it
    // gathered.
    if (developmentMode_) {
        for (const std::string& warning : warnings)
            std::fprintf(stderr, "%s: warning: %s\n", path.c_str(), warning.c_str());
        std::fflush(stderr);
    }
    if (!rmp)
        return Failure{rmp.Error()};
    // Both parts are moved out, since the importer's result and the local files object end with
    // this call.
    return map::TiledMapBytes{std::move(*rmp), std::move(files.asked)};
}

long GameMapHost::FileSize(const std::string& path) {
    return static_cast<long>(files_.ScriptFileSize(path));
}

void GameMapHost::CallGameFunction(const std::string& name) {
    // The script host is asked for on each call and not stored, because the game's script may not
    // exist yet or may have gone.
    if (script::ScriptHost* host = links_.gameScript())
        script::CallFunction(*host, name);
}

void GameMapHost::CheckGameFunction(const std::string& name, const std::string& use) {
    if (script::ScriptHost* host = links_.gameScript())
        CheckFunction(*host, name, use);
}

void GameMapHost::CheckMapFunction(const std::string& name, const std::string& use) {
    if (mapScript_)
        CheckFunction(*mapScript_, name, use);
}

// A misspelled name would otherwise do nothing, silently.
void GameMapHost::CheckFunction(script::ScriptHost& script, const std::string& name,
                                const std::string& use) {
    // An empty name means that no function was set, which is no mistake.
    if (name.empty() || script::HasFunction(script, name))
        return;
    const std::string path = script.MainScript();
    // insert reports false for a pair already in the set, so each missing function is reported
    // once per script, whatever its use. The same name missing from another map's script is
    // reported again.
    if (!warned_.insert(path + '\n' + name).second)
        return;
    std::fprintf(stderr, "warning: %s has no function '%s' (%s)\n", path.c_str(), name.c_str(),
                 use.c_str());
    std::fflush(stderr);
}

bool GameMapHost::StartMapScript(const std::string& path) {
    // The old script goes first, even if the new one then fails to load. After a failure there is
    // no map script, and CallMapFunction does nothing.
    EndMapScript();
    mapScript_ = script::MakeScriptHost();
    if (!script::LoadAndRun(*mapScript_, path, OpenFile(path))) {
        EndMapScript();
        return false;
    }
    return true;
}

void GameMapHost::CallMapFunction(const std::string& name) {
    if (!mapScript_)
        return;
    // The plain pointer stays good when the called function ends the map script: EndMapScript
    // moves the unique_ptr into retired_, but the host object itself stays where it is.
    script::ScriptHost* host = mapScript_.get();
    ++mapCallDepth_;
    script::CallFunction(*host, name);
    // Retired scripts are freed only when the outermost call has returned. If a function at depth
    // 1 changes maps and the new script is called at depth 2, the return to depth 1 frees nothing,
    // as the old script is still running; the return to 0 does.
    if (--mapCallDepth_ == 0)
        retired_.clear();
}

void GameMapHost::EndMapScript() {
    if (!mapScript_)
        return;
    // Moving from mapScript_ leaves it null, so HasMapScript is false at once and StartMapScript
    // can fill it again while the old script finishes.
    if (mapCallDepth_ > 0)
        retired_.push_back(std::move(mapScript_));
    else
        mapScript_.reset();
}

// A map without music names the folder alone; the music that was playing
// stops either way.
void GameMapHost::PlayMusic(const std::string& path) {
    // "music/" counts as unnamed and "music/a.ogg" as named. For an unnamed path no file is looked
    // up: the player gets a null stream and size 0.
    bool named = !path.empty() && path.back() != '/';
    audio::AudioPlayMusic(path, named ? OpenFile(path) : FilePtr(), named ? FileSize(path) : 0);
}

int GameMapHost::ScreenWidth() {
    return graphics::ScreenWidth();
}
int GameMapHost::ScreenHeight() {
    return graphics::ScreenHeight();
}
void GameMapHost::BlitImage(video::Image image, int x, int y) {
    video::BlitImage(image, x, y);
}
void GameMapHost::BlitImages(const video::ImageBlit* blits, int count) {
    video::BlitImages(blits, count);
}
void GameMapHost::ApplyColorMask(RGBA color) {
    video::ApplyColorMask(color);
}
bool GameMapHost::CanMaskRectangles() {
    return video::CanMaskRectangles();
}
void GameMapHost::ApplyColorMaskToRectangle(const Rect& area, RGBA color) {
    video::ApplyColorMaskToRectangle(area, color);
}
Rect GameMapHost::ClippingRectangle() {
    return video::ClippingRectangle();
}
void GameMapHost::SetClippingRectangle(const Rect& clip) {
    video::SetClippingRectangle(clip);
}
void GameMapHost::PresentFrame() {
    graphics::PresentFrame();
}
void GameMapHost::FadeOut(int milliseconds) {
    graphics::ScreenFadeOut(milliseconds);
}
void GameMapHost::FadeIn(int milliseconds) {
    graphics::ScreenFadeIn(milliseconds);
}

void GameMapHost::DrawFrameRate(const std::string& text) {
    // The black copy, one pixel down and right, is drawn first so that the white text lies on top
    // and stays readable on any background. The font is the game's own and is left set to white.
    font_.SetColor(OpaqueBlack);
    font_.DrawText(1, 1, text);
    font_.SetColor(OpaqueWhite);
    font_.DrawText(0, 0, text);
}

void GameMapHost::RefreshInput() {
    input::RefreshInput();
}
bool GameMapHost::IsKeyPressed(int key) {
    return input::IsKeyPressed(key);
}
bool GameMapHost::AreKeysLeft() {
    return input::AreKeysLeft();
}
int GameMapHost::GetQueuedKey() {
    return input::GetQueuedKey();
}
uint32_t GameMapHost::KeyDownCount(int key) {
    return input::KeyDownCount(key);
}
bool GameMapHost::TakeQueuedKey(int key) {
    return input::TakeQueuedKey(key);
}
bool GameMapHost::WasLastPressReceived(int key) {
    return input::WasLastPressReceived(key);
}
uint32_t GameMapHost::Milliseconds() {
    return platform::GetMilliseconds();
}
void GameMapHost::WaitSlice() {
    platform::WaitSlice(1);
}
video::Image GameMapHost::CreateImage(int width, int height, const RGBA* pixels) {
    return video::CreateImage(width, height, pixels);
}
void GameMapHost::DestroyImage(video::Image image) {
    video::DestroyImage(image);
}

} // namespace talvex::shell
