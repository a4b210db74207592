// WebAssembly SIMD kernels, four pixels at a time, for the web build (built
// with -msimd128 there; natively this file is empty). They give the bytes of
// the portable kernels: a transparent source pixel leaves the screen pixel as
// it is, every other blended pixel gets alpha 255.
#include "drivers/video/compositor/PixelKernels.h"

#if defined(__wasm_simd128__)

#include <cstring>
#include <wasm_simd128.h>

namespace talvex::drivers {

namespace {

inline v128_t Load4(const RGBA* p) {
    return wasm_v128_load(p);
}
inline void Store4(RGBA* p, v128_t v) {
    wasm_v128_store(p, v);
}

inline v128_t AlphaBits() {
    return wasm_i32x4_splat(static_cast<int32_t>(0xFF000000u));
}

// t / 255 for 0 <= t <= 65152 (every t the blend makes), given u = t + 1:
// (u + (u >> 8)) >> 8, which equals (t + 1 + (t >> 8)) >> 8 for every such
// t. The callers fold the + 1 into their constant terms (127 + 1), so the
// division takes three operations.
inline v128_t DividePlusOne255(v128_t u) {
    return wasm_u16x8_shr(wasm_i16x8_add(u, wasm_u16x8_shr(u, 8)), 8);
}

// (s·a + d·(255 − a) + 127) / 255 for the channels of two pixels widened to
// 16 bits, `a` their alpha in every lane of the pixel.
inline v128_t Mix8(v128_t s, v128_t d, v128_t a) {
    v128_t t = wasm_i16x8_add(wasm_i16x8_mul(s, a),
                              wasm_i16x8_mul(d, wasm_i16x8_sub(wasm_i16x8_splat(255), a)));
    return DividePlusOne255(wasm_i16x8_add(t, wasm_i16x8_splat(127 + 1)));
}

// Four pixels blended, alpha 255; transparent source pixels keep the screen's.
inline v128_t Blend4(v128_t s, v128_t d) {
    const v128_t zero = wasm_i32x4_splat(0);
    v128_t alphaLow =
        wasm_i8x16_shuffle(s, zero, 3, 16, 3, 16, 3, 16, 3, 16, 7, 16, 7, 16, 7, 16, 7, 16);
    v128_t alphaHigh =
        wasm_i8x16_shuffle(s, zero, 11, 16, 11, 16, 11, 16, 11, 16, 15, 16, 15, 16, 15, 16, 15, 16);
    v128_t low = Mix8(wasm_u16x8_extend_low_u8x16(s), wasm_u16x8_extend_low_u8x16(d), alphaLow);
    v128_t high = Mix8(wasm_u16x8_extend_high_u8x16(s), wasm_u16x8_extend_high_u8x16(d), alphaHigh);
    v128_t mixed = wasm_v128_or(wasm_u8x16_narrow_i16x8(low, high), AlphaBits());
    v128_t transparent = wasm_i32x4_eq(wasm_v128_and(s, AlphaBits()), zero);
    return wasm_v128_bitselect(d, mixed, transparent);
}

uint8_t Mix(uint8_t target, uint8_t source, uint8_t alpha) {
    return static_cast<uint8_t>((source * alpha + target * (255 - alpha) + 127) / 255);
}

// Four pixels a step rather than a call of memcpy, which the web build's C
// library makes a loop of words for the short rows of tiles and their cut
// edges; rows of a fixed width (EachRow) unroll.
void CopyRow(RGBA* target, const RGBA* source, int count) {
    int i = 0;
    for (; i + 4 <= count; i += 4)
        Store4(target + i, Load4(source + i));
    for (; i < count; ++i)
        target[i] = source[i];
}

void CopyOpaqueRow(RGBA* target, const RGBA* source, int count) {
    int i = 0;
    for (; i + 4 <= count; i += 4)
        Store4(target + i, wasm_v128_or(Load4(source + i), AlphaBits()));
    for (; i < count; ++i)
        target[i] = RGBA{source[i].red, source[i].green, source[i].blue, 255};
}

void BlendRow(RGBA* target, const RGBA* source, int count) {
    int i = 0;
    for (; i + 4 <= count; i += 4)
        Store4(target + i, Blend4(Load4(source + i), Load4(target + i)));
    if (i < count) {
        // One to three pixels through the four-pixel blend, via a small buffer.
        const size_t bytes = static_cast<size_t>(count - i) * sizeof(RGBA);
        RGBA s[4] = {}, d[4] = {};
        std::memcpy(static_cast<void*>(s), source + i, bytes);
        std::memcpy(static_cast<void*>(d), target + i, bytes);
        Store4(d, Blend4(Load4(s), Load4(d)));
        std::memcpy(static_cast<void*>(target + i), d, bytes);
    }
}

void BlendPartialRow(RGBA* target, const RGBA* source, int count) {
    BlendRow(target, source, count);
}

void CopyChunk(RGBA* target, const RGBA* source) {
    std::memcpy(target, source, ChunkPixels * sizeof(RGBA));
}

// Every pixel is opaque or transparent.
void SelectChunk(RGBA* target, const RGBA* source) {
    const v128_t zero = wasm_i32x4_splat(0);
    for (int i = 0; i < ChunkPixels; i += 4) {
        v128_t s = Load4(source + i);
        v128_t transparent = wasm_i32x4_eq(wasm_v128_and(s, AlphaBits()), zero);
        Store4(target + i, wasm_v128_bitselect(Load4(target + i), s, transparent));
    }
}

void BlendChunk(RGBA* target, const RGBA* source) {
    BlendRow(target, source, ChunkPixels);
}

// The blend of a prepared chunk (PrepareBlend): t = d·(255 − a) + s·a + 127
// per channel, the second term (with the division's + 1) and the weight
// read from the image's prepared words, then t / 255. The alpha channel has weight 0 and term
// 255·255 + 127, which gives 255; t stays below 65153. Two multiplies and
// two adds per four pixels instead of the shuffles and the weights' sums of
// Blend4.
void BlendPreparedChunk(RGBA* target, const uint16_t* prepared) {
    for (int quad = 0; quad < 2; ++quad) {
        const uint16_t* words = prepared + quad * 32;
        v128_t d = Load4(target + quad * 4);
        v128_t low = wasm_i16x8_add(
            wasm_i16x8_mul(wasm_u16x8_extend_low_u8x16(d), wasm_v128_load(words + 8)),
            wasm_v128_load(words));
        v128_t high = wasm_i16x8_add(
            wasm_i16x8_mul(wasm_u16x8_extend_high_u8x16(d), wasm_v128_load(words + 24)),
            wasm_v128_load(words + 16));
        Store4(target + quad * 4,
               wasm_u8x16_narrow_i16x8(DividePlusOne255(low), DividePlusOne255(high)));
    }
}

// For each pair of pixels in order (0, 1), (2, 3), (4, 5), (6, 7): eight
// words of terms s·a + 127, then eight of weights 255 − a, the channels in
// the order the widening of a pixel pair gives.
void PrepareBlend(const RGBA* pixels, uint16_t* prepared) {
    for (int pixel = 0; pixel < 8; ++pixel) {
        RGBA s = pixels[pixel];
        uint16_t* term = prepared + (pixel / 2) * 16 + (pixel % 2) * 4;
        uint16_t* weight = term + 8;
        const uint8_t channels[3] = {s.red, s.green, s.blue};
        for (int c = 0; c < 3; ++c) {
            term[c] = static_cast<uint16_t>(channels[c] * s.alpha + 127 + 1);
            weight[c] = static_cast<uint16_t>(255 - s.alpha);
        }
        term[3] = 255 * 255 + 127 + 1;
        weight[3] = 0;
    }
}

constexpr bool UsesPrepared = true;
constexpr void (*PrepareBlendEntry)(const RGBA*, uint16_t*) = PrepareBlend;

void MaskRow(RGBA* pixels, size_t count, RGBA color) {
    const v128_t s = wasm_i16x8_make(color.red, color.green, color.blue, 0, color.red, color.green,
                                     color.blue, 0);
    const v128_t a = wasm_i16x8_splat(color.alpha);
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        v128_t d = Load4(pixels + i);
        v128_t low = Mix8(s, wasm_u16x8_extend_low_u8x16(d), a);
        v128_t high = Mix8(s, wasm_u16x8_extend_high_u8x16(d), a);
        Store4(pixels + i, wasm_v128_or(wasm_u8x16_narrow_i16x8(low, high), AlphaBits()));
    }
    for (; i < count; ++i) {
        RGBA& p = pixels[i];
        p = RGBA{Mix(p.red, color.red, color.alpha), Mix(p.green, color.green, color.alpha),
                 Mix(p.blue, color.blue, color.alpha), 255};
    }
}

#include "drivers/video/compositor/PixelLoops.inc"

} // namespace

const PixelKernels& Simd128PixelKernels() {
    return LoopKernels;
}

} // namespace talvex::drivers

#endif
