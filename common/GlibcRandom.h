#pragma once
// glibc's rand() generator as a value of its own: an additive feedback
// generator over 31 words (x[i] = x[i-3] + x[i-31], the top 31 bits of each
// sum given out), seeded by a Lehmer generator (16807 mod 2^31 - 1) and run
// 310 steps before the first value. A seed gives the numbers glibc's rand()
// gives after srand() with it, on every machine and C library.
#include <cstdint>

namespace talvex {

class GlibcRandom {
public:
    // Unseeded, glibc's generator draws as if seeded with 1.
    explicit GlibcRandom(unsigned seed = 1) { Seed(seed); }

    void Seed(unsigned seed);
    // 0 to 2^31 - 1, as rand().
    int32_t Next();

private:
    static constexpr int Degree = 31;
    static constexpr int Separation = 3;
    int32_t words_[Degree];
    int front_ = Separation; // the word the next sum is written to
    int rear_ = 0;
};

} // namespace talvex
