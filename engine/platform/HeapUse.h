#pragma once
// What the process's allocator has handed out and not yet taken back, kept
// as a running count (malloc, calloc, realloc, the aligned allocations and
// operator new all pass through it), so a memory limit can be checked at
// any moment for the price of one load.
//
// The script engine allocates through the same allocator. While the thread
// runs the script engine itself (not a native it called), one allocation
// of LargeScriptAllocation bytes or more that would take the count past the
// ceiling fails at once, as a full machine would make it fail; the script
// engine then raises its out-of-memory error at that very line.
#include <cstddef>

namespace talvex::platform {

constexpr size_t LargeScriptAllocation = size_t{1} << 20;

// Bytes in use now: the running count, or the sanitizer allocator's own
// figure in builds whose allocator is the sanitizer's.
size_t HeapBytesInUse();

// Large allocations of the script engine fail once the count would pass
// `heapBytes`; SIZE_MAX (the start) lets everything through.
void SetScriptAllocationCeiling(size_t heapBytes);

// Marks this thread as running the script engine (true) or the engine's own
// code (false) for the scope's life, and restores the mark before.
class ScriptEngineScope {
public:
    explicit ScriptEngineScope(bool runningScript);
    ~ScriptEngineScope();
    ScriptEngineScope(const ScriptEngineScope&) = delete;
    ScriptEngineScope& operator=(const ScriptEngineScope&) = delete;

private:
    bool before_;
};

} // namespace talvex::platform
