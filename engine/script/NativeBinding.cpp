/*
 * Rounds script numbers to 32-bit integers and words the error for an exception that Invoke
 * caught.
 */
#include "script/NativeBinding.h"

#include <cmath>
#include <cstdint>

namespace talvex::script {

int RoundToArgInt(double number) {
    if (std::isnan(number))
        return 0;
    double rounded = std::floor(number + 0.5);
    // For example, 2147483647.5 rounds to 2147483648 and gives 0.
    if (rounded < INT32_MIN || rounded > INT32_MAX)
        return 0;
    return static_cast<int>(rounded);
}

namespace native_binding {

void ReportNativeException(NativeCall& call, const char* name, const char* what) {
    call.Host().ReportError(std::string(name) + ": " + what);
}

} // namespace native_binding

} // namespace talvex::script
