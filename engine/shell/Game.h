#pragma once
// Runs one game from start to end: enters its directory, opens its package,
// reads game.inf, runs its script and calls `game`, then ends it and shows
// its exit message. While it runs it owns the game's files, the game
// script's host, the current font and window style, the menu arrows, the
// exit request and the map engine's state, and serves the script natives
// as their EngineServices.
#include "graphics/Menu.h" // MenuResources
#include "graphics/VideoDriver.h"
#include "input/KeyCodes.h"
#include "script/EngineServices.h"
#include "script/SaveFile.h"
#include "shell/GameFiles.h"
#include "shell/SystemPaths.h"

#include <memory>
#include <string>

namespace talvex::map {
class MapEngineState;
} // namespace talvex::map

namespace talvex::script {
class ScriptHost;
} // namespace talvex::script

namespace talvex::shell {

class GameMapHost;

class Game : public script::EngineServices {
public:
    // In development mode F5 reloads the game from its files and starts it
    // again, and maps whose files change while they run are read again.
    explicit Game(const SystemPaths& systemPaths, bool developmentMode = false);
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // `directory` is relative to the current directory.
    void Run(const std::string& directory);

    void ExitGame() override;
    void ExitWithMessage(const std::string& text) override;
    bool IsExitRequested() override;
    video::Image LoadImage(const std::string& name) override;
    std::unique_ptr<Surface> LoadSurface(const std::string& name) override;
    bool SetFont(const std::string& name) override;
    graphics::Font& GetFont() override;
    bool SetWindowStyle(const std::string& name) override;
    graphics::WindowStyle& GetWindowStyle() override;
    // Map engine (GameMapSlots.cpp).
    void AddFrameHook(int interval, const std::string& name) override;
    void RemoveFrameHook(const std::string& name) override;
    void MapEngine() override;
    void UpdateMap() override;
    void RenderMap() override;
    void ChangeMap(const std::string& name) override;
    map::Map* CurrentMap() override;
    void BindKey(int key, const std::string& name) override;
    void UnbindKey(int key) override;
    void SetColorMask(RGBA color, int milliseconds) override;
    void SetDoodadFrame(int frame) override;
    void SetDoodadObstructive(bool obstructive) override;
    void ClearParty() override;
    void AddPartyCharacter(const std::string& spriteset) override;
    void SetPersonMode(const std::string& name, int mode) override;
    void QueueCommand(const std::string& name, int command, bool immediate) override;
    void ClearCommandQueue(const std::string& name) override;
    // Map engine extensions (GameMapSlots.cpp).
    int GetPartyX() override;
    int GetPartyY() override;
    int GetPartyLayer() override;
    void SetPartyPosition(int x, int y, int layer) override;
    int GetPersonCount() override;
    bool GetPerson(int index, map::PersonView& person) override;
    void SetMapCentering(bool on) override;
    void SetCameraPosition(int x, int y) override;
    void FollowParty(bool on) override;
    void ChangeMapAtEntrance(const std::string& name, const std::string& entrance) override;
    int GetPartyDirection() override;
    void SetPartyDirection(int direction) override;
    std::string GetCurrentMap() override;
    bool IsCommandQueueEmpty(const std::string& name) override;
    void SetPersonPosition(const std::string& name, int x, int y, int layer) override;
    void SetPersonDirection(const std::string& name, int direction) override;
    int GetPersonIndex(const std::string& name) override;
    bool CreatePerson(const std::string& name, const std::string& spriteset, int x, int y,
                      int layer) override;
    bool DestroyPerson(const std::string& name) override;
    void SetPersonVisible(const std::string& name, bool visible) override;
    bool IsPersonObstructed(const std::string& name, int x, int y, bool persons) override;
    // Animations (GameAnimation.cpp).
    bool PlayAnimation(const std::string& name) override;
    // Save files: read from save/<name> (package or disk), written back
    // into the game's save/ folder only, atomically.
    std::unique_ptr<script::SaveFile> OpenFile(const std::string& name) override;
    void CloseFile(std::unique_ptr<script::SaveFile> file) override;
    void SaveWrittenFiles() override;
    graphics::MenuResources GetMenuResources() override;
    GameFiles& Files() override { return files_; }
    // The map engine's spriteset cache, which script spritesets share.
    map::SpritesetCache* Spritesets() override;
    bool ShouldStopScripts() override;
    void EndGameScript() override;
    script::ScriptHost* GameScript() override { return host_.get(); }

    const std::string& ExitMessageText() const { return exitMessage_; }

private:
    bool LoadGame();
    void CallGame();
    void EndGame();
    void ShowExitMessage();
    void LoadSystemFont();
    struct EndingSaves;
    // Writes the file now, or with `ending` as part of those saves.
    void WriteSave(const script::SaveFile& file, EndingSaves* ending);
    void CommitSaves(EndingSaves& saves);
    // Development mode (GameReload.cpp).
    void PollReloadKey();
    void StartAgain();

    // Map-engine state (GameMapSlots.cpp).
    void ResetMapEngineState();
    void ClearColorMasks();
    void EmptyParty();
    void DestroyMapEngineState();

    GameFiles files_;
    // Before host_: the script objects that own the files go first.
    script::SaveFileRegistry openFiles_;
    const SystemPaths& systemPaths_;
    graphics::ImageHandle arrow_;
    graphics::ImageHandle upArrow_;
    graphics::ImageHandle downArrow_;
    std::unique_ptr<graphics::Font> font_;
    std::unique_ptr<graphics::WindowStyle> windowStyle_;
    // Where saves are written when the game's own folder cannot be; empty:
    // its save/ folder.
    std::string saveFolder_;
    // While the game ends: the saves written then, put in place together.
    std::unique_ptr<EndingSaves> endingSaves_;
    bool exitRequested_ = false;
    bool exitByEscape_ = false; // the flag was set by Escape in MapEngine only
    std::string exitMessage_;
    std::string lastReported_; // the line last written to standard error
    std::unique_ptr<script::ScriptHost> host_;
    // The map engine's state: its host (which owns the map script) and the
    // map, party, persons, hooks, bindings, camera and colour mask.
    std::unique_ptr<GameMapHost> mapHost_;
    std::unique_ptr<map::MapEngineState> mapEngine_;
    // Development mode: F5's key-down count when last looked at, whether a
    // reload is due, and whether running scripts are being ended for it.
    static constexpr int ReloadKey = input::key::F5;
    bool developmentMode_ = false;
    uint32_t reloadKeyDowns_ = 0;
    bool reloadRequested_ = false;
    bool stoppingScripts_ = false;
};

} // namespace talvex::shell
