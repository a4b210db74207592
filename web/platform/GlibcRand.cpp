// The C library's generator as the native engine has it: the map engine's
// random walks draw from rand(), and a game must walk the same way in the
// browser as natively, so the web build replaces the web C library's rand()
// with the native one's. That is an additive feedback generator over 31
// words (x[i] = x[i-3] + x[i-31], the top 31 bits of each sum given out),
// seeded by a Lehmer generator (16807 mod 2^31 - 1) and run 310 steps before
// the first value. rand() and random() share one state there, so they do
// here: a temporary file's name drawn with random() moves rand() on too.
// Defining these names here keeps the web C library's own out of the link.
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int Degree = 31;
constexpr int Separation = 3;

struct AdditiveState {
    int32_t words[Degree];
    int front = Separation; // the index the sum is written to
    int rear = 0;

    explicit AdditiveState(unsigned seed) { Seed(seed); }

    void Seed(unsigned seed) {
        if (seed == 0)
            seed = 1;
        int32_t word = static_cast<int32_t>(seed);
        words[0] = word;
        for (int i = 1; i < Degree; ++i) {
            // 16807 * word mod (2^31 - 1) without overflow (Schrage's
            // method); C's division truncates, which a negative first word
            // (a seed of 2^31 or more) relies on.
            long hi = word / 127773;
            long lo = word % 127773;
            long next = 16807 * lo - 2836 * hi;
            if (next < 0)
                next += 2147483647;
            word = static_cast<int32_t>(next);
            words[i] = word;
        }
        front = Separation;
        rear = 0;
        for (int i = 0; i < 10 * Degree; ++i)
            Next();
    }

    int32_t Next() {
        uint32_t sum = static_cast<uint32_t>(words[front]) + static_cast<uint32_t>(words[rear]);
        words[front] = static_cast<int32_t>(sum);
        front = (front + 1) % Degree;
        rear = (rear + 1) % Degree;
        return static_cast<int32_t>(sum >> 1);
    }
};

// A program that never seeds draws as if seeded with 1.
AdditiveState& State() {
    static AdditiveState state(1);
    return state;
}

} // namespace

extern "C" {

int rand(void) {
    return State().Next();
}

void srand(unsigned seed) {
    State().Seed(seed);
}

long random(void) {
    return State().Next();
}

void srandom(unsigned seed) {
    State().Seed(seed);
}

} // extern "C"
