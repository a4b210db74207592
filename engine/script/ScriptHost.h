#pragma once
// A script environment: one global object holding the native library, Color
// and the constants. The game script has one host, every map script
// another, so their globals and constants stay apart. The host captures the
// first script error and turns it into the text the game shows when it ends.
//
// ScriptHost is the interface: what the shell asks of a host (run a script,
// call a function by name) and what a native asks of the host its script
// runs in (report an error, the stop flag, the frame timing, the linked
// files). It names no script engine's types, so another script engine can
// stand beside the SpiderMonkey one (SpiderMonkeyHost.h); the state every
// host keeps the same way is kept here, behind methods.
#include "common/FileHandle.h"
#include "graphics/FrameLimit.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace talvex::script {

class EngineServices;

// The error a host captured: where it was and what it said. A native's
// report has no source line; outside a running script no file either.
struct ScriptError {
    std::string message;
    std::string file;
    int line = 0;
    std::string source;
    int tokenOffset = 0; // of the offending token within the source line
};

class ScriptHost {
public:
    ScriptHost() = default;
    virtual ~ScriptHost() = default;
    ScriptHost(const ScriptHost&) = delete;
    ScriptHost& operator=(const ScriptHost&) = delete;

    // --- What the shell asks ---------------------------------------------
    // Makes the environment, compiles the script from `stream` (none: the
    // file was not found) under the name `path` and runs it once. False only
    // when the environment could not be made or the script failed without a
    // captured error; a captured error has become the game's exit message.
    virtual bool LoadAndRun(const std::string& path, FilePtr stream) = 0;
    // Calls the global function `name` without arguments. False only when
    // the global has no such property or it is undefined.
    virtual bool CallFunction(const std::string& name) = 0;
    // Whether CallFunction(name) would find something to call. Runs no
    // script code. True for a host without an environment, which has
    // nothing to check against.
    virtual bool HasFunction(const std::string& name) = 0;

    // --- What a native asks ----------------------------------------------
    // The natives' error entry: sets the stop flag and overwrites any error
    // captured before, placed at the script line that called the native.
    void ReportError(const std::string& text);
    // Set once an error has been captured; natives then return false and the
    // script ends. It stays set for the host's life.
    bool Stopped() const { return stopped_; }
    const ScriptError& Error() const { return error_; }

    // The frame-rate logic of FlipScreen and SetFrameRate, kept per host;
    // drawing natives draw only while DrawEnabled().
    const graphics::FrameTiming& Timing() const { return timing_; }
    void SetTiming(const graphics::FrameTiming& timing) { timing_ = timing; }
    bool DrawEnabled() const { return timing_.drawEnabled; }
    int FrameRate() const { return timing_.frameRate; }

    // The main script's path, then every name Link has evaluated.
    const std::vector<std::string>& LinkedFiles() const { return linkedFiles_; }
    // The path LoadAndRun was given; empty before.
    std::string MainScript() const { return linkedFiles_.empty() ? "" : linkedFiles_.front(); }
    void AddLinkedFile(const std::string& name) { linkedFiles_.push_back(name); }

    // Asked of the game script's host once Exit or ExitMessage ran in any
    // script (a hook, a binding, a map script's function): its natives then
    // return false, methods too, so it ends silently at its next native
    // call, and no error takes the place of the exit message.
    void RequestEnd() { endRequested_ = true; }
    bool EndRequested() const { return endRequested_; }

protected:
    // The first error wins: ignored once the stop flag is set.
    void CaptureError(const ScriptError& error);
    // Where the innermost running script is: file and line for a native's
    // report; empty file and line 0 when no script runs.
    virtual void CallerPlace(std::string& file, int& line) const = 0;

private:
    graphics::FrameTiming timing_;
    std::vector<std::string> linkedFiles_;
    bool stopped_ = false;
    bool endRequested_ = false;
    ScriptError error_;
};

// Makes a host of the engine's script engine.
std::unique_ptr<ScriptHost> MakeScriptHost();

// Creates the script context and stores the running game's services.
// Returns whether the context was made.
bool InitScripting(EngineServices* services);
// The same with a memory limit other than the engine's generous default
// (tests use it to run out of memory quickly).
bool InitScriptingWithHeapLimit(EngineServices* services, uint32_t maxHeapBytes);
// The memory limit of games whose contexts InitScripting makes from now on
// ([Script] HeapLimit in engine.ini; what counts: ScriptMemory.h); a script
// that needs more ends with the script engine's out-of-memory error.
void SetScriptHeapLimit(uint32_t maxHeapBytes);
// Destroys the context; hosts still alive lose their environment first.
bool FinishScripting();
bool IsScriptingReady();
// The services of the game whose scripts run; null outside a game.
EngineServices* RunningGameServices();
// While set, every native returns false (the calling script ends without an
// error it could catch) and running scripts are ended at their next
// interrupt: the development mode's reload.
void SetScriptsStopping(bool stopping);
bool ScriptsStopping();

// The same calls as free functions, as the shell and the tests make them.
inline bool LoadAndRun(ScriptHost& host, const std::string& path, FilePtr stream) {
    return host.LoadAndRun(path, std::move(stream));
}
inline bool CallFunction(ScriptHost& host, const std::string& name) {
    return host.CallFunction(name);
}
inline bool HasFunction(ScriptHost& host, const std::string& name) {
    return host.HasFunction(name);
}
inline void ReportScriptError(ScriptHost& host, const std::string& text) {
    host.ReportError(text);
}
std::string FormatScriptError(const ScriptHost& host);
// Where the innermost running script is, as "scripts/town.js:12" (the line
// a text editor shows); empty when no script is running.
std::string RunningScriptPosition();

} // namespace talvex::script
