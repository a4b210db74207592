#include "script/NativeBinding.h"

namespace talvex::script {

namespace native_binding {

void ReportNativeException(JSContext* cx, const char* name, const char* what) {
    HostOf(cx).ReportError(std::string(name) + ": " + what);
}

} // namespace native_binding

} // namespace talvex::script
