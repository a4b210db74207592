#include "platform/HeapUse.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <malloc.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALVEX_SANITIZER_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TALVEX_SANITIZER_ALLOCATOR 1
#endif

#ifdef TALVEX_SANITIZER_ALLOCATOR
// The sanitizer runtime's count of the bytes its allocator has handed out.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace talvex::platform {

namespace {

std::atomic<size_t> scriptCeiling{SIZE_MAX};
// Read inside malloc: initial-exec TLS never allocates.
__attribute__((tls_model("initial-exec"))) thread_local bool runningScript = false;

#ifndef TALVEX_SANITIZER_ALLOCATOR
// Signed: a block the count never saw (none should exist) cannot wrap it.
std::atomic<long long> bytesInUse{0};

bool RefuseScriptAllocation(size_t bytes) {
    if (bytes < LargeScriptAllocation || !runningScript)
        return false;
    size_t ceiling = scriptCeiling.load(std::memory_order_relaxed);
    size_t used = HeapBytesInUse();
    return used > ceiling || bytes > ceiling - used;
}

void CountChange(size_t before, size_t after) {
    bytesInUse.fetch_add(static_cast<long long>(after) - static_cast<long long>(before),
                         std::memory_order_relaxed);
}

// A new block of `size` bytes from `allocate`: refused, or counted.
template <class Allocate> void* Counted(size_t size, Allocate allocate) {
    if (RefuseScriptAllocation(size)) {
        errno = ENOMEM;
        return nullptr;
    }
    void* block = allocate();
    if (block)
        CountChange(0, malloc_usable_size(block));
    return block;
}
#endif

} // namespace

size_t HeapBytesInUse() {
#ifdef TALVEX_SANITIZER_ALLOCATOR
    return __sanitizer_get_current_allocated_bytes();
#else
    long long bytes = bytesInUse.load(std::memory_order_relaxed);
    return bytes > 0 ? static_cast<size_t>(bytes) : 0;
#endif
}

void SetScriptAllocationCeiling(size_t heapBytes) {
    scriptCeiling.store(heapBytes, std::memory_order_relaxed);
}

ScriptEngineScope::ScriptEngineScope(bool running) : before_(runningScript) {
    runningScript = running;
}

ScriptEngineScope::~ScriptEngineScope() {
    runningScript = before_;
}

} // namespace talvex::platform

#ifndef TALVEX_SANITIZER_ALLOCATOR
// The C library's allocator, wrapped: these definitions in the program take
// the place of the library's for every caller in the process (the C library
// itself, C++'s operator new, SDL, the script engine), and the library's
// own entry points below do the work. malloc_usable_size stays the
// library's, which knows these blocks.
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void __libc_free(void*);
extern "C" void* __libc_memalign(size_t, size_t);
extern "C" void* __libc_valloc(size_t);
extern "C" void* __libc_pvalloc(size_t);

extern "C" void* malloc(size_t size) {
    return talvex::platform::Counted(size, [&] { return __libc_malloc(size); });
}

extern "C" void* calloc(size_t count, size_t size) {
    size_t total = 0;
    // An overflowing size is the library's to refuse.
    if (__builtin_mul_overflow(count, size, &total))
        total = 0;
    return talvex::platform::Counted(total, [&] { return __libc_calloc(count, size); });
}

extern "C" void* realloc(void* block, size_t size) {
    if (talvex::platform::RefuseScriptAllocation(size)) {
        errno = ENOMEM;
        return nullptr;
    }
    size_t before = block ? malloc_usable_size(block) : 0;
    void* moved = __libc_realloc(block, size);
    if (moved)
        talvex::platform::CountChange(before, malloc_usable_size(moved));
    else if (block && size == 0) // realloc(block, 0) frees the block
        talvex::platform::CountChange(before, 0);
    return moved;
}

extern "C" void* reallocarray(void* block, size_t count, size_t size) {
    size_t total = 0;
    if (__builtin_mul_overflow(count, size, &total)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(block, total);
}

extern "C" void free(void* block) {
    if (block)
        talvex::platform::CountChange(malloc_usable_size(block), 0);
    __libc_free(block);
}

extern "C" void* memalign(size_t alignment, size_t size) {
    return talvex::platform::Counted(size, [&] { return __libc_memalign(alignment, size); });
}

extern "C" void* aligned_alloc(size_t alignment, size_t size) {
    return memalign(alignment, size);
}

extern "C" int posix_memalign(void** result, size_t alignment, size_t size) {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0 || alignment == 0)
        return EINVAL;
    void* block = memalign(alignment, size);
    if (!block)
        return ENOMEM;
    *result = block;
    return 0;
}

extern "C" void* valloc(size_t size) {
    return talvex::platform::Counted(size, [&] { return __libc_valloc(size); });
}

extern "C" void* pvalloc(size_t size) {
    return talvex::platform::Counted(size, [&] { return __libc_pvalloc(size); });
}
#endif
