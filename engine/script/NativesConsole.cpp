// console.log, console.warn and console.error: a script's own log on
// standard error, each line led by the calling script's file and line.
// The console is an ordinary, replaceable global, so a game that defines a
// console of its own keeps it.
#include "script/NativeBinding.h"
#include "script/NativeFamilies.h"
#include "script/ScriptHost.h"

#include <cstdio>
#include <js/CharacterEncoding.h>
#include <js/Conversions.h>
#include <js/Symbol.h>

namespace talvex::script {

namespace {

std::string Utf8Of(JSContext* cx, JSString* text) {
    JS::RootedString rooted(cx, text);
    JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, rooted);
    return chars ? std::string(chars.get()) : std::string();
}

// As String(value) converts: symbols give "Symbol(description)".
bool TextOf(JSContext* cx, JS::HandleValue value, std::string& text) {
    if (value.isSymbol()) {
        JS::RootedSymbol symbol(cx, value.toSymbol());
        JSString* description = JS::GetSymbolDescription(symbol);
        text = "Symbol(" + (description ? Utf8Of(cx, description) : std::string()) + ")";
        return true;
    }
    JSString* converted = JS::ToString(cx, value);
    if (!converted)
        return false;
    text = Utf8Of(cx, converted);
    return true;
}

// "scripts/town.js:12: " for the innermost script frame.
std::string CallerPrefix() {
    std::string position = RunningScriptPosition();
    return position.empty() ? position : position + ": ";
}

// Takes any number of arguments, each converted as String() would.
void Write(NativeCall& call, const char* level) {
    JSContext* cx = call.cx;
    std::string line = CallerPrefix() + level;
    for (unsigned i = 0; i < call.args.length(); ++i) {
        std::string text;
        if (!TextOf(cx, call.args[i], text))
            return call.Fail(); // a throwing toString propagates, as String() would
        if (i > 0)
            line += ' ';
        line += text;
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void Log(NativeCall& call) {
    Write(call, "");
}
void Warn(NativeCall& call) {
    Write(call, "warning: ");
}
void Error(NativeCall& call) {
    Write(call, "error: ");
}

const JSFunctionSpec ConsoleMethods[] = {
    TALVEX_METHOD("log", "console.log", Log, Frame::Any),
    TALVEX_METHOD("warn", "console.warn", Warn, Frame::Any),
    TALVEX_METHOD("error", "console.error", Error, Frame::Any),
    JS_FS_END,
};

} // namespace

// Writable and configurable like the standard globals, and not enumerable:
// `var console = ...`, `function console()` and `let console` all replace it.
// (GCC 12 takes the stack root's registration for a dangling pointer.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
bool DefineConsoleNatives(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject console(cx, JS_NewPlainObject(cx));
    if (!console || !JS_DefineFunctions(cx, console, ConsoleMethods))
        return false;
    return JS_DefineProperty(cx, global, "console", console, 0);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

} // namespace talvex::script
