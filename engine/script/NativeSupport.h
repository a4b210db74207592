#pragma once
// What the binding (NativeBinding.h) and the natives share: the host and the
// running game, the argument-count check, argument conversions, results, and
// script objects that own an engine resource.
//
// A native is not written against the script engine's calling convention.
// It is a plain function over converted arguments, bound by one entry in
// its family's table, and the binding does the count, the conversions, the
// frame skip, the result and the return value:
//
//   // In NativesScreen.cpp
//   void DrawText(NativeCall&, int x, int y, const std::string& text) {
//       Services().GetFont().DrawText(x, y, text);
//   }
//   const JSFunctionSpec ScreenNatives[] = {
//       ...
//       TALVEX_NATIVE("DrawText", DrawText, Frame::Draws),
//       JS_FS_END,
//   };
//
// The native reaches the running game through Services() and the host its
// script runs in through call.Host() (the ScriptHost interface: ReportError,
// Stopped, Timing / SetTiming, the linked files). The conversions below are
// the rules the binding applies to each argument.
//
// Rooting: each host's global is held by a JS::PersistentRootedObject inside
// the host and released when the host is destroyed; everything a script
// keeps is reachable from its global. Natives hold values only on the stack
// (JS::Rooted / Handle). An engine object that belongs to a script object is
// owned by that object (reserved slot 0, deleted by the class finalizer),
// never the other way round; engine code that must keep a script value
// across calls holds it in a JS::PersistentRooted that it drops before the
// host is destroyed.
//
// Text crosses as bytes, one per character (Latin-1); characters above 255
// arrive as '?'. Text that is drawn (std::u32string) crosses as Unicode.
#include "common/Color.h"
#include "script/ScriptHost.h"

#include <js/Object.h>
#include <jsapi.h>
#include <memory>
#include <string>

namespace talvex::script {

class EngineServices;
class ScriptFiles;

// The host whose global the running native belongs to. A host destroyed
// while its script still runs gives a stand-in host that has stopped.
ScriptHost& HostOf(JSContext* cx);
// The running game.
[[noreturn]] void NoRunningGame();
inline EngineServices& Services() {
    EngineServices* services = RunningGameServices();
    if (!services)
        NoRunningGame();
    return *services;
}
// The one script context, and a host's global (null before LoadAndRun made
// it or after a failed run); for engine code that calls into a host.
JSContext* ScriptContext();
JSObject* HostGlobal(const ScriptHost& host);
// Defines on `global`, as the property `name`, the object that every script
// environment of the running game shares (made with the first one, in a
// realm of its own); false when out of memory.
bool DefineSharedObject(JSContext* cx, JS::HandleObject global, const char* name);
// The running game's file access (package, then disk). Names from scripts
// go through OpenScriptFile / ScriptFileSize, which keep them inside the game.
ScriptFiles& Files();

// With fewer than `count` arguments: reports "<name> called with less than
// <count> parameters", sets the result to null and returns false.
// Otherwise sets the result to undefined and returns true.
// (Inline: every native runs it; only a short list leaves the fast path.)
bool ReportMissingArgs(JSContext* cx, JS::CallArgs& args, unsigned count, const char* name);
inline bool RequireArgs(JSContext* cx, JS::CallArgs& args, unsigned count, const char* name) {
    if (args.length() >= count) {
        args.rval().setUndefined();
        return true;
    }
    return ReportMissingArgs(cx, args, count, name);
}
// The negation of the host's stop flag: what a global native returns.
// While the game ends every script (SetScriptsStopping) it is false too, so
// the script ends at the native without an error.
// After Exit or ExitMessage the game script's host is ending: false there.
inline bool Finish(const ScriptHost& host) {
    return !host.Stopped() && !host.EndRequested() && !ScriptsStopping();
}
inline bool Finish(JSContext* cx) {
    return Finish(HostOf(cx));
}

// Conversions: an object or null gives 0 / false / the empty text; any other
// value goes through the script engine's conversion (0 / false / empty when
// that fails). Numbers round to the nearest integer, halves upwards; NaN and
// numbers outside the 32-bit range give 0.
int ConvertArgInt(JSContext* cx, JS::HandleValue value);
inline int ArgInt(JSContext* cx, JS::HandleValue value) {
    if (value.isInt32())
        return value.toInt32();
    return ConvertArgInt(cx, value);
}
double ArgDouble(JSContext* cx, JS::HandleValue value);
bool ArgBool(JSContext* cx, JS::HandleValue value);
std::string ArgString(JSContext* cx, JS::HandleValue value);
// The same as Unicode characters, for text that is drawn.
std::u32string ArgText(JSContext* cx, JS::HandleValue value);
// An object with red, green, blue and alpha (low 8 bits of each); anything
// else, or a failed read, gives transparent black.
RGBA GetColorArgument(JSContext* cx, JS::HandleValue value);

// Results. False only when the script engine ran out of memory.
bool SetStringResult(JSContext* cx, JS::CallArgs& args, const std::string& text);
JSString* NewLatin1String(JSContext* cx, const std::string& text);
JSString* NewTextString(JSContext* cx, const std::u32string& text);
std::string ToLatin1(JSContext* cx, JSString* text);

// The number the script engine gives the first line of every script file and
// evaluated text: scripts count their lines as a text editor shows them.
constexpr unsigned FirstScriptLine = 1;

// Evaluates `source` (UTF-8 when valid, else Latin-1) on the host's global,
// with `fileName` and first line 1 for error reports. On failure the error
// stays pending for the caller's caller; the host captures it as usual.
bool EvaluateScriptText(JSContext* cx, const std::string& fileName, const std::string& source,
                        JS::MutableHandleValue result);

// Resource objects: a class with one reserved slot holding the engine
// object and a finalizer that deletes it. Declare the class as
//
//   const JSClass ImageClass = ResourceClass<ImageHandle>("image");
//
// make objects with NewResourceObject and find the resource with ResourceOf.
template <class T> void FinalizeResource(JS::GCContext*, JSObject* object) {
    delete JS::GetMaybePtrFromReservedSlot<T>(object, 0);
    JS::SetReservedSlot(object, 0, JS::UndefinedValue());
}

template <class T>
inline constexpr JSClassOps ResourceClassOps = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &FinalizeResource<T>,
    nullptr, nullptr, nullptr};

inline constexpr uint32_t ResourceClassFlags =
    JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE;

template <class T> constexpr JSClass ResourceClass(const char* name) {
    return JSClass{name, ResourceClassFlags, &ResourceClassOps<T>, nullptr, nullptr, nullptr};
}

// A new object of `clazz` owning `resource`, with `methods` (may be null)
// defined on it. Null (and the resource deleted) when it cannot be made.
// (GCC 12 takes the stack root's registration for a dangling pointer.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
template <class T>
JSObject* NewResourceObject(JSContext* cx, const JSClass* clazz, std::unique_ptr<T> resource,
                            const JSFunctionSpec* methods) {
    JS::RootedObject object(cx, JS_NewObject(cx, clazz));
    if (!object)
        return nullptr;
    JS::SetReservedSlot(object, 0, JS::PrivateValue(resource.release()));
    if (methods && !JS_DefineFunctions(cx, object, methods))
        return nullptr;
    return object;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// The resource of `object` when it is of `clazz`, else null.
template <class T> T* ResourceOf(JSContext* cx, JS::HandleObject object, const JSClass* clazz) {
    (void)cx;
    if (!object || JS::GetClass(object) != clazz)
        return nullptr;
    return JS::GetMaybePtrFromReservedSlot<T>(object, 0);
}

// The resource of a method's `this`, else null.
template <class T> T* ThisResource(JSContext* cx, JS::CallArgs& args, const JSClass* clazz) {
    if (!args.thisv().isObject())
        return nullptr;
    JS::RootedObject self(cx, &args.thisv().toObject());
    return ResourceOf<T>(cx, self, clazz);
}

} // namespace talvex::script
