#pragma once
// A script environment: one global object in its own realm on the one
// script context, holding the native library, Color and the constants.
// The game script has one host, every map script another, so their globals
// and constants stay apart. The host captures the first script error and
// turns it into the text the game shows when it ends.
//
// This header is free of SpiderMonkey so the shell can own hosts; natives
// reach the script engine through NativeSupport.h.
#include "common/FileHandle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace talvex::script {

class EngineServices;

class ScriptHost {
public:
    ScriptHost();
    // Unroots the global and collects garbage, so the finalizers of the
    // host's resource objects (a save file among them) have run on return.
    ~ScriptHost();
    ScriptHost(const ScriptHost&) = delete;
    ScriptHost& operator=(const ScriptHost&) = delete;

    // Owned by the natives, as the frame-rate and drawing natives use them.
    bool drawEnabled = true;
    int frameRate = 0;     // frames per second; 0 = no limit
    int skippedFrames = 0; // frames skipped in a row
    uint32_t nextFrameTime = 0;

    // The main script's path, then every name Link has evaluated.
    std::vector<std::string> linkedFiles;

    // Set when an error has been captured; natives then return false.
    bool stop = false;
    // Set on the game script's host once Exit or ExitMessage ran in any
    // script (a hook, a binding, a map script's function): its natives then
    // return false too, so it ends silently at its next native call, and
    // no error takes the place of the exit message.
    bool ending = false;
    std::string errorMessage;
    std::string errorFile;
    int errorLine = 0;
    std::string errorSource;
    int errorTokenOffset = 0;

    int branchCounter = 0;

    // The script engine's side; none before LoadAndRun made it.
    struct Environment;
    std::unique_ptr<Environment> environment;
};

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

// Makes the environment, compiles the script from `stream` (none: the file
// was not found) under the name `path` and runs it once. False only when
// the environment could not be made or the script failed without a
// captured error; a captured error has become the game's exit message.
bool LoadAndRun(ScriptHost& host, const std::string& path, FilePtr stream);
// Calls the global function `name` without arguments. False only when the
// global has no such property or it is undefined.
bool CallFunction(ScriptHost& host, const std::string& name);
// While set, every native returns false (the calling script ends without an
// error it could catch) and running scripts are ended at their next
// interrupt: the development mode's reload.
void SetScriptsStopping(bool stopping);
// Whether CallFunction(host, name) would find something to call: the global
// has a property `name` that is not undefined. Runs no script code (a
// getter counts as present). True for a host without an environment, which
// has nothing to check against.
bool HasFunction(ScriptHost& host, const std::string& name);
// The natives' error entry: overwrites any captured error.
void ReportScriptError(ScriptHost& host, const std::string& text);
std::string FormatScriptError(const ScriptHost& host);
// Where the innermost running script is, as "scripts/town.js:12" (the line
// a text editor shows); empty when no script is running.
std::string RunningScriptPosition();

} // namespace talvex::script
