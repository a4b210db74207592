#include "script/ScriptRandom.h"

namespace talvex::script {

// SplitMix64: one addition and a mix per number; the top 53 bits of the
// mix make the double.
double ScriptRandom::Next() {
    uint64_t z = (state_ += 0x9E37'79B9'7F4A'7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58'476D'1CE4'E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D0'49BB'1331'11EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

} // namespace talvex::script
