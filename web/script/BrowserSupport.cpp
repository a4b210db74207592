// The natives' vocabulary in the browser host: conversions, results and the
// helpers of NativeSupport.h, over the runtime's value stack (host.js).
#include "script/NativeSupport.h"
#include "script/ScriptText.h"
#include "web/script/BrowserHost.h"
#include "web/script/BrowserRuntime.h"

#include <cstdint>
#include <emscripten.h>

namespace talvex::script {

namespace {

// clang-format off
// Objects and null give 0 without a conversion; a conversion that throws
// (a symbol, a BigInt) gives 0.
EM_JS(double, tv_number, (int slot), {
    const v = TalvexScripts.value(slot);
    if (v === null || TalvexScripts.isObject(v)) return 0;
    try { return +v; } catch (e) { return 0; }
});
// Objects come out false here, unlike in plain script, where an object is truthy. Other values
// follow script truthiness: "0" gives 1, while an empty string, NaN and undefined give 0.
EM_JS(int, tv_bool, (int slot), {
    const v = TalvexScripts.value(slot);
    if (v === null || TalvexScripts.isObject(v)) return 0;
    return v ? 1 : 0;
});
// The text of a value, as the runtime's `out`; its length in UTF-16 units.
EM_JS(int, tv_text, (int slot), {
    const v = TalvexScripts.value(slot);
    let t = "";
    if (v !== null && !TalvexScripts.isObject(v)) {
        // Joining a symbol to a string throws, and such a value then reads as empty text.
        try { t = "" + v; } catch (e) { t = ""; }
    }
    return TalvexScripts.setOut(t);
});
// As String() converts; -1 (the exception pending) when it throws.
EM_JS(int, tv_as_text, (int slot), {
    const v = TalvexScripts.value(slot);
    try {
        return TalvexScripts.setOut(typeof v === 'symbol' ? v.toString() : String(v));
    } catch (e) {
        TalvexScripts.setPending(e);
        // No text has a negative length, so ArgumentAsText can tell a failed conversion from an
        // empty result.
        return -1;
    }
});
// Packs red into the lowest byte and alpha into the highest. Red 255, green 128, blue 0, alpha 255
// gives 0xFF0080FF, which is negative as an int, so GetColorArgument casts to unsigned before it
// shifts.
EM_JS(int, tv_color, (int slot), {
    const v = TalvexScripts.value(slot);
    if (!TalvexScripts.isObject(v)) return 0;
    function part(x) {
        if (x === undefined) return 0;
        if (x === null || TalvexScripts.isObject(x)) return 0;
        let n;
        try { n = +x; } catch (e) { return 0; }
        if (Number.isNaN(n)) return 0;
        // Halves round upwards: 1.5 becomes 2 and -1.5 becomes -1.
        const r = Math.floor(n + 0.5);
        // Infinities and values beyond 32 bits stop here, before the mask below would wrap them to
        // some arbitrary byte.
        if (r < -2147483648 || r > 2147483647) return 0;
        // The low byte is kept, with no clamping: 256 gives 0, 300 gives 44 and -1 gives 255.
        return r & 255;
    }
    try {
        // Reading a property can run a script getter. If one throws, the whole colour is 0,
        // whereas a bad single component zeroes only itself.
        const red = v.red, green = v.green, blue = v.blue, alpha = v.alpha;
        return part(red) | (part(green) << 8) | (part(blue) << 16) | (part(alpha) << 24);
    } catch (e) {
        return 0;
    }
});
// The codes are 0 for a 32-bit integer, 1 boolean, 2 any other number, 3 other non-objects, 4
// undefined and 5 object; KindOf, IsUndefined and IsObject depend on them. 3.0 counts as an
// integer, 2147483648 does not, and -0 is a double because an int would lose its sign.
EM_JS(int, tv_kind, (int slot), {
    const v = TalvexScripts.value(slot);
    if (typeof v === 'boolean') return 1;
    if (typeof v === 'number')
        return Number.isInteger(v) && v >= -2147483648 && v <= 2147483647 && !Object.is(v, -0) ? 0 : 2;
    if (v === undefined) return 4;
    return TalvexScripts.isObject(v) ? 5 : 3;
});
EM_JS(void, tv_result_number, (double value), { TalvexScripts.setResult(value); });
EM_JS(void, tv_result_bool, (int value), { TalvexScripts.setResult(value !== 0); });
EM_JS(void, tv_result_null, (), { TalvexScripts.setResult(null); });
EM_JS(void, tv_result_slot, (int slot), { TalvexScripts.setResult(TalvexScripts.value(slot)); });
// Each byte becomes the character of the same code. The text is built in pieces because apply
// passes every byte as an argument and engines limit how many a call may have: 20000 bytes go as
// 8192, 8192 and 3616.
EM_JS(void, tv_result_latin1, (const char* bytes, int length), {
    let t = "";
    for (let i = 0; i < length; i += 8192)
        t += String.fromCharCode.apply(null, HEAPU8.subarray(bytes + i, bytes + Math.min(length, i + 8192)));
    TalvexScripts.setResult(t);
});
// The property of an object as a new slot; 0 when there is none to read.
EM_JS(int, tv_property, (int slot, const char* name), {
    const v = TalvexScripts.value(slot);
    if (!TalvexScripts.isObject(v)) return 0;
    let p;
    try { p = v[UTF8ToString(name)]; } catch (e) { return 0; }
    return p === undefined ? 0 : TalvexScripts.push(p);
});
EM_JS(int, tv_new_array, (), { return TalvexScripts.push([]); });
// HEAPU16 is indexed in 16-bit units, so the byte address is halved: 4096 becomes index 2048. The
// units are copied into a script string, so the caller's buffer may go once this returns.
EM_JS(void, tv_array_push, (int slot, const char16_t* text, int length), {
    const units = HEAPU16.subarray(text >> 1, (text >> 1) + length);
    let t = "";
    for (let i = 0; i < units.length; i += 8192)
        t += String.fromCharCode.apply(null, units.subarray(i, Math.min(units.length, i + 8192)));
    TalvexScripts.value(slot).push(t);
});
EM_JS(int, tv_link, (const char* name, const char16_t* text, int length), {
    const units = HEAPU16.subarray(text >> 1, (text >> 1) + length);
    return TalvexScripts.link(UTF8ToString(name), new TextDecoder('utf-16le').decode(units)) ? 1 : 0;
});
EM_JS(int, tv_call_host, (int target, const char* name, int base, int first, int count), {
    return TalvexScripts.callHost(target, UTF8ToString(name), base, first, count);
});
EM_JS(void, tv_define_native, (int host, int target, const char* name, int id, int count), {
    TalvexScripts.defineNative(host, target, UTF8ToString(name), id, count);
});
EM_JS(void, tv_begin_object, (const char* name), { TalvexScripts.beginObject(UTF8ToString(name)); });
EM_JS(void, tv_define_shared, (const char* name), { TalvexScripts.defineShared(UTF8ToString(name)); });
EM_JS(int, tv_has_methods, (int host, const void* table), { return TalvexScripts.hasMethods(host, table) ? 1 : 0; });
EM_JS(void, tv_begin_methods, (int host, const void* table), { TalvexScripts.beginMethods(host, table); });
EM_JS(int, tv_new_resource, (int host, const void* table, const void* type, void* resource), {
    return TalvexScripts.newResource(host, table, type, resource);
});
EM_JS(void*, tv_resource_of, (int slot, const void* type), { return TalvexScripts.resourceOf(slot, type); });
// clang-format on

std::u16string TextOf(int slot) {
    // The text must be taken at once, since the next call that sets the runtime's out slot
    // replaces it.
    return TakeRuntimeText(tv_text(slot));
}

// Target 0 defines globals; target 1 defines on the object or method set begun just before. The
// loop stops only at a null name, so a table must end with TALVEX_NATIVES_END.
void DefineEach(int host, int target, const NativeSpec* natives) {
    for (const NativeSpec* native = natives; native->name; ++native)
        tv_define_native(host, target, native->name, NativeNumber(native),
                         static_cast<int>(native->argumentCount));
}

} // namespace

int ArgInt(NativeCall&, ScriptValue value) {
    return RoundToArgInt(tv_number(value.slot));
}

// A missing argument is undefined and gives NaN, while null gives 0.
double ArgDouble(NativeCall&, ScriptValue value) {
    return tv_number(value.slot);
}

bool ArgBool(NativeCall&, ScriptValue value) {
    return tv_bool(value.slot) != 0;
}

// Null and objects give an empty string, but a missing argument gives the word "undefined", so a
// native with an optional text should test IsUndefined first.
std::string ArgString(NativeCall&, ScriptValue value) {
    std::u16string text = TextOf(value.slot);
    return Utf16ToLatin1(text.data(), text.size());
}

std::u32string ArgText(NativeCall&, ScriptValue value) {
    std::u16string text = TextOf(value.slot);
    return Utf16ToCharacters(text.data(), text.size());
}

RGBA GetColorArgument(NativeCall&, ScriptValue value) {
    uint32_t packed = static_cast<uint32_t>(tv_color(value.slot));
    return RGBA{static_cast<uint8_t>(packed), static_cast<uint8_t>(packed >> 8),
                static_cast<uint8_t>(packed >> 16), static_cast<uint8_t>(packed >> 24)};
}

bool IsUndefined(ScriptValue value) {
    return value.slot == 0 || tv_kind(value.slot) == 4;
}

bool IsObject(ScriptValue value) {
    return value.slot != 0 && tv_kind(value.slot) == 5;
}

ValueKind KindOf(ScriptValue value) {
    switch (tv_kind(value.slot)) {
    case 0:
        return ValueKind::Int32;
    case 1:
        return ValueKind::Boolean;
    case 2:
        return ValueKind::Double;
    default:
        return ValueKind::Other;
    }
}

// The cast drops any fraction and checks no range, so call this only when KindOf said Int32.
int Int32Of(ScriptValue value) {
    return static_cast<int>(tv_number(value.slot));
}

bool BooleanOf(ScriptValue value) {
    return tv_bool(value.slot) != 0;
}

double DoubleOf(ScriptValue value) {
    return tv_number(value.slot);
}

void SetIntResult(NativeCall&, int value) {
    tv_result_number(value);
}

void SetBoolResult(NativeCall&, bool value) {
    tv_result_bool(value ? 1 : 0);
}

void SetNumberResult(NativeCall&, double value) {
    tv_result_number(value);
}

void SetDoubleResult(NativeCall&, double value) {
    tv_result_number(value);
}

// The bytes are read as Latin-1, so UTF-8 text would show each byte of a longer sequence as its
// own character.
bool SetStringResult(NativeCall&, const std::string& text) {
    tv_result_latin1(text.data(), static_cast<int>(text.size()));
    return true;
}

// An object that could not be made leaves the result unset and returns false.
bool SetObjectResult(NativeCall&, ScriptObject object) {
    if (!object)
        return false;
    tv_result_slot(object.slot);
    return true;
}

// On false the error is already reported and the result is null, so the native only has to return.
bool RequireArguments(NativeCall& call, unsigned count, const char* name) {
    if (call.ArgumentCount() >= count)
        return true;
    call.Host().ReportError(std::string(name) + " called with less than " + std::to_string(count) +
                            " parameters");
    tv_result_null();
    return false;
}

// Empty for a non-object, a getter that throws, or an undefined property. A property holding null
// does count as present and gives an empty string.
std::optional<std::string> StringProperty(NativeCall& call, ScriptValue object, const char* name) {
    int slot = tv_property(object.slot, name);
    if (!slot)
        return std::nullopt;
    return ArgString(call, ScriptValue{slot});
}

std::optional<int> IntProperty(NativeCall& call, ScriptValue object, const char* name) {
    int slot = tv_property(object.slot, name);
    if (!slot)
        return std::nullopt;
    return ArgInt(call, ScriptValue{slot});
}

std::optional<bool> BoolProperty(NativeCall& call, ScriptValue object, const char* name) {
    int slot = tv_property(object.slot, name);
    if (!slot)
        return std::nullopt;
    return ArgBool(call, ScriptValue{slot});
}

// Characters beyond 16 bits become surrogate pairs, so the length passed counts units, not
// characters.
ScriptObject NewTextArray(NativeCall&, const std::vector<std::u32string>& texts) {
    int slot = tv_new_array();
    for (const std::u32string& text : texts) {
        std::u16string units = CharactersToUtf16(text);
        tv_array_push(slot, units.data(), static_cast<int>(units.size()));
    }
    return ScriptObject{slot};
}

// Unlike ArgText, this converts objects too, through their own toString, which may throw; the
// result is then empty and the exception stays pending.
std::optional<std::string> ArgumentAsText(NativeCall& call, unsigned index) {
    int length = tv_as_text(call.Argument(index).slot);
    if (length < 0)
        return std::nullopt;
    return Utf16ToUtf8(TakeRuntimeText(length));
}

bool EvaluateLinkedScript(NativeCall&, const std::string& fileName, const std::string& source) {
    std::u16string text = DecodeScriptSource(source);
    return tv_link(fileName.c_str(), text.data(), static_cast<int>(text.size())) != 0;
}

// The target gets this call's frame by its base slot, with the index of the first argument to pass
// on and the full argument count, not the number left after skipping.
HostCall CallHostFunction(NativeCall& call, ScriptHost& target, const std::string& name,
                          unsigned firstArgument) {
    BrowserHost* host = FindBrowserHost(target);
    if (!host)
        return HostCall::NoEnvironment;
    switch (tv_call_host(host->Number(), name.c_str(), call.This().slot,
                         static_cast<int>(firstArgument), static_cast<int>(call.ArgumentCount()))) {
    case 0:
        return HostCall::Done;
    case 1:
        return HostCall::NoFunction;
    default:
        return HostCall::Failed;
    }
}

bool DefineNatives(NativeScope& scope, const NativeSpec* natives) {
    DefineEach(scope.host, 0, natives);
    return true;
}

// The object must be begun before its entries are defined, since target 1 names no object itself.
bool DefineMethodsObject(NativeScope& scope, const char* name, const NativeSpec* methods) {
    tv_begin_object(name);
    DefineEach(scope.host, 1, methods);
    return true;
}

bool DefineSharedObject(NativeScope&, const char* name) {
    tv_define_shared(name);
    return true;
}

ScriptObject NewResourceHolder(NativeCall& call, const ResourceType* type, void* resource,
                               const NativeSpec* methods) {
    int host = call.HostNumber();
    // The methods of a table are set up once per host, keyed by the table's address, so pass the
    // same lasting array each time and not a temporary copy. Later resources with that table skip
    // this step.
    if (methods && !tv_has_methods(host, methods)) {
        tv_begin_methods(host, methods);
        DefineEach(host, 1, methods);
    }
    return ScriptObject{tv_new_resource(host, methods, type, resource)};
}

void* ThisResourceOf(NativeCall& call, const ResourceType* type) {
    return tv_resource_of(call.This().slot, type);
}

} // namespace talvex::script
