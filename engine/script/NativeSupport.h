#pragma once
// What the binding (NativeBinding.h) and the natives share: the host and the
// running game, the argument-count check, argument conversions, results, and
// script objects that own an engine resource.
//
// A native is not written against a script engine's calling convention.
// It is a plain function over converted arguments, bound by one entry in
// its family's table, and the binding does the count, the conversions, the
// frame skip, the result and the return value:
//
//   // In NativesScreen.cpp
//   void DrawText(NativeCall&, int x, int y, const std::string& text) {
//       Services().GetFont().DrawText(x, y, text);
//   }
//   const NativeSpec ScreenNatives[] = {
//       ...
//       TALVEX_NATIVE("DrawText", DrawText, Frame::Draws),
//       TALVEX_NATIVES_END,
//   };
//
// The native reaches the running game through Services() and the host its
// script runs in through call.Host() (the ScriptHost interface: ReportError,
// Stopped, Timing / SetTiming, the linked files). The conversions below are
// the rules the binding applies to each argument.
//
// The same natives serve every script host. The script engine's side of
// this vocabulary (ScriptValue, ScriptObject, NativeSpec, NativeScope,
// NativeCall, ResourceType and the inline conversions) comes from the
// host's own header: SpiderMonkeySupport.h natively, and the browser
// host's (web/script/) where TALVEX_SCRIPT_BROWSER is defined.
//
// Text crosses as bytes, one per character (Latin-1); characters above 255
// arrive as '?'. Text that is drawn (std::u32string) crosses as Unicode.
#include "common/Color.h"
#include "script/ScriptHost.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace talvex::script {

class EngineServices;
class ScriptFiles;

// The running game.
[[noreturn]] void NoRunningGame();
inline EngineServices& Services() {
    EngineServices* services = RunningGameServices();
    if (!services)
        NoRunningGame();
    return *services;
}
// The running game's file access (package, then disk). Names from scripts
// go through OpenScriptFile / ScriptFileSize, which keep them inside the game.
ScriptFiles& Files();

// The negation of the host's stop flag: what a global native returns.
// While the game ends every script (SetScriptsStopping) it is false too, so
// the script ends at the native without an error.
// After Exit or ExitMessage the game script's host is ending: false there.
inline bool Finish(const ScriptHost& host) {
    return !host.Stopped() && !host.EndRequested() && !ScriptsStopping();
}

// A number argument as an integer: the nearest, halves upwards (2.5 gives
// 3, -2.5 gives -2), so a centring x / 2 lands where the author expects.
// NaN and numbers whose rounding leaves the 32-bit range read as 0.
int RoundToArgInt(double number);

// What a native decided its call returns (see NativeBinding.h): each host's
// NativeCall is one.
class NativeOutcome {
public:
    // Ends the script's run: the call returns false (after an exit request,
    // a failed evaluation, or an error already reported).
    void Fail() { Return(false); }
    // The call returns `ok` whatever the stop flag says.
    void Return(bool ok) {
        decided_ = true;
        outcome_ = ok;
    }
    // Whether the native decided what the call returns, and what.
    bool Decided() const { return decided_; }
    bool Outcome() const { return outcome_; }

private:
    bool decided_ = false;
    bool outcome_ = true;
};

// What a value holds, for natives that keep its type (a file's values).
enum class ValueKind { Int32, Boolean, Double, Other };

// A resource that reports the memory it holds outside the script engine's
// heap (pixels), so the collector weighs its object by it (AccountMemory).
struct AccountedResource {
    size_t accountedBytes = 0; // what the collector has been told of
};

// The number the script engine gives the first line of every script file and
// evaluated text: scripts count their lines as a text editor shows them.
constexpr unsigned FirstScriptLine = 1;

} // namespace talvex::script

#if defined(TALVEX_SCRIPT_BROWSER)
#include "script/BrowserSupport.h"
#else
#include "script/SpiderMonkeySupport.h"
#endif

namespace talvex::script {

// --- What every host's side gives (inline ones in its header) --------------
//
// Conversions: an object or null gives 0 / false / the empty text; any other
// value goes through the script engine's conversion (0 / false / empty when
// that fails). Numbers round to the nearest integer, halves upwards; NaN and
// numbers outside the 32-bit range give 0.
//   int ArgInt(NativeCall&, ScriptValue);  double ArgDouble(...);
//   bool ArgBool(...);  std::string ArgString(...);
//   std::u32string ArgText(...)   the same as Unicode characters, for text that is drawn;
//   RGBA GetColorArgument(...)    an object with red, green, blue and alpha
//                                 (low 8 bits of each); anything else, or a
//                                 failed read, gives transparent black.
//   bool IsUndefined(ScriptValue), IsObject(ScriptValue);
//   ValueKind KindOf(ScriptValue) and Int32Of / BooleanOf / DoubleOf.
// Results (false only when the script engine ran out of memory):
//   SetIntResult, SetBoolResult, SetNumberResult, SetDoubleResult (a double
//   even where an integer would do), bool SetStringResult, bool SetObjectResult.
// Resource objects: ResourceClass<T>(name) makes a ResourceType whose
// objects own a T (deleted when the object is collected);
//   ScriptObject NewResourceObject(call, &type, std::unique_ptr<T>, methods);
//   T* ThisResource<T>(call, &type)     the resource of a method's `this`, else null;
//   ScriptObject ThisObject(call)       that object;
//   AccountMemory(object, resource, bytes).

// Reports "<name> called with less than <count> parameters" when the call
// has fewer arguments; false then.
bool RequireArguments(NativeCall& call, unsigned count, const char* name);

// A property of an options object, converted as an argument; none when
// `object` is no object, the property is undefined or cannot be read.
std::optional<std::string> StringProperty(NativeCall& call, ScriptValue object, const char* name);
std::optional<int> IntProperty(NativeCall& call, ScriptValue object, const char* name);
std::optional<bool> BoolProperty(NativeCall& call, ScriptValue object, const char* name);

// An array of texts; null when out of memory.
ScriptObject NewTextArray(NativeCall& call, const std::vector<std::u32string>& texts);

// Argument `index` as String(value) converts it, in UTF-8 (symbols give
// "Symbol(description)"); none when the conversion throws, whose exception
// then stays pending for the script (the native fails the call).
std::optional<std::string> ArgumentAsText(NativeCall& call, unsigned index);

// Evaluates `source` (UTF-8 when valid, else Latin-1) in the calling host,
// named `fileName` in error reports; its completion value becomes the
// call's result. On failure the error stays pending for the script.
bool EvaluateLinkedScript(NativeCall& call, const std::string& fileName, const std::string& source);

// Calls the function `name` of `target`'s script with the call's arguments
// from `firstArgument` on; the function runs in that host's environment
// and its result becomes the call's. A thrown exception stays pending.
enum class HostCall { NoEnvironment, NoFunction, Failed, Done };
HostCall CallHostFunction(NativeCall& call, ScriptHost& target, const std::string& name,
                          unsigned firstArgument);

// Defining a family: its functions on the host's global; a plain object
// `name` holding `methods` (writable, configurable, not enumerable); the
// object every script environment of the running game shares, as `name`.
// False when out of memory.
bool DefineNatives(NativeScope& scope, const NativeSpec* natives);
bool DefineMethodsObject(NativeScope& scope, const char* name, const NativeSpec* methods);
bool DefineSharedObject(NativeScope& scope, const char* name);

} // namespace talvex::script
