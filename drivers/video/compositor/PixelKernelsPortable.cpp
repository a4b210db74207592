// Portable kernels: plain loops the compiler may vectorise.
#include "drivers/video/compositor/PixelKernels.h"

#include <cstdint>
#include <cstring>

namespace talvex::drivers {

namespace {

// Weighted average of one channel; adding 127 before the division rounds to the nearest value.
// Source 200 over target 100 at alpha 128 gives (25600 + 12700 + 127) / 255 = 150. Alpha 255
// returns the source exactly and alpha 0 the target.
uint8_t Mix(uint8_t target, uint8_t source, uint8_t alpha) {
    return static_cast<uint8_t>((source * alpha + target * (255 - alpha) + 127) / 255);
}

void CopyRow(RGBA* target, const RGBA* source, int count) {
    std::memcpy(target, source, static_cast<size_t>(count) * sizeof(RGBA));
}

void CopyOpaqueRow(RGBA* target, const RGBA* source, int count) {
    for (int i = 0; i < count; ++i)
        target[i] = RGBA{source[i].red, source[i].green, source[i].blue, 255};
}

// Blended pixels end with alpha 255 whatever the target held, while source pixels of alpha 0 leave
// the target, its alpha included, untouched.
void BlendRow(RGBA* target, const RGBA* source, int count) {
    for (int i = 0; i < count; ++i) {
        RGBA s = source[i];
        if (s.alpha == 255) {
            target[i] = s;
        } else if (s.alpha != 0) {
            RGBA& d = target[i];
            d = RGBA{Mix(d.red, s.red, s.alpha), Mix(d.green, s.green, s.alpha),
                     Mix(d.blue, s.blue, s.alpha), 255};
        }
    }
}

void BlendPartialRow(RGBA* target, const RGBA* source, int count) {
    BlendRow(target, source, count);
}

// Moves a full ChunkPixels pixels without a count, so the shorter chunk at the end of a row must
// not come here.
void CopyChunk(RGBA* target, const RGBA* source) {
    std::memcpy(target, source, ChunkPixels * sizeof(RGBA));
}

// Every pixel is opaque or transparent.
void SelectChunk(RGBA* target, const RGBA* source) {
    for (int i = 0; i < ChunkPixels; ++i)
        if (source[i].alpha != 0)
            target[i] = source[i];
}

void BlendChunk(RGBA* target, const RGBA* source) {
    BlendRow(target, source, ChunkPixels);
}

// Nothing is prepared: the portable blend reads the source pixels, and
// ignores what other kernels prepared.
constexpr bool UsesPrepared = false;
void BlendPreparedChunk(RGBA*, const uint16_t*) {}
constexpr void (*PrepareBlendEntry)(const RGBA*, uint16_t*) = nullptr;

// Sets alpha to 255 on every pixel it visits, even when the mask colour's own alpha is 0.
void MaskRow(RGBA* pixels, size_t count, RGBA color) {
    // Each output channel depends on one input byte: three tables.
    uint8_t red[256], green[256], blue[256];
    // The counter is an int because a uint8_t would wrap at 255 and never end the loop.
    for (int v = 0; v < 256; ++v) {
        red[v] = Mix(static_cast<uint8_t>(v), color.red, color.alpha);
        green[v] = Mix(static_cast<uint8_t>(v), color.green, color.alpha);
        blue[v] = Mix(static_cast<uint8_t>(v), color.blue, color.alpha);
    }
    for (size_t i = 0; i < count; ++i) {
        RGBA& p = pixels[i];
        p = RGBA{red[p.red], green[p.green], blue[p.blue], 255};
    }
}

#include "drivers/video/compositor/PixelLoops.inc"

} // namespace

const PixelKernels& PortablePixelKernels() {
    return LoopKernels;
}

#if defined(__x86_64__) || defined(__i386__)
// Built with -mavx2 in PixelKernelsAvx2.cpp.
const PixelKernels& Avx2LoopKernels();

const PixelKernels* Avx2PixelKernels() {
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported ? &Avx2LoopKernels() : nullptr;
}
#else
// The web build has no AVX2 file and no CPU check.
const PixelKernels* Avx2PixelKernels() {
    return nullptr;
}
#endif

const PixelKernels& BestPixelKernels() {
#if defined(__wasm_simd128__)
    return Simd128PixelKernels();
#else
    static const PixelKernels& best =
        Avx2PixelKernels() ? *Avx2PixelKernels() : PortablePixelKernels();
    return best;
#endif
}

} // namespace talvex::drivers
