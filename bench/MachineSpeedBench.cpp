// Two fixed workloads that measure the machine, not the engine: a chain of
// dependent integer multiplies (the core's clock) and 16-bit multiply-adds
// over a 128 KB buffer that stays in the second-level cache (the vector
// units and that cache, which the blend kernels use). Neither touches
// anything the engine allocates, so when they move between runs the
// machine moved; the map scene's figures are read against them.
#include "bench/BenchTables.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>

namespace talvex::bench {

#endif

namespace {

constexpr size_t VectorBufferBytes = 128 * 1024;

void BenchScalar(benchmark::State& state) {
    uint64_t x = 1;
    for (auto _ : state) {
        for (int i = 0; i < 1000000; ++i)
            x = x * 6364136223846793005ull + 1442695040888963407ull;
        benchmark::DoNotOptimize(x);
    }
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) uint32_t VectorPass(const uint8_t* buffer, size_t bytes,
                                                    int passes) {
    __m256i acc[8];
    for (int k = 0; k < 8; ++k)
        acc[k] = _mm256_set1_epi16(static_cast<int16_t>(k + 1));
    for (int pass = 0; pass < passes; ++pass)
        for (size_t offset = 0; offset < bytes; offset += 256)
            for (int k = 0; k < 8; ++k) {
                __m256i v =
                    _mm256_load_si256(reinterpret_cast<const __m256i*>(buffer + offset + 32 * k));
                acc[k] = _mm256_add_epi16(_mm256_maddubs_epi16(v, acc[k]),
                                          _mm256_mulhi_epu16(acc[k], v));
            }
    __m256i all = acc[0];
    for (int k = 1; k < 8; ++k)
        all = _mm256_xor_si256(all, acc[k]);
    return static_cast<uint32_t>(_mm256_extract_epi32(all, 0));
}
#endif

uint32_t PortablePass(const uint8_t* buffer, size_t bytes, int passes) {
    uint32_t acc = 1;
    for (int pass = 0; pass < passes; ++pass)
        for (size_t i = 0; i < bytes; ++i)
            acc = acc * 31 + buffer[i];
    return acc;
}

void BenchVector(benchmark::State& state) {
    // 64-byte aligned storage inside a vector.
    std::vector<uint8_t> storage(VectorBufferBytes + 64, 7);
    auto address = reinterpret_cast<uintptr_t>(storage.data());
    const uint8_t* buffer = storage.data() + ((64 - address % 64) % 64);
#if defined(__x86_64__)
    const bool avx2 = __builtin_cpu_supports("avx2");
#else
    const bool avx2 = false;
#endif
    for (auto _ : state) {
#if defined(__x86_64__)
        uint32_t result = avx2 ? VectorPass(buffer, VectorBufferBytes, 16)
                               : PortablePass(buffer, VectorBufferBytes, 1);
#else
        uint32_t result = PortablePass(buffer, VectorBufferBytes, 1);
#endif
        benchmark::DoNotOptimize(result);
    }
}

} // namespace

void RegisterMachineBenchmarks() {
    benchmark::RegisterBenchmark("machine/scalar", BenchScalar)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("machine/vector", BenchVector)->Unit(benchmark::kMicrosecond);
}

} // namespace talvex::bench
