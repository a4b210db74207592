// The web build's heap count: the native build wraps the C library's
// allocator by its glibc names, which the web's allocator does not have;
// here the allocator's own figure (mallinfo walks the heap, so it costs more
// than the native count's one load). Only the script host asks; a page's
// script engine allocates outside this heap, so no ceiling refuses anything
// here and the scope only keeps its mark.
#include "platform/HeapUse.h"

#include <malloc.h>

namespace talvex::platform {

namespace {

thread_local bool runningScript = false;

} // namespace

size_t HeapBytesInUse() {
    return static_cast<size_t>(mallinfo().uordblks);
}

void SetScriptAllocationCeiling(size_t) {}

ScriptEngineScope::ScriptEngineScope(bool running) : before_(runningScript) {
    runningScript = running;
}

ScriptEngineScope::~ScriptEngineScope() {
    runningScript = before_;
}

} // namespace talvex::platform
