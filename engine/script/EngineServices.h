#pragma once
// What the script natives may ask of the running game. The shell's Game is the
// only implementation; the script host keeps the one pointer to it. The first
// group is the game's core operations; each later group is an addition, with
// a comment saying what it is for.
#include "common/Color.h"
#include "graphics/MenuResources.h"
#include "graphics/VideoDriver.h"
#include "map/PersonView.h"
#include "script/SaveFile.h"
#include "script/ScriptFiles.h"

#include <memory>
#include <string>

namespace talvex {
class Surface;
} // namespace talvex

namespace talvex::graphics {
class Font;
class WindowStyle;
struct MenuResources; // graphics/Menu.h
} // namespace talvex::graphics

namespace talvex::map {
class Map;
class SpritesetCache;
} // namespace talvex::map

namespace talvex::script {

class ScriptHost;

class EngineServices {
public:
    virtual ~EngineServices() = default;

    virtual void ExitGame() = 0;
    virtual void ExitWithMessage(const std::string& text) = 0;
    virtual bool IsExitRequested() = 0;
    virtual video::Image LoadImage(const std::string& name) = 0;
    virtual std::unique_ptr<Surface> LoadSurface(const std::string& name) = 0;
    virtual bool SetFont(const std::string& name) = 0;
    virtual graphics::Font& GetFont() = 0;
    virtual bool SetWindowStyle(const std::string& name) = 0;
    virtual graphics::WindowStyle& GetWindowStyle() = 0;
    virtual void AddFrameHook(int interval, const std::string& name) = 0;
    virtual void RemoveFrameHook(const std::string& name) = 0;
    virtual void MapEngine() = 0;
    virtual void UpdateMap() = 0;
    virtual void RenderMap() = 0;
    virtual void ChangeMap(const std::string& name) = 0;
    virtual map::Map* CurrentMap() = 0; // loaded or not
    virtual void BindKey(int key, const std::string& name) = 0;
    virtual void UnbindKey(int key) = 0;
    virtual void SetColorMask(RGBA color, int milliseconds) = 0;
    virtual void SetDoodadFrame(int frame) = 0;
    virtual void SetDoodadObstructive(bool obstructive) = 0;
    virtual void ClearParty() = 0;
    virtual void AddPartyCharacter(const std::string& spriteset) = 0;
    virtual void SetPersonMode(const std::string& name, int mode) = 0;
    virtual void QueueCommand(const std::string& name, int command, bool immediate) = 0;
    virtual void ClearCommandQueue(const std::string& name) = 0;
    virtual bool PlayAnimation(const std::string& name) = 0;
    virtual std::unique_ptr<SaveFile> OpenFile(const std::string& name) = 0;
    virtual void CloseFile(std::unique_ptr<SaveFile> file) = 0;
    virtual graphics::MenuResources GetMenuResources() = 0;

    // The running game's file access (package, then disk).
    virtual ScriptFiles& Files() = 0;
    // The spriteset cache that script spritesets share with the
    // map engine; null while the game has none.
    virtual map::SpritesetCache* Spritesets() { return nullptr; }
    // Writes every open save file that a script wrote to, for an
    // end of the process that cannot wait for the collector (window closed,
    // Alt+F4, a termination signal).
    virtual void SaveWrittenFiles() {}
    // True while every running script is to end at once (the
    // development mode's reload); the script host's interrupt asks it.
    virtual bool ShouldStopScripts() { return false; }
    // The game script's host, for map scripts that call its
    // functions; null while there is none.
    virtual ScriptHost* GameScript() { return nullptr; }
    // After Exit or ExitMessage, wherever they ran, the game
    // script ends silently at its next native call (ScriptHost::RequestEnd).
    virtual void EndGameScript() {}

    // Extensions of the map engine (where the party and the
    // persons stand, teleporting the party, the camera). The defaults stand
    // for a game without a map engine.
    virtual int GetPartyX() { return 0; }
    virtual int GetPartyY() { return 0; }
    virtual int GetPartyLayer() { return 0; }
    virtual void SetPartyPosition(int x, int y, int layer) { (void)x, (void)y, (void)layer; }
    virtual int GetPersonCount() { return 0; }
    // False (and `person` untouched) when there is no person `index`.
    virtual bool GetPerson(int index, map::PersonView& person) {
        (void)index, (void)person;
        return false;
    }
    virtual void SetMapCentering(bool on) { (void)on; }
    virtual void SetCameraPosition(int x, int y) { (void)x, (void)y; }
    virtual void FollowParty(bool on) { (void)on; }

    // Entrances, the party's direction and the loaded map's name.
    virtual void ChangeMapAtEntrance(const std::string& name, const std::string& entrance) {
        (void)entrance;
        ChangeMap(name);
    }
    virtual int GetPartyDirection() { return 0; }
    virtual void SetPartyDirection(int direction) { (void)direction; }
    virtual std::string GetCurrentMap() { return {}; }

    // Persons under script control, found by name (unknown
    // names change nothing). See map::MapSprites for what each does.
    virtual bool IsCommandQueueEmpty(const std::string& name) {
        (void)name;
        return true;
    }
    virtual void SetPersonPosition(const std::string& name, int x, int y, int layer) {
        (void)name, (void)x, (void)y, (void)layer;
    }
    virtual void SetPersonDirection(const std::string& name, int direction) {
        (void)name, (void)direction;
    }
    virtual int GetPersonIndex(const std::string& name) {
        (void)name;
        return -1;
    }
    // Only while a map is loaded; false when nothing was made.
    virtual bool CreatePerson(const std::string& name, const std::string& spriteset, int x, int y,
                              int layer) {
        (void)name, (void)spriteset, (void)x, (void)y, (void)layer;
        return false;
    }
    virtual bool DestroyPerson(const std::string& name) {
        (void)name;
        return false;
    }
    virtual void SetPersonVisible(const std::string& name, bool visible) {
        (void)name, (void)visible;
    }
    virtual bool IsPersonObstructed(const std::string& name, int x, int y, bool persons) {
        (void)name, (void)x, (void)y, (void)persons;
        return false;
    }
};

} // namespace talvex::script
