#include "drivers/video/compositor/Compositor.h"

#include "common/Surface.h"
#include "drivers/video/compositor/PixelKernels.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace talvex::drivers {

namespace {

bool ValidSize(int width, int height) {
    return width > 0 && height > 0 && width <= MaxSurfaceSide && height <= MaxSurfaceSide;
}

} // namespace

Compositor::Compositor() : kernels_(&BestPixelKernels()) {}

void Compositor::UsePortableKernels(bool portable) {
    kernels_ = portable ? &PortablePixelKernels() : &BestPixelKernels();
}

bool Compositor::Reset(int width, int height) {
    Release();
    if (!ValidSize(width, height))
        return false;
    try {
        screen_.assign(static_cast<size_t>(width) * height, OpaqueBlack);
    } catch (const std::bad_alloc&) {
        return false;
    }
    width_ = width;
    height_ = height;
    clip_ = ClipRect{0, 0, width, height};
    return true;
}

void Compositor::Release() {
    screen_.clear();
    screen_.shrink_to_fit();
    width_ = 0;
    height_ = 0;
    clip_ = ClipRect();
}

void Compositor::SetClip(int x, int y, int width, int height) {
    // 64-bit edges: x + width must not overflow.
    long long left = std::max<long long>(x, 0);
    long long top = std::max<long long>(y, 0);
    long long right = std::min<long long>(static_cast<long long>(x) + width, width_);
    long long bottom = std::min<long long>(static_cast<long long>(y) + height, height_);
    if (right <= left || bottom <= top) {
        clip_ = ClipRect{static_cast<int>(std::min<long long>(left, width_)),
                         static_cast<int>(std::min<long long>(top, height_)), 0, 0};
        return;
    }
    clip_ = ClipRect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                     static_cast<int>(bottom - top)};
}

bool Compositor::ClipArea(int x, int y, int width, int height, Span& span) const {
    if (width <= 0 || height <= 0)
        return false;
    if (Inside(x, y, width, height)) {
        span = Span{0, 0, x, y, width, height};
        return true;
    }
    long long left = std::max<long long>(x, clip_.x);
    long long top = std::max<long long>(y, clip_.y);
    long long right = std::min<long long>(static_cast<long long>(x) + width,
                                          static_cast<long long>(clip_.x) + clip_.width);
    long long bottom = std::min<long long>(static_cast<long long>(y) + height,
                                           static_cast<long long>(clip_.y) + clip_.height);
    if (right <= left || bottom <= top)
        return false;
    span.screenX = static_cast<int>(left);
    span.screenY = static_cast<int>(top);
    span.sourceX = static_cast<int>(left - x);
    span.sourceY = static_cast<int>(top - y);
    span.width = static_cast<int>(right - left);
    span.height = static_cast<int>(bottom - top);
    return true;
}

namespace {

PixelBlock BlockOf(RGBA* screen, int screenWidth, const RGBA* pixels, int width, int sourceX,
                   int sourceY, int screenX, int screenY, int spanWidth, int spanHeight) {
    PixelBlock block;
    block.target = screen + static_cast<size_t>(screenY) * screenWidth + screenX;
    block.targetPitch = static_cast<size_t>(screenWidth);
    block.source = pixels + static_cast<size_t>(sourceY) * width + sourceX;
    block.sourcePitch = static_cast<size_t>(width);
    block.width = spanWidth;
    block.height = spanHeight;
    return block;
}

} // namespace

void Compositor::Blend(int x, int y, int width, int height, const RGBA* pixels) {
    Span span;
    if (!pixels || !ClipArea(x, y, width, height, span))
        return;
    kernels_->blend(BlockOf(screen_.data(), width_, pixels, width, span.sourceX, span.sourceY,
                            span.screenX, span.screenY, span.width, span.height));
}

void Compositor::Copy(int x, int y, int width, int height, const RGBA* pixels) {
    Span span;
    if (!pixels || !ClipArea(x, y, width, height, span))
        return;
    kernels_->copyOpaque(BlockOf(screen_.data(), width_, pixels, width, span.sourceX, span.sourceY,
                                 span.screenX, span.screenY, span.width, span.height));
}

void Compositor::BlitImage(const VideoImage& image, int x, int y) {
    const PixelRuns& runs = image.runs;
    if (runs.shape == ImageShape::Transparent || image.pixels.empty())
        return;
    // Most blits (tiles) lie wholly inside the clip and are opaque or drawn
    // by whole rows: no offsets into the image, and no registers to save
    // for the clipped case.
    if (Inside(x, y, image.width, image.height)) {
        PixelBlock block = BlockOf(screen_.data(), width_, image.pixels.data(), image.width, 0, 0,
                                   x, y, image.width, image.height);
        if (runs.shape == ImageShape::Opaque) {
            kernels_->copy(block);
            return;
        }
        if (runs.shape == ImageShape::Mixed && !runs.chunks.empty()) {
            kernels_->blendChunks(block, runs.chunks.data(), runs.chunksPerRow,
                                  runs.prepared.empty() ? nullptr : runs.prepared.data());
            return;
        }
    }
    BlitClipped(image, x, y);
}

void Compositor::BlitClipped(const VideoImage& image, int x, int y) {
    const PixelRuns& runs = image.runs;
    Span span;
    if (!ClipArea(x, y, image.width, image.height, span))
        return;
    PixelBlock block =
        BlockOf(screen_.data(), width_, image.pixels.data(), image.width, span.sourceX,
                span.sourceY, span.screenX, span.screenY, span.width, span.height);
    switch (runs.shape) {
    case ImageShape::Opaque:
        kernels_->copy(block);
        break;
    case ImageShape::Mixed:
        // Chunk by chunk, clipped columns cutting the chunks at either end.
        if (!runs.chunks.empty()) {
            const ChunkKind* chunks = runs.chunks.data() + span.sourceY * runs.chunksPerRow;
            const uint16_t* prepared =
                runs.prepared.empty()
                    ? nullptr
                    : runs.prepared.data() + span.sourceY * runs.chunksPerRow * PreparedWords;
            if (span.width == image.width)
                kernels_->blendChunks(block, chunks, runs.chunksPerRow, prepared);
            else
                kernels_->blendChunksClipped(block, chunks, runs.chunksPerRow, prepared,
                                             span.sourceX);
        } else {
            kernels_->blendRuns(block, runs.runs.data(), runs.rowStart.data() + span.sourceY,
                                span.sourceX);
        }
        break;
    default:
        kernels_->blend(block);
        break;
    }
}

void Compositor::Mask(RGBA color) {
    MaskRectangle(0, 0, width_, height_, color);
}

void Compositor::MaskRectangle(int x, int y, int width, int height, RGBA color) {
    if (color.alpha == 0 || screen_.empty() || width <= 0 || height <= 0)
        return;
    // 64-bit edges: x + width must not overflow.
    long long left = std::max<long long>(x, 0);
    long long top = std::max<long long>(y, 0);
    long long right = std::min<long long>(static_cast<long long>(x) + width, width_);
    long long bottom = std::min<long long>(static_cast<long long>(y) + height, height_);
    if (right <= left || bottom <= top)
        return;
    const RGBA fill{color.red, color.green, color.blue, 255};
    auto mask = [&](RGBA* first, size_t count) {
        if (color.alpha == 255)
            std::fill(first, first + count, fill);
        else
            kernels_->mask(first, count, color);
    };
    RGBA* first = screen_.data() + static_cast<size_t>(top) * width_ + left;
    // Whole rows are one stretch of memory.
    if (left == 0 && right == width_) {
        mask(first, static_cast<size_t>(bottom - top) * width_);
        return;
    }
    for (long long row = top; row < bottom; ++row, first += width_)
        mask(first, static_cast<size_t>(right - left));
}

void Compositor::Grab(int x, int y, int width, int height, RGBA* out) const {
    if (!out || width <= 0 || height <= 0)
        return;
    // 64-bit edges: the area may reach far off the screen.
    long long left = std::max<long long>(x, 0);
    long long right = std::min<long long>(static_cast<long long>(x) + width, width_);
    for (int row = 0; row < height; ++row) {
        RGBA* line = out + static_cast<size_t>(row) * width;
        long long screenY = static_cast<long long>(y) + row;
        if (screenY < 0 || screenY >= height_ || right <= left) {
            std::fill(line, line + width, RGBA());
            continue;
        }
        size_t before = static_cast<size_t>(left - x);
        size_t inside = static_cast<size_t>(right - left);
        std::fill(line, line + before, RGBA());
        std::memcpy(line + before, &screen_[static_cast<size_t>(screenY) * width_ + left],
                    inside * sizeof(RGBA));
        std::fill(line + before + inside, line + width, RGBA());
    }
}

// Images up to this many pixels (tiles, sprites, glyphs) get their blends
// prepared; the prepared words take four times the pixels' memory.
constexpr int MaxPreparedPixels = 64 * 64;

void ClassifyImage(VideoImage& image) {
    PixelRuns& runs = image.runs;
    ClassifyPixels(image.pixels.data(), image.width, image.height, runs);
    const PixelKernels& kernels = BestPixelKernels();
    if (runs.shape != ImageShape::Mixed || !kernels.prepareBlend ||
        image.width * image.height > MaxPreparedPixels)
        return;
    try {
        runs.prepared.assign(runs.chunks.size() * PreparedWords, 0);
    } catch (const std::bad_alloc&) {
        runs.prepared.clear();
        return;
    }
    // Whole chunks of blended pixels only; the others never read theirs.
    for (int y = 0; y < image.height; ++y)
        for (int chunk = 0; chunk < image.width / ChunkPixels; ++chunk) {
            size_t index = static_cast<size_t>(y) * runs.chunksPerRow + chunk;
            if (runs.chunks[index] == ChunkKind::Blend)
                kernels.prepareBlend(
                    &image.pixels[static_cast<size_t>(y) * image.width + chunk * ChunkPixels],
                    &runs.prepared[index * PreparedWords]);
        }
}

VideoImage* NewImage(int width, int height, const RGBA* pixels) {
    if (!ValidSize(width, height))
        return nullptr;
    // The handle leaves as a raw pointer through the C entry points; the
    // driver's DestroyImage takes it back.
    try {
        auto image = std::make_unique<VideoImage>();
        size_t count = static_cast<size_t>(width) * height;
        if (pixels)
            image->pixels.assign(pixels, pixels + count);
        else
            image->pixels.assign(count, RGBA());
        image->width = width;
        image->height = height;
        ClassifyImage(*image);
        return image.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void DeleteImage(VideoImage* image) {
    std::unique_ptr<VideoImage> owner(image);
}

VideoImage* GrabNewImage(const Compositor& screen, int x, int y, int width, int height) {
    VideoImage* image = NewImage(width, height, nullptr);
    if (image) {
        screen.Grab(x, y, width, height, image->pixels.data());
        ClassifyImage(*image);
    }
    return image;
}

} // namespace talvex::drivers
