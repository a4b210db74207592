#pragma once
// Memory for the screen. Every screen starts on a cache-line boundary, so
// tile rows do not straddle lines more than their position makes them.
// Screens of at least a huge page start on a huge-page boundary and ask the
// kernel for huge pages: the pixels then lie in a few physically contiguous
// 2 MiB pages instead of thousands of 4 KiB pages scattered anew at every
// start, which spread them differently over the cache sets and the TLB and
// made the frame time change from one start to the next.
#include <cstddef>
#include <new>

namespace talvex::drivers {

// Throws std::bad_alloc when there is no memory.
void* AllocateScreenMemory(size_t bytes);
void FreeScreenMemory(void* memory, size_t bytes);

template <typename T> struct ScreenAllocator {
    using value_type = T;
    ScreenAllocator() = default;
    template <typename U> ScreenAllocator(const ScreenAllocator<U>&) {}
    T* allocate(size_t count) {
        if (count > static_cast<size_t>(-1) / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(AllocateScreenMemory(count * sizeof(T)));
    }
    void deallocate(T* pointer, size_t count) { FreeScreenMemory(pointer, count * sizeof(T)); }
    template <typename U> bool operator==(const ScreenAllocator<U>&) const { return true; }
    template <typename U> bool operator!=(const ScreenAllocator<U>&) const { return false; }
};

} // namespace talvex::drivers
