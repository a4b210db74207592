#pragma once
// The compositor's inner loops, in two builds: one for CPUs with AVX2 and a
// portable one. Both give exactly the bytes of BlendChannel.
#include "common/Color.h"
#include "drivers/video/compositor/PixelRuns.h"

#include <cstddef>
#include <cstdint>

namespace talvex::drivers {

// `width` × `height` pixels from `source` (rows `sourcePitch` pixels apart)
// onto `target` (rows `targetPitch` apart).
struct PixelBlock {
    RGBA* target = nullptr;
    size_t targetPitch = 0;
    const RGBA* source = nullptr;
    size_t sourcePitch = 0;
    int width = 0;
    int height = 0;
};

struct PixelKernels {
    // Source pixels copied unchanged (they are opaque).
    void (*copy)(const PixelBlock& block);
    // Source pixels copied with alpha set to 255.
    void (*copyOpaque)(const PixelBlock& block);
    // Straight-alpha blend of every source pixel.
    void (*blend)(const PixelBlock& block);
    // The blend of a classified image: `block.source` is the image's pixel
    // (sourceX, first row drawn); that row's runs are runs[rowStart[0]] up to
    // runs[rowStart[1]], and so on; only columns sourceX .. sourceX + width - 1
    // are drawn.
    void (*blendRuns)(const PixelBlock& block, const PixelRun* runs, const uint32_t* rowStart,
                      int sourceX);
    // The blend of whole rows of a classified image: `block.source` is the
    // image's pixel (0, first row drawn) and `block.width` its width; that
    // row's chunk kinds start at `chunks`, the next row's `chunksPerRow` on.
    // `prepared`, when not null, holds what prepareBlend made for the same
    // chunks (PreparedWords per chunk).
    void (*blendChunks)(const PixelBlock& block, const ChunkKind* chunks, size_t chunksPerRow,
                        const uint16_t* prepared);
    // The same for rows cut to columns sourceX .. sourceX + width − 1:
    // `block.source` is the image's pixel (sourceX, first row drawn), and
    // `chunks` and `prepared` are that row's.
    void (*blendChunksClipped)(const PixelBlock& block, const ChunkKind* chunks,
                               size_t chunksPerRow, const uint16_t* prepared, int sourceX);
    // Every pixel mixed toward `color` by its alpha (1..254), alpha set to 255.
    void (*mask)(RGBA* pixels, size_t count, RGBA color);
    // Null, or makes from eight pixels the PreparedWords a blend of them
    // needs (their share of every result, computed once per image instead
    // of at every blit).
    void (*prepareBlend)(const RGBA* pixels, uint16_t* prepared);
};
constexpr size_t PreparedWords = 64;

// The fastest kernels this CPU runs.
const PixelKernels& BestPixelKernels();
const PixelKernels& PortablePixelKernels();
// Null when the CPU lacks AVX2 (always in the web build).
const PixelKernels* Avx2PixelKernels();
#if defined(__wasm_simd128__)
// The web build's kernels (WebAssembly SIMD).
const PixelKernels& Simd128PixelKernels();
#endif

} // namespace talvex::drivers
