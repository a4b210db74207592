#include "common/GlibcRandom.h"

namespace talvex {

void GlibcRandom::Seed(unsigned seed) {
    if (seed == 0)
        seed = 1;
    int32_t word = static_cast<int32_t>(seed);
    words_[0] = word;
    for (int i = 1; i < Degree; ++i) {
        // 16807 * word mod (2^31 - 1) without overflow (Schrage's method);
        // C's division truncates, which a negative first word (a seed of
        // 2^31 or more) relies on.
        long hi = word / 127773;
        long lo = word % 127773;
        long next = 16807 * lo - 2836 * hi;
        if (next < 0)
            next += 2147483647;
        word = static_cast<int32_t>(next);
        words_[i] = word;
    }
    front_ = Separation;
    rear_ = 0;
    for (int i = 0; i < 10 * Degree; ++i)
        Next();
}

int32_t GlibcRandom::Next() {
    uint32_t sum = static_cast<uint32_t>(words_[front_]) + static_cast<uint32_t>(words_[rear_]);
    words_[front_] = static_cast<int32_t>(sum);
    front_ = (front_ + 1) % Degree;
    rear_ = (rear_ + 1) % Degree;
    return static_cast<int32_t>(sum >> 1);
}

} // namespace talvex
