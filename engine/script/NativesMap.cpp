// Natives for the map engine: entering and running maps, tiles and layers,
// the colour mask, frame hooks and key bindings, the party, persons and the
// current doodad. Each converts its arguments and calls the game.
#include "map/Map.h"
#include "script/EngineServices.h"
#include "script/NativeBinding.h"
#include "script/NativeFamilies.h"

namespace talvex::script {

namespace {

void MapEngine(NativeCall&) {
    Services().MapEngine();
}

void RenderMap(NativeCall&) {
    Services().RenderMap();
}

void UpdateMap(NativeCall&) {
    Services().UpdateMap();
}

// An entrance (an extension) places the party there instead of the start.
void ChangeMap(NativeCall&, const std::string& name, std::optional<std::string> entrance) {
    if (entrance)
        Services().ChangeMapAtEntrance(name, *entrance);
    else
        Services().ChangeMap(name);
}

// Tiles and layers work on the map as last read, whether or not it counts
// as loaded (LeaveMap edits the map being left); they read 0 and change
// nothing outside its layers, and before any map there are none.
int GetTile(NativeCall&, int x, int y, int layer) {
    map::Map* map = Services().CurrentMap();
    return map ? map->GetCell(layer, x, y) : 0;
}

void SetTile(NativeCall&, int x, int y, int layer, int tile) {
    if (map::Map* map = Services().CurrentMap())
        map->SetCell(layer, x, y, tile);
}

void SetLayerVisible(NativeCall&, int layer, bool visible) {
    if (map::Map* map = Services().CurrentMap())
        map->SetLayerVisible(layer, visible);
}

int IsLayerVisible(NativeCall&, int layer) {
    map::Map* map = Services().CurrentMap();
    return map && map->IsLayerVisible(layer) ? 1 : 0;
}

void SetColorMask(NativeCall&, RGBA color, int milliseconds) {
    Services().SetColorMask(color, milliseconds);
}

void AddFrameHook(NativeCall&, int interval, const std::string& name) {
    Services().AddFrameHook(interval, name);
}

void RemoveFrameHook(NativeCall&, const std::string& name) {
    Services().RemoveFrameHook(name);
}

void ClearParty(NativeCall&) {
    Services().ClearParty();
}

void AddPartyCharacter(NativeCall&, const std::string& spriteset) {
    Services().AddPartyCharacter(spriteset);
}

void SetPersonMode(NativeCall&, const std::string& name, int mode) {
    Services().SetPersonMode(name, mode);
}

void QueueCommand(NativeCall&, const std::string& name, int command, bool immediate) {
    Services().QueueCommand(name, command, immediate);
}

void ClearCommandQueue(NativeCall&, const std::string& name) {
    Services().ClearCommandQueue(name);
}

void SetDoodadFrame(NativeCall&, int frame) {
    Services().SetDoodadFrame(frame);
}

void SetDoodadObstructive(NativeCall&, bool obstructive) {
    Services().SetDoodadObstructive(obstructive);
}

void BindKey(NativeCall&, int key, const std::string& name) {
    Services().BindKey(key, name);
}

void UnbindKey(NativeCall&, int key) {
    Services().UnbindKey(key);
}

const NativeSpec MapNatives[] = {
    TALVEX_NATIVE("MapEngine", MapEngine, Frame::Any),
    TALVEX_NATIVE("RenderMap", RenderMap, Frame::Any),
    TALVEX_NATIVE("UpdateMap", UpdateMap, Frame::Any),
    TALVEX_NATIVE("ChangeMap", ChangeMap, Frame::Any),
    TALVEX_NATIVE("GetTile", GetTile, Frame::Any),
    TALVEX_NATIVE("SetTile", SetTile, Frame::Any),
    TALVEX_NATIVE("SetLayerVisible", SetLayerVisible, Frame::Any),
    TALVEX_NATIVE("IsLayerVisible", IsLayerVisible, Frame::Any),
    TALVEX_NATIVE("SetColorMask", SetColorMask, Frame::Any),
    TALVEX_NATIVE("AddFrameHook", AddFrameHook, Frame::Any),
    TALVEX_NATIVE("RemoveFrameHook", RemoveFrameHook, Frame::Any),
    TALVEX_NATIVE("ClearParty", ClearParty, Frame::Any),
    TALVEX_NATIVE("AddPartyCharacter", AddPartyCharacter, Frame::Any),
    TALVEX_NATIVE("SetPersonMode", SetPersonMode, Frame::Any),
    TALVEX_NATIVE("QueueCommand", QueueCommand, Frame::Any),
    TALVEX_NATIVE("ClearCommandQueue", ClearCommandQueue, Frame::Any),
    TALVEX_NATIVE("SetDoodadFrame", SetDoodadFrame, Frame::Any),
    TALVEX_NATIVE("SetDoodadObstructive", SetDoodadObstructive, Frame::Any),
    TALVEX_NATIVE("BindKey", BindKey, Frame::Any),
    TALVEX_NATIVE("UnbindKey", UnbindKey, Frame::Any),
    TALVEX_NATIVES_END,
};

} // namespace

bool DefineMapNatives(NativeScope& scope) {
    return DefineNatives(scope, MapNatives);
}

} // namespace talvex::script
