#pragma once
// Evaluates an expression in a host's global and returns the result as
// text: "<no global>" when the host has none, "<error>" when it throws.
#include "script/NativeSupport.h"
#include "script/ScriptHost.h"

#include <string>

inline std::string EvalInHost(talvex::script::ScriptHost& host, const std::string& expression) {
    JSContext* cx = talvex::script::ScriptContext();
    JS::RootedObject global(cx, HostGlobal(host));
    if (!global)
        return "<no global>";
    JSAutoRealm realm(cx, global);
    JS::RootedValue result(cx);
    if (!talvex::script::EvaluateScriptText(cx, "", expression, &result)) {
        JS_ClearPendingException(cx);
        return "<error>";
    }
    return talvex::script::ArgString(cx, result);
}
