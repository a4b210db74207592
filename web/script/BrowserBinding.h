#pragma once
// The table entries of NativeBinding.h in the browser host: the name, a
// function that checks the argument count and hands the call to Invoke,
// and the count the script sees as the function's length. (Included by
// NativeBinding.h when TALVEX_SCRIPT_BROWSER is defined.)

namespace talvex::script {

namespace native_binding {

template <auto Fn, Frame Rule, bool IsMethod> bool Call(NativeCall& call, const char* name) {
    if (!RequireArguments(call, Signature<decltype(Fn)>::count, name))
        return false;
    return Invoke<Fn, Rule, IsMethod>(call, name);
}

} // namespace native_binding

} // namespace talvex::script

#define TALVEX_NATIVE(name, function, rule)                                                        \
    ::talvex::script::NativeSpec {                                                                 \
        name,                                                                                      \
            [](::talvex::script::NativeCall& call) {                                               \
                return ::talvex::script::native_binding::Call<&function, rule, false>(call, name); \
            },                                                                                     \
            ::talvex::script::native_binding::ArgumentCount<&function>                             \
    }

#define TALVEX_METHOD(name, errorName, function, rule)                                             \
    ::talvex::script::NativeSpec {                                                                 \
        name,                                                                                      \
            [](::talvex::script::NativeCall& call) {                                               \
                return ::talvex::script::native_binding::Call<&function, rule, true>(call,         \
                                                                                     errorName);   \
            },                                                                                     \
            ::talvex::script::native_binding::ArgumentCount<&function>                             \
    }
