/*
 * Turns drawing calls into blocks of pixel pointers and pitches that the kernels then fill in on
 * an in-memory screen. Blends, copies and blits are first cut to the clip, which always lies
 * within the screen, so the kernels need no bounds checks of their own; masks and grabs are cut to
 * the screen alone. Images are classified when made, and BlitImage picks a kernel by that result,
 * so it must be renewed after their pixels change. Reset has to succeed before anything can be
 * drawn, since the screen has size 0 until then.
 */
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
    // Dropping the old screen first means a failed Reset leaves size 0 and an empty clip, and the
    // old and new screens never take up memory together.
    Release();
    if (!ValidSize(width, height))
        return false;
    try {
        screen_.assign(static_cast<size_t>(width) * height, OpaqueBlack);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The size is set only once the memory is there, so width_ and height_ always match what
    // screen_ holds.
    width_ = width;
    height_ = height;
    clip_ = Rect{0, 0, width, height};
    return true;
}

void Compositor::Release() {
    screen_.clear();
    // clear() alone keeps the capacity; this asks for the memory itself to be given back.
    screen_.shrink_to_fit();
    width_ = 0;
    height_ = 0;
    clip_ = Rect();
}

void Compositor::SetClip(int x, int y, int width, int height) {
    // On a 640 × 480 screen, SetClip(-10, 20, 100, 50) keeps x 0 and width 90. Drawing relies on
    // this cut to stay within screen_.
    clip_ = Intersect(Rect{x, y, width, height}, Rect{0, 0, width_, height_});
}

bool Compositor::ClipToScreen(const Rect& area, ClippedArea& span) const {
    // Empty areas must go before Inside, which only compares differences: a width of 0 or less
    // could pass there and reach the kernels.
    if (area.IsEmpty())
        return false;
    if (Inside(area)) {
        span = ClippedArea{Point{0, 0}, area};
        return true;
    }
    return ClipArea(area, clip_, span);
}

namespace {

// The block of `pixels` (a picture `pitch` pixels wide) at `source` drawn
// over the screen's `target`.
PixelBlock BlockOf(RGBA* screen, int screenWidth, const RGBA* pixels, int pitch, Point source,
                   const Rect& target) {
    PixelBlock block;
    // `target` must already be cut to the screen. With a screen 320 wide, target (10, 2) starts at
    // pixel 2 · 320 + 10 = 650. The cast makes the product size_t rather than int.
    block.target = screen + static_cast<size_t>(target.y) * screenWidth + target.x;
    block.targetPitch = static_cast<size_t>(screenWidth);
    block.source = pixels + static_cast<size_t>(source.y) * pitch + source.x;
    block.sourcePitch = static_cast<size_t>(pitch);
    block.width = target.width;
    block.height = target.height;
    return block;
}

} // namespace

void Compositor::Blend(int x, int y, int width, int height, const RGBA* pixels) {
    ClippedArea span;
    if (!pixels || !ClipToScreen(Rect{x, y, width, height}, span))
        return;
    // The pitch is the picture's full width, not the clipped one, so the next source row is found
    // even when columns are cut off.
    kernels_->blend(BlockOf(screen_.data(), width_, pixels, width, span.source, span.target));
}

void Compositor::Copy(int x, int y, int width, int height, const RGBA* pixels) {
    ClippedArea span;
    if (!pixels || !ClipToScreen(Rect{x, y, width, height}, span))
        return;
    kernels_->copyOpaque(BlockOf(screen_.data(), width_, pixels, width, span.source, span.target));
}

void Compositor::BlitImage(const VideoImage& image, int x, int y) {
    const PixelRuns& runs = image.runs;
    if (runs.shape == ImageShape::Transparent || image.pixels.empty())
        return;
    // Most blits (tiles) lie wholly inside the clip and are opaque or drawn
    // by whole rows: no offsets into the image, and no registers to save
    // for the clipped case.
    const Rect area{x, y, image.width, image.height};
    if (Inside(area)) {
        PixelBlock block =
            BlockOf(screen_.data(), width_, image.pixels.data(), image.width, Point{0, 0}, area);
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
    // Also reached by images wholly inside the clip that are Unknown or Mixed without chunks;
    // their span is then the whole image.
    BlitClipped(image, x, y);
}

void Compositor::BlitClipped(const VideoImage& image, int x, int y) {
    const PixelRuns& runs = image.runs;
    ClippedArea span;
    if (!ClipToScreen(Rect{x, y, image.width, image.height}, span))
        return;
    const int sourceY = span.source.y;
    PixelBlock block =
        BlockOf(screen_.data(), width_, image.pixels.data(), image.width, span.source, span.target);
    switch (runs.shape) {
    case ImageShape::Opaque:
        kernels_->copy(block);
        break;
    case ImageShape::Mixed:
        // Chunk by chunk, clipped columns cutting the chunks at either end.
        if (!runs.chunks.empty()) {
            // Chunks and prepared words are stored for the whole image, so rows cut off at the top
            // are skipped in both. With sourceY 3 and 4 chunks per row, drawing starts at chunk 12
            // and prepared word 12 · 64 = 768.
            const ChunkKind* chunks = runs.chunks.data() + sourceY * runs.chunksPerRow;
            const uint16_t* prepared =
                runs.prepared.empty()
                    ? nullptr
                    : runs.prepared.data() + sourceY * runs.chunksPerRow * PreparedWords;
            // An image cut only at the top or bottom still has whole rows and needs no column
            // offset.
            if (span.target.width == image.width)
                kernels_->blendChunks(block, chunks, runs.chunksPerRow, prepared);
            else
                kernels_->blendChunksClipped(block, chunks, runs.chunksPerRow, prepared,
                                             span.source.x);
        } else {
            // rowStart holds indices counted from the first run of the image, so only rowStart
            // moves down by sourceY, not the runs.
            kernels_->blendRuns(block, runs.runs.data(), runs.rowStart.data() + sourceY,
                                span.source.x);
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
    // With alpha 0 leaving here and 255 filled below, the mask kernel gets just the 1..254 it
    // accepts.
    if (color.alpha == 0 || screen_.empty())
        return;
    const Rect area = Intersect(Rect{x, y, width, height}, Rect{0, 0, width_, height_});
    if (area.IsEmpty())
        return;
    const RGBA fill{color.red, color.green, color.blue, 255};
    auto mask = [&](RGBA* first, size_t count) {
        if (color.alpha == 255)
            std::fill(first, first + count, fill);
        else
            kernels_->mask(first, count, color);
    };
    RGBA* first = screen_.data() + static_cast<size_t>(area.y) * width_ + area.x;
    // Whole rows are one stretch of memory.
    if (area.width == width_) {
        mask(first, static_cast<size_t>(area.height) * width_);
        return;
    }
    for (int row = 0; row < area.height; ++row, first += width_)
        mask(first, static_cast<size_t>(area.width));
}

void Compositor::Grab(int x, int y, int width, int height, RGBA* out) const {
    if (!out || width <= 0 || height <= 0)
        return;
    // Clearing the whole output first gives pixels off the screen their value; the copy below
    // overwrites only the part on it. For x = -2 and width 5, columns 0 and 1 stay clear and three
    // pixels are copied.
    std::fill(out, out + static_cast<size_t>(width) * height, RGBA());
    ClippedArea shown;
    if (!ClipArea(Rect{x, y, width, height}, Rect{0, 0, width_, height_}, shown))
        return;
    RGBA* line = out + static_cast<size_t>(shown.source.y) * width + shown.source.x;
    const RGBA* from =
        screen_.data() + static_cast<size_t>(shown.target.y) * width_ + shown.target.x;
    // The two pointers step by different pitches: the output's width and the screen's.
    for (int row = 0; row < shown.target.height; ++row, line += width, from += width_)
        std::memcpy(line, from, static_cast<size_t>(shown.target.width) * sizeof(RGBA));
}

// Images up to this many pixels (tiles, sprites, glyphs) get their blends
// prepared; the prepared words take four times the pixels' memory.
constexpr int MaxPreparedPixels = 64 * 64;

void ClassifyImage(VideoImage& image) {
    PixelRuns& runs = image.runs;
    ClassifyPixels(image.pixels.data(), image.width, image.height, runs);
    const PixelKernels& kernels = BestPixelKernels();
    // A 64 × 64 image is still prepared, a 65 × 64 one is not.
    if (runs.shape != ImageShape::Mixed || !kernels.prepareBlend ||
        image.width * image.height > MaxPreparedPixels)
        return;
    try {
        runs.prepared.assign(runs.chunks.size() * PreparedWords, 0);
    } catch (const std::bad_alloc&) {
        // Running out of memory here is no failure: with `prepared` empty, blits pass null and the
        // kernels work from the pixels.
        runs.prepared.clear();
        return;
    }
    // Whole chunks of blended pixels only; the others never read theirs.
    for (int y = 0; y < image.height; ++y)
        for (int chunk = 0; chunk < image.width / ChunkPixels; ++chunk) {
            // The same row-by-row layout that BlitClipped indexes. The chunk count above rounds
            // down because prepareBlend reads eight pixels: in a row of 20, the last 4 are left
            // unprepared.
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
        // Owned here until release(), so an exception while filling or classifying frees the
        // image.
        auto image = std::make_unique<VideoImage>();
        size_t count = static_cast<size_t>(width) * height;
        if (pixels)
            image->pixels.assign(pixels, pixels + count);
        else
            image->pixels.assign(count, RGBA());
        // ClassifyImage reads both sizes, so they must be set before it runs.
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
        // NewImage classified the picture while it was still blank; without this second pass blits
        // would go by those outdated runs.
        ClassifyImage(*image);
    }
    return image;
}

} // namespace talvex::drivers
