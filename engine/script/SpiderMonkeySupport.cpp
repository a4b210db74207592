// The natives' vocabulary on SpiderMonkey: conversions, results and the
// helpers of NativeSupport.h.
#include "script/NativeSupport.h"
#include "script/ScriptHost.h"
#include "script/ScriptText.h"

#include <cmath>
#include <cstdint>
#include <js/Array.h>
#include <js/CallAndConstruct.h>
#include <js/CharacterEncoding.h>
#include <js/Conversions.h>
#include <js/PropertyAndElement.h>
#include <js/Symbol.h>
#include <stdexcept>
#include <vector>

namespace talvex::script {

// Moves data between script values and C++ types for natives, in both directions, and carries
// calls from one host into another. The conversions are lenient: objects and null become 0, false
// or empty text, and an error raised on the way is cleared so that the native can go on. The
// property readers build on these conversions and add one distinction, an absent field as against
// a converted one. Functions that create script objects or run script code instead report failure
// to their caller. Pointers returned bare to a script string or object must be rooted by the
// caller before anything else can allocate.
bool ReportMissingArgs(JSContext* cx, JS::CallArgs& args, unsigned count, const char* name) {
    HostOf(cx).ReportError(std::string(name) + " called with less than " + std::to_string(count) +
                           " parameters");
    args.rval().setNull();
    return false;
}

double ArgDouble(JSContext* cx, JS::HandleValue value) {
    // Turned away before ToNumber, so no valueOf or toString of a script object runs in the middle
    // of a native. Undefined is not caught here and converts to NaN.
    if (value.isObject() || value.isNull())
        return 0;
    double number = 0;
    if (!JS::ToNumber(cx, value, &number)) {
        // Symbols and BigInts make ToNumber throw. The exception must not stay pending, since the
        // native carries on with 0.
        JS_ClearPendingException(cx);
        return 0;
    }
    return number;
}

// A failed conversion gives 0 either way, which rounds to 0.
int ConvertArgInt(JSContext* cx, JS::HandleValue value) {
    return RoundToArgInt(ArgDouble(cx, value));
}

bool ArgBool(JSContext* cx, JS::HandleValue value) {
    (void)cx;
    // ToBoolean would call every ordinary object true; here {} counts as false. Strings follow the
    // script rule: "" is false, "0" is true.
    if (value.isObject() || value.isNull())
        return false;
    return JS::ToBoolean(value);
}

namespace {

// The string's UTF-16 units; none when they cannot be copied.
std::vector<char16_t> CopyUnits(JSContext* cx, JSString* text) {
    size_t length = JS_GetStringLength(text);
    std::vector<char16_t> chars(length);
    // Copying is skipped for an empty string, whose vector may have no storage to point at.
    if (length > 0 &&
        !JS_CopyStringChars(cx, mozilla::Range<char16_t>(chars.data(), length), text)) {
        JS_ClearPendingException(cx);
        chars.clear();
    }
    return chars;
}

// The value as a string, or null (objects and null, or a failed
// conversion); the caller roots it.
JSString* ArgJSString(JSContext* cx, JS::HandleValue value) {
    // Undefined passes this test and becomes the text "undefined", while null ends up as empty
    // text in the callers.
    if (value.isObject() || value.isNull())
        return nullptr;
    JSString* text = JS::ToString(cx, value);
    if (!text)
        JS_ClearPendingException(cx);
    return text;
}

} // namespace

std::string ToLatin1(JSContext* cx, JSString* text) {
    if (!text)
        return std::string();
    std::vector<char16_t> chars = CopyUnits(cx, text);
    return Utf16ToLatin1(chars.data(), chars.size());
}

std::string ArgString(JSContext* cx, JS::HandleValue value) {
    // Rooted at once, because the pointer comes back bare and copying the characters may allocate.
    JS::RootedString text(cx, ArgJSString(cx, value));
    return ToLatin1(cx, text);
}

std::u32string ArgText(JSContext* cx, JS::HandleValue value) {
    JS::RootedString text(cx, ArgJSString(cx, value));
    std::vector<char16_t> chars;
    // Without a string the vector stays empty, so a failed conversion and an empty string give the
    // same result.
    if (text)
        chars = CopyUnits(cx, text);
    return Utf16ToCharacters(chars.data(), chars.size());
}

namespace {

// A component as a number argument, low 8 bits; absent (undefined) is 0.
uint8_t ColorComponent(JSContext* cx, JS::HandleValue part) {
    if (part.isUndefined())
        return 0;
    // The mask wraps and does not clamp: 255 stays 255, 256 becomes 0, 300 becomes 44 and -1
    // becomes 255.
    return static_cast<uint8_t>(ArgInt(cx, part) & 0xFF);
}

} // namespace

RGBA GetColorArgument(JSContext* cx, JS::HandleValue value) {
    if (!value.isObject())
        return RGBA{};
    JS::RootedObject object(cx, &value.toObject());
    JS::RootedValue red(cx), green(cx), blue(cx), alpha(cx);
    // Reading a property can run a script getter, so any of the four may throw. One failure
    // discards the whole colour, whereas a component that is merely missing reads as undefined and
    // counts as 0.
    if (!JS_GetProperty(cx, object, "red", &red) || !JS_GetProperty(cx, object, "green", &green) ||
        !JS_GetProperty(cx, object, "blue", &blue) ||
        !JS_GetProperty(cx, object, "alpha", &alpha)) {
        JS_ClearPendingException(cx);
        return RGBA{};
    }
    return RGBA{ColorComponent(cx, red), ColorComponent(cx, green), ColorComponent(cx, blue),
                ColorComponent(cx, alpha)};
}

JSString* NewLatin1String(JSContext* cx, const std::string& text) {
    return JS_NewStringCopyN(cx, text.data(), text.size());
}

JSString* NewTextString(JSContext* cx, const std::u32string& text) {
    std::u16string units = CharactersToUtf16(text);
    // The length is counted in UTF-16 units, not in characters: one character above U+FFFF takes
    // two units.
    return JS_NewUCStringCopyN(cx, units.data(), units.size());
}

bool SetStringResult(JSContext* cx, JS::CallArgs& args, const std::string& text) {
    JSString* string = NewLatin1String(cx, text);
    if (!string)
        return false;
    args.rval().setString(string);
    return true;
}

bool RequireArguments(NativeCall& call, unsigned count, const char* name) {
    return RequireArgs(call.cx, call.args, count, name);
}

// (GCC 12 takes the stack root's registration for a dangling pointer.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
namespace {

// The property `name` of an object argument; false (and undefined) when
// the value is no object, the property is undefined or cannot be read.
bool ReadProperty(JSContext* cx, ScriptValue value, const char* name, JS::MutableHandleValue out) {
    if (!value.isObject())
        return false;
    JS::RootedObject object(cx, &value.toObject());
    // A field explicitly set to null still counts as present. IntProperty then returns 0 for it,
    // not nullopt.
    if (JS_GetProperty(cx, object, name, out))
        return !out.isUndefined();
    JS_ClearPendingException(cx);
    return false;
}

} // namespace

std::optional<std::string> StringProperty(NativeCall& call, ScriptValue object, const char* name) {
    JS::RootedValue field(call.cx);
    if (!ReadProperty(call.cx, object, name, &field))
        return std::nullopt;
    return ArgString(call.cx, field);
}

std::optional<int> IntProperty(NativeCall& call, ScriptValue object, const char* name) {
    JS::RootedValue field(call.cx);
    if (!ReadProperty(call.cx, object, name, &field))
        return std::nullopt;
    return ArgInt(call.cx, field);
}

std::optional<bool> BoolProperty(NativeCall& call, ScriptValue object, const char* name) {
    JS::RootedValue field(call.cx);
    if (!ReadProperty(call.cx, object, name, &field))
        return std::nullopt;
    return ArgBool(call.cx, field);
}

ScriptObject NewTextArray(NativeCall& call, const std::vector<std::u32string>& texts) {
    // The array stays rooted through the loop, since each new string can trigger a collection.
    JS::RootedObject array(call.cx, JS::NewArrayObject(call.cx, texts.size()));
    if (!array)
        return nullptr;
    JS::RootedString line(call.cx);
    for (size_t i = 0; i < texts.size(); ++i) {
        line = NewTextString(call.cx, texts[i]);
        if (!line || !JS_SetElement(call.cx, array, static_cast<uint32_t>(i), line))
            return nullptr;
    }
    return array;
}

bool DefineMethodsObject(NativeScope& scope, const char* name, const NativeSpec* methods) {
    JS::RootedObject object(scope.cx, JS_NewPlainObject(scope.cx));
    if (!object || !JS_DefineFunctions(scope.cx, object, methods))
        return false;
    // Published on the global only once its methods are in place, so a failure above leaves no
    // half-built object visible to scripts. Attributes of 0 make the property writable and
    // deletable but not enumerable.
    return JS_DefineProperty(scope.cx, scope.global, name, object, 0);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

std::string Utf8Of(JSContext* cx, JSString* text) {
    JS::RootedString rooted(cx, text);
    JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, rooted);
    return chars ? std::string(chars.get()) : std::string();
}

} // namespace

std::optional<std::string> ArgumentAsText(NativeCall& call, unsigned index) {
    JSContext* cx = call.cx;
    JS::HandleValue value = call.Argument(index);
    // Handled apart because ToString throws on a symbol. Symbol("id") gives "Symbol(id)", and one
    // without a description gives "Symbol()".
    if (value.isSymbol()) {
        JS::RootedSymbol symbol(cx, value.toSymbol());
        JSString* description = JS::GetSymbolDescription(symbol);
        return "Symbol(" + (description ? Utf8Of(cx, description) : std::string()) + ")";
    }
    // Unlike ArgString, this lets objects through, so their own toString may run. If it throws,
    // the error stays pending and the caller gets nullopt.
    JSString* converted = JS::ToString(cx, value);
    if (!converted)
        return std::nullopt;
    return Utf8Of(cx, converted);
}

bool EvaluateLinkedScript(NativeCall& call, const std::string& fileName,
                          const std::string& source) {
    return EvaluateScriptText(call.cx, fileName, source, call.args.rval());
}

bool DefineNatives(NativeScope& scope, const NativeSpec* natives) {
    return JS_DefineFunctions(scope.cx, scope.global, natives);
}

// Looks the function up in the target's realm, then wraps and calls it from the caller's realm. On
// Failed the script error is left pending, and the call's result is set only on Done.
HostCall CallHostFunction(NativeCall& call, ScriptHost& target, const std::string& name,
                          unsigned firstArgument) {
    JSContext* cx = call.cx;
    JSObject* global = HostGlobal(target);
    if (!global)
        return HostCall::NoEnvironment;
    // The function as the calling realm sees it.
    JS::RootedValue function(cx);
    {
        JS::RootedObject targetGlobal(cx, global);
        // The target's global may only be touched from inside its own realm. The block ends before
        // the wrapping below, which has to happen back in the caller's realm.
        JSAutoRealm realm(cx, targetGlobal);
        if (!JS_GetProperty(cx, targetGlobal, name.c_str(), &function))
            return HostCall::Failed;
    }
    // An undefined name reads as undefined without an error, so it ends here as NoFunction and not
    // as Failed.
    if (!function.isObject() || !JS::IsCallable(&function.toObject()))
        return HostCall::NoFunction;
    if (!JS_WrapValue(cx, &function))
        return HostCall::Failed;
    JS::RootedValueVector arguments(cx);
    // With firstArgument 1 and three arguments, the second and third are passed on. A start at or
    // past the end passes none.
    for (unsigned i = firstArgument; i < call.args.length(); ++i)
        if (!arguments.append(call.args[i]))
            throw std::bad_alloc();
    JS::RootedValue result(cx);
    // The null object means no `this` is supplied, so a non-strict function sees its own global
    // there.
    if (!JS_CallFunctionValue(cx, nullptr, function, arguments, &result))
        return HostCall::Failed;
    call.args.rval().set(result);
    return HostCall::Done;
}

} // namespace talvex::script
