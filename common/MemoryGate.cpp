/*
 * Keeps one gate for the whole process in an atomic pointer, loaded once per query so the null
 * test and the call use the same gate.
 */
#include "common/MemoryGate.h"

#include <atomic>

namespace talvex {

namespace {
std::atomic<MemoryGate*> installed{nullptr};
} // namespace

void InstallMemoryGate(MemoryGate* gate) {
    installed.store(gate);
}

bool AdmitAllocation(size_t bytes) {
    MemoryGate* gate = installed.load();
    return !gate || gate->Admit(bytes);
}

} // namespace talvex
