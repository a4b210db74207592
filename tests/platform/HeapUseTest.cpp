#include "platform/HeapUse.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <malloc.h>
#include <string>
#include <vector>

using namespace talvex::platform;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool OwnCount = false; // the sanitizer's allocator counts
#else
constexpr bool OwnCount = true;
#endif

constexpr size_t Block = 8u << 20;

// Keeps the compiler from taking an allocation whose block is never used
// out of the program.
void* Kept(void* block) {
    asm volatile("" : : "r"(block) : "memory");
    return block;
}

long long Delta(size_t before) {
    return static_cast<long long>(HeapBytesInUse()) - static_cast<long long>(before);
}

} // namespace

// Every way in is counted and every way out takes it back: a function left
// unwrapped would make the count drift, and with it the games' limit.
TEST(HeapUse, CountFollowsEveryAllocationFunction) {
    struct Way {
        const char* name;
        std::function<void*()> allocate;
        std::function<void(void*)> release;
    };
    const auto release = [](void* block) { std::free(block); };
    const std::vector<Way> ways = {
        {"malloc", [] { return std::malloc(Block); }, release},
        {"calloc", [] { return std::calloc(Block / 16, 16); }, release},
        {"realloc grown", [] { return std::realloc(std::malloc(1024), Block); }, release},
        {"realloc shrunk", [] { return std::realloc(std::malloc(Block * 2), Block); }, release},
        {"reallocarray", [] { return reallocarray(nullptr, Block / 8, 8); }, release},
        {"posix_memalign",
         [] {
             void* block = nullptr;
             return posix_memalign(&block, 64, Block) == 0 ? block : nullptr;
         },
         release},
        {"aligned_alloc", [] { return aligned_alloc(4096, Block); }, release},
        {"memalign", [] { return memalign(256, Block); }, release},
        {"valloc", [] { return valloc(Block); }, release},
        {"new[]", [] { return static_cast<void*>(new char[Block]); },
         [](void* block) { delete[] static_cast<char*>(block); }},
        {"strdup", [] { return static_cast<void*>(strdup(std::string(Block, 'x').c_str())); },
         release},
    };
    for (const Way& way : ways) {
        const size_t before = HeapBytesInUse();
        void* block = Kept(way.allocate());
        ASSERT_NE(block, nullptr) << way.name;
        EXPECT_GE(Delta(before), static_cast<long long>(Block)) << way.name;
        way.release(block);
        EXPECT_LT(std::llabs(Delta(before)), 1 << 20) << way.name;
    }
    // realloc to 0 frees.
    const size_t before = HeapBytesInUse();
    void* block = Kept(std::malloc(Block));
    EXPECT_EQ(Kept(std::realloc(block, 0)), nullptr);
    EXPECT_LT(std::llabs(Delta(before)), 1 << 20);
}

// The count agrees with the C library's own (slow) figure, within the
// allocator's bookkeeping and its cache of just-freed blocks.
TEST(HeapUse, CountAgreesWithTheCLibrary) {
    if (!OwnCount)
        GTEST_SKIP() << "the sanitizer's allocator keeps its own count";
    std::vector<std::string> texts;
    for (int i = 0; i < 20000; ++i)
        texts.push_back(std::string(static_cast<size_t>(100 + i % 900), 'x'));
    struct mallinfo2 info = mallinfo2();
    const long long library = static_cast<long long>(info.uordblks + info.hblkhd);
    EXPECT_LT(std::llabs(library - static_cast<long long>(HeapBytesInUse())), 4 << 20)
        << "library " << library << ", count " << HeapBytesInUse();
}

// Only the script engine's own large allocations are refused past the
// ceiling; the engine's code and small allocations go on.
TEST(HeapUse, LargeScriptAllocationsFailPastTheCeiling) {
    if (!OwnCount)
        GTEST_SKIP() << "the sanitizer's allocator cannot refuse";
    SetScriptAllocationCeiling(HeapBytesInUse() + (LargeScriptAllocation * 3));
    {
        ScriptEngineScope script(true);
        void* fits = Kept(std::malloc(LargeScriptAllocation * 2));
        EXPECT_NE(fits, nullptr);
        EXPECT_EQ(Kept(std::malloc(LargeScriptAllocation * 2)), nullptr);
        EXPECT_EQ(Kept(std::calloc(LargeScriptAllocation, 2)), nullptr);
        void* small = Kept(std::malloc(1000));
        EXPECT_NE(small, nullptr);
        {
            ScriptEngineScope native(false);
            void* engines = Kept(std::malloc(LargeScriptAllocation * 2));
            EXPECT_NE(engines, nullptr);
            std::free(engines);
        }
        EXPECT_EQ(Kept(std::realloc(small, LargeScriptAllocation * 2)), nullptr);
        std::free(small);
        std::free(fits);
    }
    void* after = Kept(std::malloc(LargeScriptAllocation * 4));
    EXPECT_NE(after, nullptr);
    std::free(after);
    SetScriptAllocationCeiling(SIZE_MAX);
}
