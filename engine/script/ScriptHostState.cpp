// What every script host keeps the same way, whatever runs its scripts: the
// captured error and its text.
#include "script/ScriptHost.h"

namespace talvex::script {

// A native's report names the script line that called it, so the author
// can find the call; without a script running, file and line stay empty.
void ScriptHost::ReportError(const std::string& text) {
    stopped_ = true;
    error_ = ScriptError{};
    error_.message = text;
    CallerPlace(error_.file, error_.line);
}

void ScriptHost::CaptureError(const ScriptError& error) {
    if (stopped_)
        return;
    stopped_ = true;
    error_ = error;
}

std::string FormatScriptError(const ScriptHost& host) {
    const ScriptError& error = host.Error();
    return "Script error in '" + error.file + "', line: " + std::to_string(error.line) + "\n\n" +
           error.message + "\n" + error.source + "\n";
}

} // namespace talvex::script
