#pragma once
// Declaring a native: a plain C++ function over converted arguments, and
// one table entry that binds it.
//
//   // DrawText(x, y, text)
//   void DrawText(NativeCall&, int x, int y, const std::string& text) {
//       Services().GetFont().DrawText(x, y, text);
//   }
//   ...
//   const NativeSpec ScreenNatives[] = {
//       TALVEX_NATIVE("DrawText", DrawText, Frame::Draws),
//       TALVEX_NATIVES_END,
//   };
//
// The entry states the name; the function's parameters after the
// NativeCall& state the argument count and types. The binding
//   - reports "<name> called with less than <count> parameters" when the
//     script passes fewer (the result is null and the script stops),
//   - converts each argument once, first to last (int, double, bool,
//     std::string, RGBA, or ScriptValue untouched; see NativeSupport.h
//     for the rules; std::optional<T> last for one that may be left out,
//     which is then not counted),
//   - skips the call of a Frame::Draws native while frames are skipped,
//   - sets the result from the return type: void leaves it undefined; int,
//     bool, double and std::string give a number, boolean or text; a
//     ScriptObject gives the object (null means out of memory: the call fails);
//     an empty std::optional leaves it undefined,
//   - catches every C++ exception and reports it as a script error,
//   - returns the negation of the host's stop flag for a global function,
//     true for a method (TALVEX_METHOD), or what the native asked for with
//     NativeCall::Fail / NativeCall::Return; false, whatever the native
//     asked, in a host that is ending (see ScriptHost::RequestEnd).
// A method's entry names the script name and the name its messages use:
//   TALVEX_METHOD("blit", "tvImageBlit", ImageBlit, Frame::Draws)
#include "common/Color.h"
#include "platform/HeapUse.h"
#include "script/NativeSupport.h"

#include <exception>
#include <new>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace talvex::script {

// Whether a native draws on the screen: such natives are not called on
// frames that the frame rate skips (their arguments still are converted).
enum class Frame { Any, Draws };

namespace native_binding {

template <class T> struct Argument;
template <> struct Argument<int> {
    static int From(NativeCall& call, ScriptValue value) { return ArgInt(call, value); }
};
template <> struct Argument<double> {
    static double From(NativeCall& call, ScriptValue value) { return ArgDouble(call, value); }
};
template <> struct Argument<bool> {
    static bool From(NativeCall& call, ScriptValue value) { return ArgBool(call, value); }
};
template <> struct Argument<std::string> {
    static std::string From(NativeCall& call, ScriptValue value) { return ArgString(call, value); }
};
template <> struct Argument<std::u32string> {
    static std::u32string From(NativeCall& call, ScriptValue value) { return ArgText(call, value); }
};
template <> struct Argument<RGBA> {
    static RGBA From(NativeCall& call, ScriptValue value) { return GetColorArgument(call, value); }
};
template <> struct Argument<ScriptValue> {
    static ScriptValue From(NativeCall&, ScriptValue value) { return value; }
};

// Sets the result from what the native returned; false when it cannot.
inline bool SetResult(NativeCall& call, int value) {
    SetIntResult(call, value);
    return true;
}
inline bool SetResult(NativeCall& call, bool value) {
    SetBoolResult(call, value);
    return true;
}
inline bool SetResult(NativeCall& call, double value) {
    SetNumberResult(call, value);
    return true;
}
inline bool SetResult(NativeCall& call, const std::string& value) {
    return SetStringResult(call, value);
}
inline bool SetResult(NativeCall& call, ScriptObject object) {
    return SetObjectResult(call, object);
}

// No value leaves the result undefined.
template <class T> bool SetResult(NativeCall& call, const std::optional<T>& value) {
    return !value || SetResult(call, *value);
}

// An argument that may be left out: absent or undefined gives no value.
template <class T> struct Argument<std::optional<T>> {
    static std::optional<T> From(NativeCall& call, ScriptValue value) {
        if (IsUndefined(value))
            return std::nullopt;
        return Argument<T>::From(call, value);
    }
};

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

// Optional arguments come last: only the ones before them are required.
template <class... A> constexpr unsigned RequiredCount() {
    constexpr bool optional[] = {IsOptional<std::decay_t<A>>::value..., false};
    unsigned count = 0;
    while (count < sizeof...(A) && !optional[count])
        ++count;
    for (unsigned i = count; i < sizeof...(A); ++i)
        if (!optional[i])
            return ~0u; // an optional argument before a required one
    return count;
}

template <class F> struct Signature;
template <class R, class... A> struct Signature<R (*)(NativeCall&, A...)> {
    using Result = R;
    using Arguments = std::tuple<std::decay_t<A>...>;
    static constexpr unsigned count = RequiredCount<A...>();
    static_assert(count != ~0u, "optional arguments come after the required ones");
};

// Reports an exception that reached the boundary; the script stops.
void ReportNativeException(NativeCall& call, const char* name, const char* what);

// The call itself, after the argument count was checked.
template <auto Fn, Frame Rule, class... A, size_t... I>
bool Run(NativeCall& call, std::tuple<A...>*, std::index_sequence<I...>) {
    using Result = typename Signature<decltype(Fn)>::Result;
    // Braces convert the arguments in order, first to last.
    // (get: an optional argument may be past the end, and reads undefined.)
    std::tuple<A...> values{Argument<A>::From(call, call.Argument(I))...};
    if constexpr (Rule == Frame::Draws) {
        static_assert(std::is_void_v<Result>, "a native that draws returns nothing");
        if (!call.Host().DrawEnabled())
            return true;
    }
    if constexpr (std::is_void_v<Result>) {
        Fn(call, std::get<I>(values)...);
        return true;
    } else {
        return SetResult(call, Fn(call, std::get<I>(values)...));
    }
}

// Everything after the argument count: the conversions, the call, the
// result, the exceptions and what the call returns to the script engine.
template <auto Fn, Frame Rule, bool IsMethod> bool Invoke(NativeCall& call, const char* name) {
    using Sig = Signature<decltype(Fn)>;
    // The native's work is the engine's, not the script engine's.
    platform::ScriptEngineScope engineCode(false);
    try {
        if (!Run<Fn, Rule>(call, static_cast<typename Sig::Arguments*>(nullptr),
                           std::make_index_sequence<std::tuple_size_v<typename Sig::Arguments>>()))
            return false;
    } catch (const std::bad_alloc&) {
        ReportNativeException(call, name, "out of memory");
        return false;
    } catch (const std::exception& error) {
        ReportNativeException(call, name, error.what());
        return false;
    } catch (...) {
        ReportNativeException(call, name, "unknown error");
        return false;
    }
    ScriptHost& host = call.Host();
    // A game script that is ending stops at every native, methods included.
    if (host.EndRequested())
        return false;
    if (call.Decided())
        return call.Outcome();
    if constexpr (IsMethod)
        return true;
    else
        return Finish(host);
}

template <auto Fn> constexpr unsigned ArgumentCount = Signature<decltype(Fn)>::count;

} // namespace native_binding

} // namespace talvex::script

// The table entries TALVEX_NATIVE(name, function, rule) for a global
// function and TALVEX_METHOD(name, errorName, function, rule) for a method:
// the host's own binding of Invoke.
#if defined(TALVEX_SCRIPT_BROWSER)
#include "script/BrowserBinding.h"
#else
#include "script/SpiderMonkeyBinding.h"
#endif
