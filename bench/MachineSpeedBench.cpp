// Two fixed workloads that measure the machine, not the engine: a chain of
// dependent integer multiplies (the core's clock) and 16-bit multiply-adds
// over a 128 KB buffer that stays in the second-level cache (the vector
// units and that cache, which the blend kernels use). Neither touches
// anything the engine allocates, so when they move between runs the
// machine moved; the map scene's figures are read against them.
#include "bench/BenchTables.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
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

// The vector workload's buffer, 64-byte aligned inside a vector.
class VectorWorkload {
public:
    VectorWorkload() : storage_(VectorBufferBytes + 64, 7) {
        auto address = reinterpret_cast<uintptr_t>(storage_.data());
        buffer_ = storage_.data() + ((64 - address % 64) % 64);
    }
    uint32_t Run() const {
#if defined(__x86_64__)
        if (__builtin_cpu_supports("avx2"))
            return VectorPass(buffer_, VectorBufferBytes, 16);
#endif
        return PortablePass(buffer_, VectorBufferBytes, 1);
    }

private:
    std::vector<uint8_t> storage_;
    const uint8_t* buffer_ = nullptr;
};

void BenchVector(benchmark::State& state) {
    VectorWorkload workload;
    for (auto _ : state)
        benchmark::DoNotOptimize(workload.Run());
}

} // namespace

double VectorWorkloadMicroseconds() {
    VectorWorkload workload;
    std::vector<double> times;
    for (int i = 0; i < 101; ++i) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(workload.Run());
        times.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::nth_element(times.begin(), times.begin() + 50, times.end());
    return times[50];
}

void RegisterMachineBenchmarks() {
    benchmark::RegisterBenchmark("machine/scalar", BenchScalar)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("machine/vector", BenchVector)->Unit(benchmark::kMicrosecond);
}

} // namespace talvex::bench
