/*
 * Converts SpiderMonkey values to C++ numbers, text and colours, and C++ text back to script
 * strings. The argument conversions clear the exception of a failed conversion and give 0, false
 * or an empty value, so a bad argument leaves no error pending. Text passes through UTF-16 units
 * on its way to Latin-1 or Unicode characters. The string makers work the other way round: they
 * return null on failure, which SetStringResult turns into false.
 */
#include "script/NativeSupport.h"

#include "script/ScriptText.h"

#include <cmath>
#include <cstdint>
#include <js/Conversions.h>
#include <js/PropertyAndElement.h>
#include <vector>

namespace talvex::script {

// The result is false in every case, so a count check can return this call directly.
bool ReportMissingArgs(JSContext* cx, JS::CallArgs& args, unsigned count, const char* name) {
    HostOf(cx).ReportError(std::string(name) + " called with less than " + std::to_string(count) +
                           " parameters");
    args.rval().setNull();
    return false;
}

// Rounds to the nearest integer, halves upwards (2.5 gives 3, -2.5 gives
// -2), so a centring x / 2 lands where the author expects. NaN and numbers
// whose rounding leaves the 32-bit range have no integer and read as 0.
int ConvertArgInt(JSContext* cx, JS::HandleValue value) {
    // ToNumber would run an object's own valueOf or toString, which is script code.
    if (value.isObject() || value.isNull())
        return 0;
    double number = 0;
    // A symbol or a BigInt makes ToNumber throw.
    if (!JS::ToNumber(cx, value, &number)) {
        JS_ClearPendingException(cx);
        return 0;
    }
    // Undefined and text such as "abc" arrive here as NaN.
    if (std::isnan(number))
        return 0;
    double rounded = std::floor(number + 0.5);
    // The range is tested on the double, because casting a value that does not fit an int is
    // undefined behaviour.
    if (rounded < INT32_MIN || rounded > INT32_MAX)
        return 0;
    return static_cast<int>(rounded);
}

// NaN and infinities pass through: undefined gives NaN here but 0 in ConvertArgInt.
double ArgDouble(JSContext* cx, JS::HandleValue value) {
    if (value.isObject() || value.isNull())
        return 0;
    double number = 0;
    if (!JS::ToNumber(cx, value, &number)) {
        JS_ClearPendingException(cx);
        return 0;
    }
    return number;
}

bool ArgBool(JSContext* cx, JS::HandleValue value) {
    (void)cx;
    if (value.isObject() || value.isNull())
        return false;
    // Any text that is not empty is true, even "0" and "false".
    return JS::ToBoolean(value);
}

namespace {

// The string's UTF-16 units; none when they cannot be copied.
std::vector<char16_t> CopyUnits(JSContext* cx, JSString* text) {
    size_t length = JS_GetStringLength(text);
    std::vector<char16_t> chars(length);
    if (length > 0 &&
        !JS_CopyStringChars(cx, mozilla::Range<char16_t>(chars.data(), length), text)) {
        JS_ClearPendingException(cx);
        // Without this the caller would get `length` zero units as text.
        chars.clear();
    }
    return chars;
}

// The value as a string, or null (objects and null, or a failed
// conversion); the caller roots it.
JSString* ArgJSString(JSContext* cx, JS::HandleValue value) {
    // ToString would turn null into the text "null" and run an object's own toString.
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
    // Rooted because copying the characters may flatten the string, which allocates and can start
    // a collection.
    JS::RootedString text(cx, ArgJSString(cx, value));
    return ToLatin1(cx, text);
}

std::u32string ArgText(JSContext* cx, JS::HandleValue value) {
    JS::RootedString text(cx, ArgJSString(cx, value));
    std::vector<char16_t> chars;
    if (text)
        chars = CopyUnits(cx, text);
    return Utf16ToCharacters(chars.data(), chars.size());
}

namespace {

// A component as a number argument, low 8 bits; absent (undefined) is 0.
uint8_t ColorComponent(JSContext* cx, JS::HandleValue part) {
    if (part.isUndefined())
        return 0;
    // The value wraps and is not clamped: 300 gives 44 and -1 gives 255.
    return static_cast<uint8_t>(ArgInt(cx, part) & 0xFF);
}

} // namespace

RGBA GetColorArgument(JSContext* cx, JS::HandleValue value) {
    if (!value.isObject())
        return RGBA{};
    JS::RootedObject object(cx, &value.toObject());
    JS::RootedValue red(cx), green(cx), blue(cx), alpha(cx);
    // A getter can throw, and one failed read drops the whole colour. A missing property is no
    // failure: without alpha the colour gets alpha 0.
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
    // A character above U+FFFF takes two units, so the length must come from `units`, not from
    // `text`.
    return JS_NewUCStringCopyN(cx, units.data(), units.size());
}

bool SetStringResult(JSContext* cx, JS::CallArgs& args, const std::string& text) {
    JSString* string = NewLatin1String(cx, text);
    if (!string)
        return false;
    args.rval().setString(string);
    return true;
}

} // namespace talvex::script
