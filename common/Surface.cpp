/*
 * Gives a picture its pixel storage and replaces it when the size changes. Reset, ResizeCanvas and
 * Rescale fill a separate vector first and swap it in only after the allocation succeeded, so a
 * refused size or failed allocation leaves pixels and size in step. The last two then call
 * OnSizeChanged, where a derived class such as Tile rebuilds data that must match the new size.
 */
#include "common/Surface.h"

#include "common/MemoryGate.h"
#include "common/image/ImageReaders.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace talvex {

namespace {
// Zero passes, so a picture can be resized to nothing. The upper limit keeps the product at 16384
// × 16384 = 2^28 pixels.
bool ValidSize(int width, int height) {
    return width >= 0 && height >= 0 && width <= MaxSurfaceSide && height <= MaxSurfaceSide;
}

// Sizes are checked by the callers; a failed or refused allocation leaves
// `pixels` empty.
bool Allocate(std::vector<RGBA>& pixels, int width, int height, RGBA fill) {
    const size_t count = static_cast<size_t>(width) * height;
    if (!AdmitAllocation(count * sizeof(RGBA)))
        return false;
    try {
        pixels.assign(count, fill);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
} // namespace

Surface::Surface(int width, int height) {
    if (width > 0 && height > 0)
        Reset(width, height);
}

bool Surface::Reset(int width, int height) {
    if (!ValidSize(width, height))
        return false;
    std::vector<RGBA> pixels;
    if (!Allocate(pixels, width, height, RGBA{}))
        return false;
    pixels_.swap(pixels);
    width_ = width;
    height_ = height;
    return true;
}

bool Surface::Load(std::FILE* file) {
    if (!file)
        return false;
    // Each reader consumes bytes even when it refuses the file, so the next must start from here
    // again. A stream that cannot tell its position gives -1 and is not rewound.
    long start = std::ftell(file);
    if (ReadPng(file, *this))
        return true;
    if (start >= 0)
        std::fseek(file, start, SEEK_SET);
    if (ReadBmp(file, *this))
        return true;
    if (start >= 0)
        std::fseek(file, start, SEEK_SET);
    return ReadPcx(file, *this);
}

void Surface::ResizeCanvas(int width, int height) {
    if (!ValidSize(width, height))
        return;
    std::vector<RGBA> pixels;
    if (!Allocate(pixels, width, height, OpaqueBlack))
        return;
    int keepWidth = std::min(width, width_);
    int keepHeight = std::min(height, height_);
    for (int y = 0; y < keepHeight; ++y)
        std::copy_n(&At(0, y), keepWidth, &pixels[static_cast<size_t>(y) * width]);
    int oldWidth = width_;
    int oldHeight = height_;
    pixels_.swap(pixels);
    width_ = width;
    height_ = height;
    OnSizeChanged(oldWidth, oldHeight);
}

void Surface::Rescale(int width, int height) {
    if (!ValidSize(width, height))
        return;
    std::vector<RGBA> pixels;
    if (!Allocate(pixels, width, height, RGBA{}))
        return;
    // An empty picture has no side to divide by; the result then stays transparent black.
    if (!pixels_.empty()) {
        // Nearest neighbour: destination (x, y) takes source (x / sx, y / sy).
        double sx = static_cast<double>(width) / width_;
        double sy = static_cast<double>(height) / height_;
        std::vector<int> columns(width);
        // The source columns are the same for every row, so they are worked out once. Widening 4
        // to 6 gives sx = 1.5 and columns 0, 0, 1, 2, 2, 3.
        for (int x = 0; x < width; ++x)
            columns[x] = std::min(static_cast<int>(std::trunc(x / sx)), width_ - 1);
        for (int y = 0; y < height; ++y) {
            int sourceY = std::min(static_cast<int>(std::trunc(y / sy)), height_ - 1);
            const RGBA* source = &At(0, sourceY);
            RGBA* target = &pixels[static_cast<size_t>(y) * width];
            for (int x = 0; x < width; ++x)
                target[x] = source[columns[x]];
        }
    }
    int oldWidth = width_;
    int oldHeight = height_;
    pixels_.swap(pixels);
    width_ = width;
    height_ = height;
    OnSizeChanged(oldWidth, oldHeight);
}

void Surface::FlipVertically() {
    if (pixels_.empty())
        return;
    // Stops at half the height, since going on would swap the rows back; with 5 rows, row 2 stays.
    for (int r = 0; r < height_ / 2; ++r)
        std::swap_ranges(&At(0, r), &At(0, r) + width_, &At(0, height_ - 1 - r));
}

void Surface::FillOpaqueBlack() {
    std::fill(pixels_.begin(), pixels_.end(), OpaqueBlack);
}

} // namespace talvex
