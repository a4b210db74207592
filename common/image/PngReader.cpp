// PNG pictures through libpng, every colour type and depth as RGBA. Errors inside libpng come back
// through its longjmp into Decode, which then reports failure; nothing here ends the program. Only
// objects owned by the caller's frame live across setjmp.
#include "common/MemoryGate.h"
#include "common/Surface.h"
#include "common/image/ImageReaders.h"

#include <csetjmp>
#include <cstdint>
#include <new>
#include <png.h>
#include <vector>

namespace talvex {

namespace {

struct PngState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<png_byte> data;
    std::vector<png_bytep> rows;

    PngState() = default;
    PngState(const PngState&) = delete;
    PngState& operator=(const PngState&) = delete;
    ~PngState() {
        if (png)
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

// Bytes from the current position to the end, or -1 when the stream
// cannot tell. The position is left where it was.
long RemainingBytes(std::FILE* file) {
    long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    long end = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return end >= here ? end - here : -1;
}

// Deflate never expands data by more than this factor, so a picture whose
// rows exceed it cannot be described by the bytes left in the file.
constexpr uint64_t MaxInflateRatio = 1032;

bool Decode(PngState& state, std::FILE* file, long remaining) {
    if (setjmp(png_jmpbuf(state.png)))
        return false;
    png_init_io(state.png, file);
    png_set_sig_bytes(state.png, 8);
    png_set_user_limits(state.png, MaxSurfaceSide, MaxSurfaceSide);
    png_read_info(state.png, state.info);
    // The decompressed rows as stored (one filter byte each) cannot exceed
    // what the compressed bytes left in the file can inflate to.
    const png_uint_32 height = png_get_image_height(state.png, state.info);
    const uint64_t storedBits = static_cast<uint64_t>(png_get_image_width(state.png, state.info)) *
                                png_get_channels(state.png, state.info) *
                                png_get_bit_depth(state.png, state.info);
    const uint64_t storedRow = (storedBits + 7) / 8 + 1;
    if (remaining >= 0 &&
        storedRow * height > static_cast<uint64_t>(remaining) * MaxInflateRatio + 65536)
        return false;
    // Every form arrives as 8-bit RGBA: palettes and grey below 8 bits
    // expanded (grey scaled to 0-255), tRNS applied as alpha (palette alpha
    // or the colour key of grey and RGB pictures), 16-bit samples cut to
    // their high byte. The size check above comes before rows are allocated.
    png_set_expand(state.png);
    png_set_strip_16(state.png);
    png_set_gray_to_rgb(state.png);
    png_set_add_alpha(state.png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(state.png);
    png_read_update_info(state.png, state.info);

    const size_t rowBytes = png_get_rowbytes(state.png, state.info);
    const uint64_t total = static_cast<uint64_t>(rowBytes) * height;
    if (height == 0 || rowBytes == 0 || !AdmitAllocation(total))
        return false;
    try {
        state.data.resize(total);
        state.rows.resize(height);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (png_uint_32 y = 0; y < height; ++y)
        state.rows[y] = state.data.data() + static_cast<size_t>(y) * rowBytes;
    png_read_image(state.png, state.rows.data());
    png_read_end(state.png, nullptr);
    return true;
}

} // namespace

bool ReadPng(std::FILE* file, Surface& surface) {
    png_byte signature[8];
    if (std::fread(signature, 1, 8, file) != 8 || png_sig_cmp(signature, 0, 8) != 0)
        return false;
    long remaining = RemainingBytes(file);

    PngState state;
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!state.png)
        return false;
    state.info = png_create_info_struct(state.png);
    if (!state.info)
        return false;
    if (!Decode(state, file, remaining))
        return false;

    int width = static_cast<int>(png_get_image_width(state.png, state.info));
    int height = static_cast<int>(png_get_image_height(state.png, state.info));
    if (png_get_bit_depth(state.png, state.info) != 8 ||
        png_get_channels(state.png, state.info) != 4 ||
        png_get_rowbytes(state.png, state.info) < static_cast<size_t>(width) * 4)
        return false;
    if (!surface.Reset(width, height))
        return false;
    for (int y = 0; y < height; ++y) {
        const png_byte* p = state.rows[y];
        RGBA* out = &surface.At(0, y);
        for (int x = 0; x < width; ++x, p += 4)
            out[x] = RGBA{p[0], p[1], p[2], p[3]};
    }
    return true;
}

} // namespace talvex
