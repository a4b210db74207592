#pragma once
// Allocations that a running game causes in the engine's own objects
// (pictures, driver images, sounds) ask the gate first, so one memory limit
// covers them: a refused allocation fails the way running out of memory
// fails at that place (an empty picture, an image that is not made, a
// sound that does not load). Without a gate (the tools, the engine between
// games) everything is admitted.
#include <cstddef>

namespace talvex {

class MemoryGate {
public:
    virtual ~MemoryGate() = default;
    // Whether `bytes` more may be allocated now.
    virtual bool Admit(size_t bytes) = 0;
};

// The gate in force from now on; nullptr removes it. The installer keeps
// the gate alive while it is installed.
void InstallMemoryGate(MemoryGate* gate);
bool AdmitAllocation(size_t bytes);

} // namespace talvex
