#pragma once
// A plain FLC decoder for the tests, following the player's rules: frames
// 1..N, then the ring frame, then on from the second frame. Only the chunk
// kinds the encoder writes are decoded; anything unexpected fails.
#include <array>
#include <cstdint>
#include <vector>

namespace talvex::test {

struct DecodedFlic {
    int width = 0, height = 0, frames = 0;
    uint32_t speed = 0;
    std::array<uint8_t, 768> palette{};
    std::vector<std::vector<uint8_t>> pictures; // index buffer after each decoded frame
};

// Decodes `count` frames in playing order (so count > frames reaches the
// ring frame).
bool DecodeFlic(const std::vector<uint8_t>& file, int count, DecodedFlic& out);

} // namespace talvex::test
