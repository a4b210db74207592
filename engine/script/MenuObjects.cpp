// Menu objects: a Menu widget drawn with the game's font, window style and
// menu arrows.
#include "graphics/Menu.h"
#include "script/NativeSupport.h"
#include "script/ObjectNatives.h"
#include "shell/EngineServices.h"

#include <memory>

namespace {

const JSClass MenuClass = ResourceClass<Menu>("menu");

bool MenuAddItem(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "tvMenuAddItem"))
        return false;
    if (Menu* menu = ThisResource<Menu>(cx, args, &MenuClass))
        menu->AddItem(ArgString(cx, args[0]));
    return true;
}

// Shared body of both execute methods; `vertical` picks the widget call and also the name that an
// argument error shows.
bool Execute(JSContext* cx, unsigned argc, JS::Value* vp, bool vertical) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 5, vertical ? "tvMenuExecuteVertical" : "tvMenuExecuteHorizontal"))
        return false;
    Menu* menu = ThisResource<Menu>(cx, args, &MenuClass);
    if (!menu)
        return true;
    // The count check above has made sure that args[0] to args[4] exist.
    int x = ArgInt(cx, args[0]);
    int y = ArgInt(cx, args[1]);
    int width = ArgInt(cx, args[2]);
    int height = ArgInt(cx, args[3]);
    int step = ArgInt(cx, args[4]);
    MenuResources resources = Services().GetMenuResources();
    int chosen = vertical ? menu->ExecuteVertical(resources, x, y, width, height, step)
                          : menu->ExecuteHorizontal(resources, x, y, width, height, step);
    // The choice is stored before the stop flag is read, because the flag may change while the
    // menu runs. A false return with no exception pending ends the script with nothing for it to
    // catch.
    args.rval().setInt32(chosen);
    // True, as methods return, but while the game ends every script.
    return !CallState().stoppingScripts;
}

bool MenuExecuteVertical(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Execute(cx, argc, vp, true);
}

bool MenuExecuteHorizontal(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Execute(cx, argc, vp, false);
}

// The numbers only set each function's length property; RequireArgs in the bodies enforces the
// counts.
const JSFunctionSpec MenuMethods[] = {
    JS_FN("addItem", MenuAddItem, 1, 0),
    JS_FN("executeVertical", MenuExecuteVertical, 5, 0),
    JS_FN("executeHorizontal", MenuExecuteHorizontal, 5, 0),
    JS_FS_END,
};

} // namespace

bool MenuNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    RequireArgs(cx, args, 0, "Menu");
    // This raw pointer is not rooted, so nothing that can start a collection may come between here
    // and setObject.
    JSObject* menu = NewResourceObject(cx, &MenuClass, std::make_unique<Menu>(), MenuMethods);
    if (!menu)
        return false;
    args.rval().setObject(*menu);
    // A global function ends through Finish, unlike the methods above.
    return Finish(cx);
}
