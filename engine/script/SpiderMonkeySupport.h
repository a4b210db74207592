#pragma once
// The natives' vocabulary on SpiderMonkey (see NativeSupport.h for what it
// means): values are handles of the call's rooted arguments, objects are
// JSObject pointers, a native table is a JSFunctionSpec array and a
// resource object's class is a JSClass with one reserved slot. Everything
// here is inline or a template, so a native call costs what a hand-written
// JSNative would.
//
// Rooting: each host's global is held by a JS::PersistentRootedObject inside
// the host and released when the host is destroyed; everything a script
// keeps is reachable from its global. Natives hold values only on the stack
// (JS::Rooted / Handle). An engine object that belongs to a script object is
// owned by that object (reserved slot 0, deleted by the class finalizer),
// never the other way round; engine code that must keep a script value
// across calls holds it in a JS::PersistentRooted that it drops before the
// host is destroyed.
#include "common/Color.h"
#include "script/ScriptHost.h"

#include <js/MemoryFunctions.h>
#include <js/Object.h>
#include <jsapi.h>
#include <memory>
#include <string>
#include <type_traits>

namespace talvex::script {

// The host whose global the running native belongs to. A host destroyed
// while its script still runs gives a stand-in host that has stopped.
ScriptHost& HostOf(JSContext* cx);

// A native's argument, as the binding hands it over.
using ScriptValue = JS::HandleValue;
// An object a native made; null when it could not be made.
using ScriptObject = JSObject*;
// One entry of a native table; tables end with TALVEX_NATIVES_END.
using NativeSpec = JSFunctionSpec;
#define TALVEX_NATIVES_END JS_FS_END
// Where a family's natives are defined: a host's global, in its realm.
struct NativeScope {
    JSContext* cx;
    JS::HandleObject global;
};

// What a native sees of its call besides its arguments.
class NativeCall : public NativeOutcome {
public:
    NativeCall(JSContext* context, JS::CallArgs& callArgs) : cx(context), args(callArgs) {}

    JSContext* const cx;
    JS::CallArgs& args;

    // The host the script runs in: what a native asks of it (an error
    // report, the stop flag, the frame timing, the linked files).
    ScriptHost& Host() const { return HostOf(cx); }
    // How many arguments the script passed, and one of them (undefined
    // past the end).
    unsigned ArgumentCount() const { return args.length(); }
    ScriptValue Argument(unsigned index) const { return args.get(index); }
};

// The one script context, and a host's global (null before LoadAndRun made
// it or after a failed run); for engine code that calls into a host.
JSContext* ScriptContext();
JSObject* HostGlobal(const ScriptHost& host);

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
inline bool Finish(JSContext* cx) {
    return Finish(HostOf(cx));
}

// The conversions of NativeSupport.h over the script engine's values.
int ConvertArgInt(JSContext* cx, JS::HandleValue value);
inline int ArgInt(JSContext* cx, JS::HandleValue value) {
    if (value.isInt32())
        return value.toInt32();
    return ConvertArgInt(cx, value);
}
double ArgDouble(JSContext* cx, JS::HandleValue value);
bool ArgBool(JSContext* cx, JS::HandleValue value);
std::string ArgString(JSContext* cx, JS::HandleValue value);
std::u32string ArgText(JSContext* cx, JS::HandleValue value);
RGBA GetColorArgument(JSContext* cx, JS::HandleValue value);

inline int ArgInt(NativeCall& call, ScriptValue value) {
    return ArgInt(call.cx, value);
}
inline double ArgDouble(NativeCall& call, ScriptValue value) {
    return ArgDouble(call.cx, value);
}
inline bool ArgBool(NativeCall& call, ScriptValue value) {
    return ArgBool(call.cx, value);
}
inline std::string ArgString(NativeCall& call, ScriptValue value) {
    return ArgString(call.cx, value);
}
inline std::u32string ArgText(NativeCall& call, ScriptValue value) {
    return ArgText(call.cx, value);
}
inline RGBA GetColorArgument(NativeCall& call, ScriptValue value) {
    return GetColorArgument(call.cx, value);
}
inline bool IsUndefined(ScriptValue value) {
    return value.isUndefined();
}
inline bool IsObject(ScriptValue value) {
    return value.isObject();
}
inline ValueKind KindOf(ScriptValue value) {
    if (value.isInt32())
        return ValueKind::Int32;
    if (value.isBoolean())
        return ValueKind::Boolean;
    if (value.isDouble())
        return ValueKind::Double;
    return ValueKind::Other;
}
inline int Int32Of(ScriptValue value) {
    return value.toInt32();
}
inline bool BooleanOf(ScriptValue value) {
    return value.toBoolean();
}
inline double DoubleOf(ScriptValue value) {
    return value.toDouble();
}

// Results. False only when the script engine ran out of memory.
bool SetStringResult(JSContext* cx, JS::CallArgs& args, const std::string& text);
JSString* NewLatin1String(JSContext* cx, const std::string& text);
JSString* NewTextString(JSContext* cx, const std::u32string& text);
std::string ToLatin1(JSContext* cx, JSString* text);

inline void SetIntResult(NativeCall& call, int value) {
    call.args.rval().setInt32(value);
}
inline void SetBoolResult(NativeCall& call, bool value) {
    call.args.rval().setBoolean(value);
}
inline void SetNumberResult(NativeCall& call, double value) {
    call.args.rval().setNumber(value);
}
inline void SetDoubleResult(NativeCall& call, double value) {
    call.args.rval().setDouble(value);
}
inline bool SetStringResult(NativeCall& call, const std::string& text) {
    return SetStringResult(call.cx, call.args, text);
}
inline bool SetObjectResult(NativeCall& call, ScriptObject object) {
    if (!object)
        return false;
    call.args.rval().setObject(*object);
    return true;
}

// Evaluates `source` (UTF-8 when valid, else Latin-1) on the host's global,
// with `fileName` and first line 1 for error reports. On failure the error
// stays pending for the caller's caller; the host captures it as usual.
bool EvaluateScriptText(JSContext* cx, const std::string& fileName, const std::string& source,
                        JS::MutableHandleValue result);

// Resource objects: a class with one reserved slot holding the engine
// object and a finalizer that deletes it (and takes back the memory it
// reported, for an AccountedResource). Declare the class as
//
//   const ResourceType ImageClass = ResourceClass<ImageHandle>("image");
//
// make objects with NewResourceObject and find the resource with ResourceOf.
using ResourceType = JSClass;

template <class T> void FinalizeResource(JS::GCContext*, JSObject* object) {
    if (T* self = JS::GetMaybePtrFromReservedSlot<T>(object, 0)) {
        if constexpr (std::is_base_of_v<AccountedResource, T>) {
            if (self->accountedBytes)
                JS::RemoveAssociatedMemory(object, self->accountedBytes, JS::MemoryUse::Embedding1);
        }
        delete self;
    }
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

template <class T>
ScriptObject NewResourceObject(NativeCall& call, const ResourceType* type,
                               std::unique_ptr<T> resource, const NativeSpec* methods) {
    return NewResourceObject(call.cx, type, std::move(resource), methods);
}
template <class T> T* ThisResource(NativeCall& call, const ResourceType* type) {
    return ThisResource<T>(call.cx, call.args, type);
}
// The object a method was called on (one that ThisResource found).
inline ScriptObject ThisObject(NativeCall& call) {
    return &call.args.thisv().toObject();
}

// Tells the collector that `object` holds `bytes` of memory outside its
// heap, instead of what `self` reported before.
inline void AccountMemory(ScriptObject object, AccountedResource& self, size_t bytes) {
    if (bytes == self.accountedBytes)
        return;
    if (self.accountedBytes)
        JS::RemoveAssociatedMemory(object, self.accountedBytes, JS::MemoryUse::Embedding1);
    if (bytes)
        JS::AddAssociatedMemory(object, bytes, JS::MemoryUse::Embedding1);
    self.accountedBytes = bytes;
}

} // namespace talvex::script
