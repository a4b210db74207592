#pragma once
// The generator that stands for Math.random under the virtual clock, in
// every script host, so that a run is the same whichever host runs it.
// Each game starts it from the same seed (InitScripting).
#include <cstdint>

namespace talvex::script {

class ScriptRandom {
public:
    explicit ScriptRandom(uint64_t seed = DefaultSeed) : state_(seed) {}
    // The next number in [0, 1), with 53 random bits.
    double Next();

    static constexpr uint64_t DefaultSeed = 0x5441'4C56'4558'0001ull;

private:
    uint64_t state_;
};

// The running game's generator; the script runtime owns it.
ScriptRandom& GameRandom();

} // namespace talvex::script
