#pragma once
// The table entries of NativeBinding.h on SpiderMonkey: each is a JSNative
// that checks the argument count and hands the call to Invoke, so the
// script engine calls the native's own template instance directly.
// (Included by NativeBinding.h.)

namespace talvex::script {

namespace native_binding {

template <auto Fn, Frame Rule, bool IsMethod>
bool Call(JSContext* cx, unsigned argc, JS::Value* vp, const char* name) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, Signature<decltype(Fn)>::count, name))
        return false;
    NativeCall call(cx, args);
    return Invoke<Fn, Rule, IsMethod>(call, name);
}

} // namespace native_binding

} // namespace talvex::script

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
