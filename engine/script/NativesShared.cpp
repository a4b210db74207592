// What the game script and the map scripts share: CallGameFunction, which
// calls a function of the game script with arguments from any script and
// gives its result back, and the object `Shared`, one for the whole game,
// which every script environment sees.
#include "script/EngineServices.h"
#include "script/NativeBinding.h"
#include "script/NativeFamilies.h"

#include <js/CallAndConstruct.h>
#include <stdexcept>

namespace talvex::script {

namespace {

// The game script's function `name`, as the calling realm sees it.
bool GameFunction(JSContext* cx, const std::string& name, JS::MutableHandleValue function) {
    ScriptHost* game = Services().GameScript();
    JSObject* global = game ? HostGlobal(*game) : nullptr;
    if (!global)
        throw std::runtime_error("there is no game script");
    {
        JS::RootedObject gameGlobal(cx, global);
        JSAutoRealm realm(cx, gameGlobal);
        if (!JS_GetProperty(cx, gameGlobal, name.c_str(), function))
            return false;
    }
    if (!function.isObject() || !JS::IsCallable(&function.toObject()))
        throw std::runtime_error("the game script has no function '" + name + "'");
    return JS_WrapValue(cx, function);
}

// CallGameFunction(name, arguments...): the function runs in the game
// script's environment (its natives act for the game script); arguments,
// the result and an exception it throws pass between the environments.
void CallGameFunction(NativeCall& call, const std::string& name) {
    JS::RootedValue function(call.cx);
    if (!GameFunction(call.cx, name, &function))
        return call.Fail();
    JS::RootedValueVector arguments(call.cx);
    for (unsigned i = 1; i < call.args.length(); ++i)
        if (!arguments.append(call.args[i]))
            throw std::bad_alloc();
    JS::RootedValue result(call.cx);
    if (!JS_CallFunctionValue(call.cx, nullptr, function, arguments, &result))
        return call.Fail();
    call.args.rval().set(result);
}

const JSFunctionSpec SharedNatives[] = {
    TALVEX_NATIVE("CallGameFunction", CallGameFunction, Frame::Any),
    JS_FS_END,
};

} // namespace

// `Shared` is an ordinary global: a script that declares its own keeps it.
bool DefineSharedNatives(JSContext* cx, JS::HandleObject global) {
    return JS_DefineFunctions(cx, global, SharedNatives) &&
           DefineSharedObject(cx, global, "Shared");
}

} // namespace talvex::script
