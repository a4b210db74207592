#pragma once
// The map engine of a running game: the loop that runs the one map at 60
// updates a second, entering and leaving maps (and reading them again in
// development mode), frame hooks, key bindings, exits, triggers and the
// talk keys. It owns the map and the parts that work on it: the party and
// persons (MapSprites) and the camera and drawing (MapView); the map runs
// its own tile animation. The Game owns one and forwards its map-engine
// services to it or to its parts.
#include "map/Map.h"
#include "map/MapEngineHost.h"
#include "map/MapSprites.h"
#include "map/MapView.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace talvex::map {

struct FrameHook {
    std::string name;
    int32_t interval = 0;
    int32_t counter = 0;
    uint64_t id = 0; // tells a hook from an equal one added later
};

class MapEngineState {
public:
    explicit MapEngineState(MapEngineHost& host);
    MapEngineState(const MapEngineState&) = delete;
    MapEngineState& operator=(const MapEngineState&) = delete;

    void AddFrameHook(int interval, const std::string& name);
    void RemoveFrameHook(const std::string& name);
    // Runs the map until Escape or the end of the game.
    void MapEngine();
    // One update: hooks, persons, tile animation, colour mask, exits,
    // triggers and touched doodads.
    void UpdateMap();
    void RenderMap();
    // With an entrance of the map the party enters there, facing its way;
    // at the map's start when the map has no such entrance (warned).
    void ChangeMap(const std::string& name, const std::string& entrance = "");
    // The name ChangeMap was given for the loaded map (also in its
    // LeaveMap); empty while no map is loaded.
    std::string CurrentMapName() const;
    // The map as last read, loaded or not: LeaveMap and the end of the
    // game still work on the map being left.
    Map* CurrentMap() { return &map_; }
    void BindKey(int key, const std::string& name);
    void UnbindKey(int key);
    // Teleports the party on a loaded map (a following camera comes along);
    // a place off the map changes nothing.
    void SetPartyPosition(int x, int y, int layer);
    // A person made by a script, only while a map is loaded (not in
    // LeaveMap, whose map's persons are gone already).
    bool CreatePerson(const std::string& name, const std::string& spriteset, int x, int y,
                      int layer);

    // The parts, for what needs no loop.
    MapSprites& Sprites() { return sprites_; }
    const MapSprites& Sprites() const { return sprites_; }
    MapView& View() { return view_; }
    const MapView& View() const { return view_; }

    // State, read by tests and by the game.
    bool IsMapLoaded() const { return mapLoaded_; }
    const Map& GetMap() const { return map_; }
    Map& GetMap() { return map_; }
    const std::vector<FrameHook>& Hooks() const { return hooks_; }
    bool IsFrameRateShown() const { return showFrameRate_; }

private:
    void ChangeMapOnce(const std::string& name, const std::string& entrance);
    void EnterAt(const std::string& name, const std::string& entrance);
    void CheckEntityFunctions(const std::string& path);
    void RunFrameHooks();
    void RunExits();
    void RunTriggers();
    // The talk keys: StartTalkKeys when MapEngine starts, TalkOnKey in
    // every frame after the party moved.
    void StartTalkKeys();
    int TalkKeyPressed();
    void TalkOnKey();
    // Map files (MapSources.cpp): reading an .rmp or a Tiled map into `map`
    // (with tile images when `images`), giving the files it was read from
    // (a failure gives the converter's reason for a Tiled map, no reason
    // for an .rmp); and in development mode the watch over the current map's files, which
    // reads it again in place at the start of an update when they changed.
    Result<std::vector<std::string>> ReadMapFile(const std::string& name, Map& map, bool images);
    void WatchMapSources(const std::string& name, const std::vector<std::string>& sources);
    void ReloadChangedMap();

    MapEngineHost& host_;
    Map map_;
    // After the map they work on, so that they go before it.
    MapSprites sprites_;
    MapView view_;
    bool mapLoaded_ = false;
    uint64_t mapGeneration_ = 0;
    int changeDepth_ = 0;
    std::vector<FrameHook> hooks_;
    uint64_t nextHookId_ = 0;
    std::map<int, std::string> bindings_;
    bool onTrigger_ = false;
    bool showFrameRate_ = false;
    bool f1WasDown_ = false;
    uint32_t talkKeyDowns_[2] = {0, 0}; // Enter, Space
    std::string mapName_;               // as ChangeMap was given it
    std::vector<std::string> mapSources_;
    std::string mapSourcesStamp_;
    bool reloadingInPlace_ = false;
    bool leavingMap_ = false; // LeaveMap runs
};

} // namespace talvex::map
