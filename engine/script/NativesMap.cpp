// Natives for the map engine: entering and running maps, tiles and layers,
// the colour mask, frame hooks and key bindings, the party, persons and the
// current doodad. Each converts its arguments and calls the game.
#include "map/Map.h"
#include "script/NativeFamilies.h"
#include "script/NativeSupport.h"
#include "shell/EngineServices.h"

namespace {

bool MapEngine(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    RequireArgs(cx, args, 0, "MapEngine");
    Services().MapEngine();
    return Finish(cx);
}

bool RenderMap(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    RequireArgs(cx, args, 0, "RenderMap");
    Services().RenderMap();
    return Finish(cx);
}

bool UpdateMap(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    RequireArgs(cx, args, 0, "UpdateMap");
    Services().UpdateMap();
    return Finish(cx);
}

bool ChangeMap(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "ChangeMap"))
        return false;
    Services().ChangeMap(ArgString(cx, args[0]));
    return Finish(cx);
}

// Tiles and layers work on the map as last read, whether or not it counts
// as loaded (LeaveMap edits the map being left); they read 0 and change
// nothing outside its layers, and before any map there are none.
bool GetTile(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 3, "GetTile"))
        return false;
    int x = ArgInt(cx, args[0]);
    int y = ArgInt(cx, args[1]);
    int layer = ArgInt(cx, args[2]);
    Map* map = Services().CurrentMap();
    args.rval().setInt32(map ? map->GetCell(layer, x, y) : 0);
    return Finish(cx);
}

bool SetTile(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 4, "SetTile"))
        return false;
    int x = ArgInt(cx, args[0]);
    int y = ArgInt(cx, args[1]);
    int layer = ArgInt(cx, args[2]);
    int tile = ArgInt(cx, args[3]);
    if (Map* map = Services().CurrentMap())
        map->SetCell(layer, x, y, tile);
    return Finish(cx);
}

bool SetLayerVisible(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 2, "SetLayerVisible"))
        return false;
    int layer = ArgInt(cx, args[0]);
    bool visible = ArgBool(cx, args[1]);
    if (Map* map = Services().CurrentMap())
        map->SetLayerVisible(layer, visible);
    return Finish(cx);
}

bool IsLayerVisible(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "IsLayerVisible"))
        return false;
    int layer = ArgInt(cx, args[0]);
    Map* map = Services().CurrentMap();
    args.rval().setInt32(map && map->IsLayerVisible(layer) ? 1 : 0);
    return Finish(cx);
}

bool SetColorMask(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 2, "SetColorMask"))
        return false;
    RGBA color = GetColorArgument(cx, args[0]);
    int milliseconds = ArgInt(cx, args[1]);
    Services().SetColorMask(color, milliseconds);
    return Finish(cx);
}

bool AddFrameHook(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 2, "AddFrameHook"))
        return false;
    int interval = ArgInt(cx, args[0]);
    std::string name = ArgString(cx, args[1]);
    Services().AddFrameHook(interval, name);
    return Finish(cx);
}

bool RemoveFrameHook(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "RemoveFrameHook"))
        return false;
    Services().RemoveFrameHook(ArgString(cx, args[0]));
    return Finish(cx);
}

bool ClearParty(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    RequireArgs(cx, args, 0, "ClearParty");
    Services().ClearParty();
    return Finish(cx);
}

bool AddPartyCharacter(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "AddPartyCharacter"))
        return false;
    Services().AddPartyCharacter(ArgString(cx, args[0]));
    return Finish(cx);
}

bool SetPersonMode(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 2, "SetPersonMode"))
        return false;
    std::string name = ArgString(cx, args[0]);
    int mode = ArgInt(cx, args[1]);
    Services().SetPersonMode(name, mode);
    return Finish(cx);
}

bool QueueCommand(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 3, "QueueCommand"))
        return false;
    std::string name = ArgString(cx, args[0]);
    int command = ArgInt(cx, args[1]);
    bool immediate = ArgBool(cx, args[2]);
    Services().QueueCommand(name, command, immediate);
    return Finish(cx);
}

bool ClearCommandQueue(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "ClearCommandQueue"))
        return false;
    Services().ClearCommandQueue(ArgString(cx, args[0]));
    return Finish(cx);
}

bool SetDoodadFrame(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "SetDoodadFrame"))
        return false;
    Services().SetDoodadFrame(ArgInt(cx, args[0]));
    return Finish(cx);
}

bool SetDoodadObstructive(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "SetDoodadObstructive"))
        return false;
    Services().SetDoodadObstructive(ArgBool(cx, args[0]));
    return Finish(cx);
}

bool BindKey(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 2, "BindKey"))
        return false;
    int key = ArgInt(cx, args[0]);
    std::string name = ArgString(cx, args[1]);
    Services().BindKey(key, name);
    return Finish(cx);
}

bool UnbindKey(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "UnbindKey"))
        return false;
    Services().UnbindKey(ArgInt(cx, args[0]));
    return Finish(cx);
}

const JSFunctionSpec MapNatives[] = {
    JS_FN("MapEngine", MapEngine, 0, 0),
    JS_FN("RenderMap", RenderMap, 0, 0),
    JS_FN("UpdateMap", UpdateMap, 0, 0),
    JS_FN("ChangeMap", ChangeMap, 1, 0),
    JS_FN("GetTile", GetTile, 3, 0),
    JS_FN("SetTile", SetTile, 4, 0),
    JS_FN("SetLayerVisible", SetLayerVisible, 2, 0),
    JS_FN("IsLayerVisible", IsLayerVisible, 1, 0),
    JS_FN("SetColorMask", SetColorMask, 2, 0),
    JS_FN("AddFrameHook", AddFrameHook, 2, 0),
    JS_FN("RemoveFrameHook", RemoveFrameHook, 1, 0),
    JS_FN("ClearParty", ClearParty, 0, 0),
    JS_FN("AddPartyCharacter", AddPartyCharacter, 1, 0),
    JS_FN("SetPersonMode", SetPersonMode, 2, 0),
    JS_FN("QueueCommand", QueueCommand, 3, 0),
    JS_FN("ClearCommandQueue", ClearCommandQueue, 1, 0),
    JS_FN("SetDoodadFrame", SetDoodadFrame, 1, 0),
    JS_FN("SetDoodadObstructive", SetDoodadObstructive, 1, 0),
    JS_FN("BindKey", BindKey, 2, 0),
    JS_FN("UnbindKey", UnbindKey, 1, 0),
    JS_FS_END,
};

} // namespace

bool DefineMapNatives(JSContext* cx, JS::HandleObject global) {
    return JS_DefineFunctions(cx, global, MapNatives);
}
