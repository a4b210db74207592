#include "drivers/video/compositor/ScreenMemory.h"

#include <cstdint>
#include <sys/mman.h>

namespace talvex::drivers {

namespace {

constexpr size_t HugePage = size_t{2} << 20;
constexpr size_t CacheLine = 64;

size_t RoundUp(size_t bytes, size_t to) {
    return (bytes + to - 1) / to * to;
}

} // namespace

void* AllocateScreenMemory(size_t bytes) {
    if (bytes < HugePage)
        return ::operator new(bytes, std::align_val_t(CacheLine));
    if (bytes > SIZE_MAX - 2 * HugePage)
        throw std::bad_alloc();
    // Map one huge page more than needed and give back what lies before the
    // first boundary and after the end.
    size_t length = RoundUp(bytes, HugePage);
    size_t mapped = length + HugePage;
    void* memory =
        mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    uintptr_t start = reinterpret_cast<uintptr_t>(memory);
    uintptr_t aligned = RoundUp(start, HugePage);
    if (aligned > start)
        munmap(memory, aligned - start);
    size_t after = start + mapped - (aligned + length);
    if (after > 0)
        munmap(reinterpret_cast<void*>(aligned + length), after);
    // Only a request: without huge pages the screen still works.
    madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void FreeScreenMemory(void* memory, size_t bytes) {
    if (!memory)
        return;
    if (bytes < HugePage) {
        ::operator delete(memory, std::align_val_t(CacheLine));
        return;
    }
    munmap(memory, RoundUp(bytes, HugePage));
}

} // namespace talvex::drivers
