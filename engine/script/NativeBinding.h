#pragma once
// Declaring a native: a plain C++ function over converted arguments, and
// one table entry that binds it.
//
//   // DrawText(x, y, text)
//   void DrawText(NativeCall&, int x, int y, const std::string& text) {
//       Services().GetFont().DrawText(x, y, text);
//   }
//   ...
//   const JSFunctionSpec ScreenNatives[] = {
//       TALVEX_NATIVE("DrawText", DrawText, Frame::Draws),
//       JS_FS_END,
//   };
//
// The entry states the name; the function's parameters after the
// NativeCall& state the argument count and types. The binding
//   - reports "<name> called with less than <count> parameters" when the
//     script passes fewer (the result is null and the script stops),
//   - converts each argument once, first to last (int, double, bool,
//     std::string, RGBA, or JS::HandleValue untouched; see NativeSupport.h
//     for the rules; std::optional<T> last for one that may be left out,
//     which is then not counted),
//   - skips the call of a Frame::Draws native while frames are skipped,
//   - sets the result from the return type: void leaves it undefined; int,
//     bool, double and std::string give a number, boolean or text; a
//     JSObject* gives the object (null means out of memory: the call fails);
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

// What a native sees of its call besides its arguments.
class NativeCall {
public:
    NativeCall(JSContext* context, JS::CallArgs& callArgs) : cx(context), args(callArgs) {}

    JSContext* const cx;
    JS::CallArgs& args;

    // The host the script runs in: what a native asks of it (an error
    // report, the stop flag, the frame timing, the linked files).
    ScriptHost& Host() const { return HostOf(cx); }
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

namespace native_binding {

template <class T> struct Argument;
template <> struct Argument<int> {
    static int From(JSContext* cx, JS::HandleValue value) { return ArgInt(cx, value); }
};
template <> struct Argument<double> {
    static double From(JSContext* cx, JS::HandleValue value) { return ArgDouble(cx, value); }
};
template <> struct Argument<bool> {
    static bool From(JSContext* cx, JS::HandleValue value) { return ArgBool(cx, value); }
};
template <> struct Argument<std::string> {
    static std::string From(JSContext* cx, JS::HandleValue value) { return ArgString(cx, value); }
};
template <> struct Argument<std::u32string> {
    static std::u32string From(JSContext* cx, JS::HandleValue value) { return ArgText(cx, value); }
};
template <> struct Argument<RGBA> {
    static RGBA From(JSContext* cx, JS::HandleValue value) { return GetColorArgument(cx, value); }
};
template <> struct Argument<JS::HandleValue> {
    static JS::HandleValue From(JSContext*, JS::HandleValue value) { return value; }
};

// Sets the result from what the native returned; false when it cannot.
inline bool SetResult(JSContext*, JS::CallArgs& args, int value) {
    args.rval().setInt32(value);
    return true;
}
inline bool SetResult(JSContext*, JS::CallArgs& args, bool value) {
    args.rval().setBoolean(value);
    return true;
}
inline bool SetResult(JSContext*, JS::CallArgs& args, double value) {
    args.rval().setNumber(value);
    return true;
}
inline bool SetResult(JSContext* cx, JS::CallArgs& args, const std::string& value) {
    return SetStringResult(cx, args, value);
}
inline bool SetResult(JSContext*, JS::CallArgs& args, JSObject* object) {
    if (!object)
        return false;
    args.rval().setObject(*object);
    return true;
}

// No value leaves the result undefined.
template <class T>
bool SetResult(JSContext* cx, JS::CallArgs& args, const std::optional<T>& value) {
    return !value || SetResult(cx, args, *value);
}

// An argument that may be left out: absent or undefined gives no value.
template <class T> struct Argument<std::optional<T>> {
    static std::optional<T> From(JSContext* cx, JS::HandleValue value) {
        if (value.isUndefined())
            return std::nullopt;
        return Argument<T>::From(cx, value);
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
void ReportNativeException(JSContext* cx, const char* name, const char* what);

// The call itself, after the argument count was checked.
template <auto Fn, Frame Rule, class... A, size_t... I>
bool Run(NativeCall& call, std::tuple<A...>*, std::index_sequence<I...>) {
    using Result = typename Signature<decltype(Fn)>::Result;
    // Braces convert the arguments in order, first to last.
    // (get: an optional argument may be past the end, and reads undefined.)
    std::tuple<A...> values{Argument<A>::From(call.cx, call.args.get(I))...};
    if constexpr (Rule == Frame::Draws) {
        static_assert(std::is_void_v<Result>, "a native that draws returns nothing");
        if (!call.Host().DrawEnabled())
            return true;
    }
    if constexpr (std::is_void_v<Result>) {
        Fn(call, std::get<I>(values)...);
        return true;
    } else {
        return SetResult(call.cx, call.args, Fn(call, std::get<I>(values)...));
    }
}

template <auto Fn, Frame Rule, bool IsMethod>
bool Call(JSContext* cx, unsigned argc, JS::Value* vp, const char* name) {
    using Sig = Signature<decltype(Fn)>;
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, Sig::count, name))
        return false;
    NativeCall call(cx, args);
    // The native's work is the engine's, not the script engine's.
    platform::ScriptEngineScope engineCode(false);
    try {
        if (!Run<Fn, Rule>(call, static_cast<typename Sig::Arguments*>(nullptr),
                           std::make_index_sequence<std::tuple_size_v<typename Sig::Arguments>>()))
            return false;
    } catch (const std::bad_alloc&) {
        ReportNativeException(cx, name, "out of memory");
        return false;
    } catch (const std::exception& error) {
        ReportNativeException(cx, name, error.what());
        return false;
    } catch (...) {
        ReportNativeException(cx, name, "unknown error");
        return false;
    }
    // A game script that is ending stops at every native, methods included.
    if (call.Host().EndRequested())
        return false;
    if (call.Decided())
        return call.Outcome();
    if constexpr (IsMethod)
        return true;
    else
        return Finish(cx);
}

template <auto Fn> constexpr unsigned ArgumentCount = Signature<decltype(Fn)>::count;

} // namespace native_binding

// A global function: the table entry for `function` under `name`.
#define TALVEX_NATIVE(name, function, rule)                                                        \
    JS_FN(name, ([](JSContext* cx, unsigned argc, JS::Value* vp) {                                 \
              return ::talvex::script::native_binding::Call<&function, rule, false>(cx, argc, vp,  \
                                                                                    name);         \
          }),                                                                                      \
          ::talvex::script::native_binding::ArgumentCount<&function>, 0)

// A method on a script object: `name` for scripts, `errorName` in messages.
#define TALVEX_METHOD(name, errorName, function, rule)                                             \
    JS_FN(name, ([](JSContext* cx, unsigned argc, JS::Value* vp) {                                 \
              return ::talvex::script::native_binding::Call<&function, rule, true>(cx, argc, vp,   \
                                                                                   errorName);     \
          }),                                                                                      \
          ::talvex::script::native_binding::ArgumentCount<&function>, 0)

} // namespace talvex::script
