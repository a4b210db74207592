#pragma once
// Evaluates an expression in a host's global and returns the result as
// text: "<no global>" when the host has none, "<error>" when it throws.
#include "script/NativeSupport.h"
#include "script/ScriptHost.h"

#include <string>

namespace talvex::test {

inline std::string EvalInHost(script::ScriptHost& host, const std::string& expression) {
    JSContext* cx = script::ScriptContext();
    JS::RootedObject global(cx, HostGlobal(host));
    if (!global)
        return "<no global>";
    JSAutoRealm realm(cx, global);
    JS::RootedValue result(cx);
    if (!script::EvaluateScriptText(cx, "", expression, &result)) {
        JS_ClearPendingException(cx);
        return "<error>";
    }
    return script::ArgString(cx, result);
}

} // namespace talvex::test
