#pragma once
// What the browser host's C++ files share of the JavaScript runtime.
#include <string>

namespace talvex::script {

class BrowserHost;
class ScriptHost;
struct NativeSpec;

// The number by which the runtime's functions call a native table's entry.
int NativeNumber(const NativeSpec* native);
// The browser host `host` is, while it has an environment; else null.
BrowserHost* FindBrowserHost(const ScriptHost& host);

// The text the runtime's last call left in its `out` slot, `length` UTF-16
// units long.
std::u16string TakeRuntimeText(int length);
// UTF-16 to UTF-8, a lone surrogate as U+FFFD.
std::string Utf16ToUtf8(const std::u16string& text);

} // namespace talvex::script
