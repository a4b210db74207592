#pragma once
// The natives' vocabulary in the browser host (see NativeSupport.h for what
// it means): the page's own JavaScript engine runs the scripts, and every
// script value a native sees is a slot of the runtime's value stack
// (host.js), which the call's frame releases when the native returns. A
// native table is an array of NativeSpec entries; a native call reaches
// C++ through one exported dispatcher (BrowserHost.cpp), and its
// arguments are read back through EM_JS functions. (Included by
// NativeSupport.h when TALVEX_SCRIPT_BROWSER is defined.)
#include "common/Color.h"
#include "script/ScriptHost.h"

#include <memory>
#include <string>

namespace talvex::script {

// A slot of the runtime's value stack; slot 0 always holds undefined.
struct ScriptValue {
    int slot = 0;
};
// An object a native made, as a slot; slot 0: it could not be made.
struct ScriptObject {
    int slot = 0;
    explicit operator bool() const { return slot != 0; }
};

class NativeCall;
// One entry of a native table; a null name ends the table.
struct NativeSpec {
    const char* name;
    bool (*call)(NativeCall&);
    unsigned argumentCount;
};
#define TALVEX_NATIVES_END                                                                         \
    ::talvex::script::NativeSpec {                                                                 \
        nullptr, nullptr, 0                                                                        \
    }
// Where a family's natives are defined: the host's global bindings.
struct NativeScope {
    int host; // the host's number in the runtime
};

// The host of a number; a host already destroyed gives a stand-in host
// that has stopped, so the rest of its script ends quietly.
ScriptHost& HostOfNumber(int host);

class NativeCall : public NativeOutcome {
public:
    NativeCall(int host, int base, unsigned count) : host_(host), base_(base), count_(count) {}

    ScriptHost& Host() const { return HostOfNumber(host_); }
    int HostNumber() const { return host_; }
    unsigned ArgumentCount() const { return count_; }
    // `this` sits in the frame's first slot, the arguments after it.
    ScriptValue This() const { return ScriptValue{base_}; }
    ScriptValue Argument(unsigned index) const {
        return index < count_ ? ScriptValue{base_ + 1 + static_cast<int>(index)} : ScriptValue{};
    }

private:
    int host_;
    int base_;
    unsigned count_;
};

// Conversions, as NativeSupport.h states them.
int ArgInt(NativeCall& call, ScriptValue value);
double ArgDouble(NativeCall& call, ScriptValue value);
bool ArgBool(NativeCall& call, ScriptValue value);
std::string ArgString(NativeCall& call, ScriptValue value);
std::u32string ArgText(NativeCall& call, ScriptValue value);
RGBA GetColorArgument(NativeCall& call, ScriptValue value);
bool IsUndefined(ScriptValue value);
bool IsObject(ScriptValue value);
ValueKind KindOf(ScriptValue value);
int Int32Of(ScriptValue value);
bool BooleanOf(ScriptValue value);
double DoubleOf(ScriptValue value);

// Results, set on the call's frame.
void SetIntResult(NativeCall& call, int value);
void SetBoolResult(NativeCall& call, bool value);
void SetNumberResult(NativeCall& call, double value);
void SetDoubleResult(NativeCall& call, double value);
bool SetStringResult(NativeCall& call, const std::string& text);
bool SetObjectResult(NativeCall& call, ScriptObject object);

// Resource objects: the runtime keeps each object's type and resource
// beside it (a WeakMap), and a FinalizationRegistry, or the end of the host
// that made it, deletes the resource.
struct ResourceType {
    const char* name;
    void (*destroy)(void* resource);
};
template <class T> void DestroyResource(void* resource) {
    delete static_cast<T*>(resource);
}
template <class T> constexpr ResourceType ResourceClass(const char* name) {
    return ResourceType{name, &DestroyResource<T>};
}

// The object for a resource already owned elsewhere; it takes ownership.
ScriptObject NewResourceHolder(NativeCall& call, const ResourceType* type, void* resource,
                               const NativeSpec* methods);
void* ThisResourceOf(NativeCall& call, const ResourceType* type);

template <class T>
ScriptObject NewResourceObject(NativeCall& call, const ResourceType* type,
                               std::unique_ptr<T> resource, const NativeSpec* methods) {
    return NewResourceHolder(call, type, resource.release(), methods);
}
template <class T> T* ThisResource(NativeCall& call, const ResourceType* type) {
    return static_cast<T*>(ThisResourceOf(call, type));
}
inline ScriptObject ThisObject(NativeCall& call) {
    return ScriptObject{call.This().slot};
}
// The page's collector takes no hint of memory held outside its heap; the
// count is kept so the resource knows what it holds.
inline void AccountMemory(ScriptObject, AccountedResource& self, size_t bytes) {
    self.accountedBytes = bytes;
}

} // namespace talvex::script
