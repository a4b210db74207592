// Map engine extensions: where the party and the persons stand, teleporting
// the party, and the camera. Persons are numbered in map order; a number
// outside them reads 0 or "".
#include "script/NativeFamilies.h"
#include "script/NativeSupport.h"
#include "shell/EngineServices.h"

namespace {

bool GetPartyX(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    RequireArgs(cx, args, 0, "GetPartyX");
    args.rval().setInt32(Services().GetPartyX());
    return Finish(cx);
}

bool GetPartyY(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    RequireArgs(cx, args, 0, "GetPartyY");
    args.rval().setInt32(Services().GetPartyY());
    return Finish(cx);
}

bool GetPartyLayer(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    RequireArgs(cx, args, 0, "GetPartyLayer");
    args.rval().setInt32(Services().GetPartyLayer());
    return Finish(cx);
}

bool SetPartyPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 2, "SetPartyPosition"))
        return false;
    int x = ArgInt(cx, args[0]);
    int y = ArgInt(cx, args[1]);
    // Without a layer the party stays on its own.
    int layer = args.length() >= 3 && !args[2].isUndefined() ? ArgInt(cx, args[2])
                                                             : Services().GetPartyLayer();
    Services().SetPartyPosition(x, y, layer);
    return Finish(cx);
}

bool GetPersonCount(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    RequireArgs(cx, args, 0, "GetPersonCount");
    args.rval().setInt32(Services().GetPersonCount());
    return Finish(cx);
}

// The person numbered by the first argument; false after reporting a
// missing argument.
bool ReadPerson(JSContext* cx, JS::CallArgs& args, const char* name, PersonView& person) {
    if (!RequireArgs(cx, args, 1, name))
        return false;
    Services().GetPerson(ArgInt(cx, args[0]), person);
    return true;
}

// GetPersonX, GetPersonY and GetPersonDirection: one number of the person.
template <int PersonView::*Field>
bool PersonNumber(JSContext* cx, unsigned argc, JS::Value* vp, const char* name) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    PersonView person;
    if (!ReadPerson(cx, args, name, person))
        return false;
    args.rval().setInt32(person.*Field);
    return Finish(cx);
}

bool GetPersonX(JSContext* cx, unsigned argc, JS::Value* vp) {
    return PersonNumber<&PersonView::x>(cx, argc, vp, "GetPersonX");
}
bool GetPersonY(JSContext* cx, unsigned argc, JS::Value* vp) {
    return PersonNumber<&PersonView::y>(cx, argc, vp, "GetPersonY");
}
bool GetPersonDirection(JSContext* cx, unsigned argc, JS::Value* vp) {
    return PersonNumber<&PersonView::direction>(cx, argc, vp, "GetPersonDirection");
}

bool GetPersonName(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    PersonView person;
    if (!ReadPerson(cx, args, "GetPersonName", person))
        return false;
    if (!SetStringResult(cx, args, person.name))
        return false;
    return Finish(cx);
}

bool SetCameraPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 2, "SetCameraPosition"))
        return false;
    int x = ArgInt(cx, args[0]);
    int y = ArgInt(cx, args[1]);
    Services().SetCameraPosition(x, y);
    return Finish(cx);
}

bool FollowParty(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "FollowParty"))
        return false;
    Services().FollowParty(ArgBool(cx, args[0]));
    return Finish(cx);
}

const JSFunctionSpec MapQueryNatives[] = {
    JS_FN("GetPartyX", GetPartyX, 0, 0),
    JS_FN("GetPartyY", GetPartyY, 0, 0),
    JS_FN("GetPartyLayer", GetPartyLayer, 0, 0),
    JS_FN("SetPartyPosition", SetPartyPosition, 2, 0),
    JS_FN("GetPersonCount", GetPersonCount, 0, 0),
    JS_FN("GetPersonX", GetPersonX, 1, 0),
    JS_FN("GetPersonY", GetPersonY, 1, 0),
    JS_FN("GetPersonDirection", GetPersonDirection, 1, 0),
    JS_FN("GetPersonName", GetPersonName, 1, 0),
    JS_FN("SetCameraPosition", SetCameraPosition, 2, 0),
    JS_FN("FollowParty", FollowParty, 1, 0),
    JS_FS_END,
};

} // namespace

bool DefineMapQueryNatives(JSContext* cx, JS::HandleObject global) {
    return JS_DefineFunctions(cx, global, MapQueryNatives);
}
