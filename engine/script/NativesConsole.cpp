// console.log, console.warn and console.error: a script's own log on
// standard error, each line led by the calling script's file and line.
// The console is an ordinary, replaceable global, so a game that defines a
// console of its own keeps it.
#include "script/NativeBinding.h"
#include "script/NativeFamilies.h"
#include "script/ScriptHost.h"

#include <cstdio>
#include <optional>

namespace talvex::script {

namespace {

// "scripts/town.js:12: " for the innermost script frame.
std::string CallerPrefix() {
    std::string position = RunningScriptPosition();
    return position.empty() ? position : position + ": ";
}

// Takes any number of arguments, each converted as String() would.
void Write(NativeCall& call, const char* level) {
    std::string line = CallerPrefix() + level;
    for (unsigned i = 0; i < call.ArgumentCount(); ++i) {
        std::optional<std::string> text = ArgumentAsText(call, i);
        if (!text)
            return call.Fail(); // a throwing toString propagates, as String() would
        if (i > 0)
            line += ' ';
        line += *text;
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

const NativeSpec ConsoleMethods[] = {
    TALVEX_METHOD("log", "console.log", Log, Frame::Any),
    TALVEX_METHOD("warn", "console.warn", Warn, Frame::Any),
    TALVEX_METHOD("error", "console.error", Error, Frame::Any),
    TALVEX_NATIVES_END,
};

} // namespace

// Writable and configurable like the standard globals, and not enumerable:
// `var console = ...`, `function console()` and `let console` all replace it.
bool DefineConsoleNatives(NativeScope& scope) {
    return DefineMethodsObject(scope, "console", ConsoleMethods);
}

} // namespace talvex::script
