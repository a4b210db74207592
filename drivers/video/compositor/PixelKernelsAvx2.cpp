// AVX2 kernels, eight pixels at a time. This file alone is built with
// -mavx2 and only runs after the CPU check (PixelKernelsPortable.cpp), so it must not define inline
// or template code other files could share (hence no standard containers).
#include "drivers/video/compositor/PixelKernels.h"

#include <cstring>
#include <immintrin.h>

namespace talvex::drivers {

namespace {

// Vector constants as plain arrays: nothing in this file runs at load time.
#define REPEAT8(v) v, v, v, v, v, v, v, v
alignas(32) const uint8_t Bytes80[32] = {REPEAT8(0x80), REPEAT8(0x80), REPEAT8(0x80),
                                         REPEAT8(0x80)};
alignas(32) const uint16_t WordsFF00[16] = {REPEAT8(0xFF00), REPEAT8(0xFF00)};
alignas(32) const uint16_t Words7FFF[16] = {REPEAT8(0x7FFF), REPEAT8(0x7FFF)};
alignas(32) const uint16_t Words8081[16] = {REPEAT8(0x8081), REPEAT8(0x8081)};
alignas(32) const uint32_t AlphaWords[8] = {REPEAT8(0xFF000000u)};
// The alpha byte of pixels 0, 1 (low) and 2, 3 (high) of each 128-bit lane,
// twice in each 16-bit channel.
alignas(32) const uint8_t SpreadLow[32] = {REPEAT8(3), REPEAT8(7), REPEAT8(3), REPEAT8(7)};
alignas(32) const uint8_t SpreadHigh[32] = {REPEAT8(11), REPEAT8(15), REPEAT8(11), REPEAT8(15)};
#undef REPEAT8

inline __m256i Constant(const void* data) {
    return _mm256_load_si256(static_cast<const __m256i*>(data));
}
inline __m128i Constant128(const void* data) {
    return _mm_load_si128(static_cast<const __m128i*>(data));
}

// t / 255 == (t · 0x8081) >> 23 for every 16-bit t.
inline __m256i Divide255(__m256i t) {
    return _mm256_srli_epi16(_mm256_mulhi_epu16(t, Constant(Words8081)), 7);
}

inline __m128i Divide255(__m128i t) {
    return _mm_srli_epi16(_mm_mulhi_epu16(t, Constant128(Words8081)), 7);
}

// A function, not a constant: nothing in this file may run before the CPU check.
inline __m256i AlphaBits() {
    return Constant(AlphaWords);
}

// (s·a + d·(255 − a) + 127) / 255 per channel with one multiply-add per
// 16-bit lane: the weights (a, 255 − a) are unsigned bytes, the channels
// signed bytes s − 128 and d − 128, so the sum is t − 128·255, within
// −32640..32385 (no saturation); adding 32767 gives t + 127 exactly.
inline __m256i Blend8(__m256i s, __m256i d) {
    const __m256i sign = Constant(Bytes80);
    const __m256i flip = Constant(WordsFF00);
    __m256i signedS = _mm256_xor_si256(s, sign);
    __m256i signedD = _mm256_xor_si256(d, sign);
    __m256i weightsLow = _mm256_xor_si256(_mm256_shuffle_epi8(s, Constant(SpreadLow)), flip);
    __m256i weightsHigh = _mm256_xor_si256(_mm256_shuffle_epi8(s, Constant(SpreadHigh)), flip);
    __m256i low =
        _mm256_add_epi16(_mm256_maddubs_epi16(weightsLow, _mm256_unpacklo_epi8(signedS, signedD)),
                         Constant(Words7FFF));
    __m256i high =
        _mm256_add_epi16(_mm256_maddubs_epi16(weightsHigh, _mm256_unpackhi_epi8(signedS, signedD)),
                         Constant(Words7FFF));
    return _mm256_or_si256(_mm256_packus_epi16(Divide255(low), Divide255(high)), AlphaBits());
}

inline __m128i Blend4(__m128i s, __m128i d) {
    const __m128i sign = Constant128(Bytes80);
    const __m128i flip = Constant128(WordsFF00);
    __m128i signedS = _mm_xor_si128(s, sign);
    __m128i signedD = _mm_xor_si128(d, sign);
    __m128i weightsLow = _mm_xor_si128(_mm_shuffle_epi8(s, Constant128(SpreadLow)), flip);
    __m128i weightsHigh = _mm_xor_si128(_mm_shuffle_epi8(s, Constant128(SpreadHigh)), flip);
    __m128i low = _mm_add_epi16(_mm_maddubs_epi16(weightsLow, _mm_unpacklo_epi8(signedS, signedD)),
                                Constant128(Words7FFF));
    __m128i high =
        _mm_add_epi16(_mm_maddubs_epi16(weightsHigh, _mm_unpackhi_epi8(signedS, signedD)),
                      Constant128(Words7FFF));
    return _mm_or_si128(_mm_packus_epi16(Divide255(low), Divide255(high)), Constant128(AlphaWords));
}

inline __m256i Load8(const RGBA* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
inline void Store8(RGBA* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}
inline __m128i Load4(const RGBA* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store4(RGBA* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
inline uint32_t Load1(const RGBA* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void Store1(RGBA* p, uint32_t v) {
    std::memcpy(static_cast<void*>(p), &v, 4);
}

uint8_t Mix(uint8_t target, uint8_t source, uint8_t alpha) {
    return static_cast<uint8_t>((source * alpha + target * (255 - alpha) + 127) / 255);
}

// The row primitives are inlined into the loops of PixelLoops.inc: a call
// per 16-pixel tile row costs more than the copy.
#define ROW_INLINE inline __attribute__((always_inline))

// One to three pixels through the four-pixel blend, the lanes past them
// neither read nor written (masked loads and stores do not touch them).
ROW_INLINE void BlendTail(RGBA* target, const RGBA* source, int count) {
    const __m128i mask = _mm_cmpgt_epi32(_mm_set1_epi32(count), _mm_setr_epi32(0, 1, 2, 3));
    int* to = reinterpret_cast<int*>(target);
    const int* from = reinterpret_cast<const int*>(source);
    _mm_maskstore_epi32(to, mask,
                        Blend4(_mm_maskload_epi32(from, mask), _mm_maskload_epi32(to, mask)));
}

// Source and target never overlap (an image onto the screen), so the last
// step may store again over pixels already copied instead of branching into
// smaller tails.
ROW_INLINE void CopyRow(RGBA* target, const RGBA* source, int count) {
    if (count >= 8) {
        int i = 0;
        for (; i + 16 <= count; i += 16) {
            __m256i a = Load8(source + i);
            __m256i b = Load8(source + i + 8);
            Store8(target + i, a);
            Store8(target + i + 8, b);
        }
        if (i + 8 <= count) {
            Store8(target + i, Load8(source + i));
            i += 8;
        }
        if (i < count)
            Store8(target + count - 8, Load8(source + count - 8));
    } else if (count >= 4) {
        __m128i a = Load4(source);
        __m128i b = Load4(source + count - 4);
        Store4(target, a);
        Store4(target + count - 4, b);
    } else {
        for (int i = 0; i < count; ++i)
            Store1(target + i, Load1(source + i));
    }
}

ROW_INLINE void CopyChunk(RGBA* target, const RGBA* source) {
    Store8(target, Load8(source));
}

// Every pixel is opaque or transparent: the sign bit of each pixel (the top
// bit of its alpha) picks source or screen.
ROW_INLINE void SelectChunk(RGBA* target, const RGBA* source) {
    __m256 s = _mm256_castsi256_ps(Load8(source));
    __m256 d = _mm256_castsi256_ps(Load8(target));
    Store8(target, _mm256_castps_si256(_mm256_blendv_ps(d, s, s)));
}

ROW_INLINE void BlendChunk(RGBA* target, const RGBA* source) {
    Store8(target, Blend8(Load8(source), Load8(target)));
}

ROW_INLINE void CopyOpaqueRow(RGBA* target, const RGBA* source, int count) {
    int i = 0;
    for (; i + 8 <= count; i += 8)
        Store8(target + i, _mm256_or_si256(Load8(source + i), AlphaBits()));
    for (; i < count; ++i)
        Store1(target + i, Load1(source + i) | 0xFF000000u);
}

ROW_INLINE void BlendRow(RGBA* target, const RGBA* source, int count) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i s = Load8(source + i);
        if (_mm256_testc_si256(s, AlphaBits())) {
            Store8(target + i, s);
        } else if (!_mm256_testz_si256(s, AlphaBits())) {
            Store8(target + i, Blend8(s, Load8(target + i)));
        }
    }
    if (i + 4 <= count) {
        Store4(target + i, Blend4(Load4(source + i), Load4(target + i)));
        i += 4;
    }
    if (i < count)
        BlendTail(target + i, source + i, count - i);
}

// A run of partly transparent pixels: no opaque or transparent shortcuts.
ROW_INLINE void BlendPartialRow(RGBA* target, const RGBA* source, int count) {
    int i = 0;
    for (; i + 8 <= count; i += 8)
        Store8(target + i, Blend8(Load8(source + i), Load8(target + i)));
    if (i + 4 <= count) {
        Store4(target + i, Blend4(Load4(source + i), Load4(target + i)));
        i += 4;
    }
    if (i < count)
        BlendTail(target + i, source + i, count - i);
}

// The blend of a prepared chunk (PrepareBlend): t = d·(255 − a) + s·a + 127
// per channel, the second term and the weight read from the image's
// prepared words, then t / 255. The alpha channel has weight 0 and term
// 255·255 + 127, which gives 255. t stays below 65153, so 16-bit lanes hold it.
ROW_INLINE void BlendPreparedChunk(RGBA* target, const uint16_t* prepared) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i* words = reinterpret_cast<const __m256i*>(prepared);
    __m256i d = Load8(target);
    __m256i low = _mm256_add_epi16(
        _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_loadu_si256(words + 2)),
        _mm256_loadu_si256(words));
    __m256i high = _mm256_add_epi16(
        _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_loadu_si256(words + 3)),
        _mm256_loadu_si256(words + 1));
    Store8(target, _mm256_packus_epi16(Divide255(low), Divide255(high)));
}

// Words 0..15 and 32..47 belong to the channels the low unpack of eight
// pixels gives (pixels 0, 1 in the first 128-bit lane, 4, 5 in the
// second), words 16..31 and 48..63 to the high unpack (2, 3 and 6, 7):
// first the terms s·a + 127, then the weights 255 − a.
void PrepareBlend(const RGBA* pixels, uint16_t* prepared) {
    const int order[8] = {0, 1, 4, 5, 2, 3, 6, 7};
    for (int slot = 0; slot < 8; ++slot) {
        RGBA s = pixels[order[slot]];
        uint16_t* term = prepared + slot * 4;
        uint16_t* weight = prepared + 32 + slot * 4;
        const uint8_t channels[3] = {s.red, s.green, s.blue};
        for (int c = 0; c < 3; ++c) {
            term[c] = static_cast<uint16_t>(channels[c] * s.alpha + 127);
            weight[c] = static_cast<uint16_t>(255 - s.alpha);
        }
        term[3] = 255 * 255 + 127;
        weight[3] = 0;
    }
}

constexpr bool UsesPrepared = true;
constexpr void (*PrepareBlendEntry)(const RGBA*, uint16_t*) = PrepareBlend;

void MaskRow(RGBA* pixels, size_t count, RGBA color) {
    const __m256i zero = _mm256_setzero_si256();
    const int a = color.alpha;
    // c·a + 127 per channel, and the weight of the screen, 255 − a.
    const __m256i base = _mm256_setr_epi16(
        static_cast<short>(color.red * a + 127), static_cast<short>(color.green * a + 127),
        static_cast<short>(color.blue * a + 127), 0, static_cast<short>(color.red * a + 127),
        static_cast<short>(color.green * a + 127), static_cast<short>(color.blue * a + 127), 0,
        static_cast<short>(color.red * a + 127), static_cast<short>(color.green * a + 127),
        static_cast<short>(color.blue * a + 127), 0, static_cast<short>(color.red * a + 127),
        static_cast<short>(color.green * a + 127), static_cast<short>(color.blue * a + 127), 0);
    const __m256i keep = _mm256_set1_epi16(static_cast<short>(255 - a));
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i d = Load8(pixels + i);
        __m256i low =
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), keep), base);
        __m256i high =
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), keep), base);
        Store8(pixels + i,
               _mm256_or_si256(_mm256_packus_epi16(Divide255(low), Divide255(high)), AlphaBits()));
    }
    for (; i < count; ++i) {
        RGBA& p = pixels[i];
        p = RGBA{Mix(p.red, color.red, color.alpha), Mix(p.green, color.green, color.alpha),
                 Mix(p.blue, color.blue, color.alpha), 255};
    }
}

#include "drivers/video/compositor/PixelLoops.inc"

} // namespace

const PixelKernels& Avx2LoopKernels() {
    return LoopKernels;
}

} // namespace talvex::drivers
