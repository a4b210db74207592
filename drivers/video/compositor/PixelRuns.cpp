/*
 * Sorts an image's pixels by alpha, so that drawing can copy, skip or blend whole stretches
 * instead of testing each pixel. ClassifyPixels first looks for images that are opaque or
 * transparent throughout, which need no further data. For the others it goes through the rows from
 * top to bottom, and AppendRow adds the runs of a row while AppendChunks adds its fixed-width
 * chunks. Both append to shared vectors, so the row order is what makes the indices in PixelRuns
 * valid.
 */
#include "drivers/video/compositor/PixelRuns.h"

#include <algorithm>
#include <cstddef>
#include <new>

namespace talvex::drivers {

namespace {

enum class PixelKind : uint8_t { Transparent, Opaque, Partial };

PixelKind KindOf(RGBA pixel) {
    if (pixel.alpha == 255)
        return PixelKind::Opaque;
    return pixel.alpha == 0 ? PixelKind::Transparent : PixelKind::Partial;
}

// Copied or skipped stretches shorter than this join a neighbouring blended
// run: blending gives the same bytes for alpha 0 and 255, and one longer
// vector loop beats many tiny ones.
constexpr int MinSpecialRun = 4;

struct RawRun {
    int start;
    int length;
    PixelKind kind;
};

// Blended runs are padded to a multiple of four pixels with their
// neighbours, so the vector loops need no tails.
constexpr int BlendGroup = 4;

// Finds stretches of equal kind, turns short ones next to blended pixels into blended ones, widens
// the blended stretches, then emits runs. `kinds` and `raw` are scratch space passed in so that
// their memory is reused from row to row.
void AppendRow(const RGBA* row, int width, std::vector<PixelKind>& kinds, std::vector<RawRun>& raw,
               std::vector<PixelRun>& runs) {
    raw.clear();
    for (int x = 0; x < width;) {
        PixelKind kind = KindOf(row[x]);
        int end = x + 1;
        while (end < width && KindOf(row[end]) == kind)
            ++end;
        raw.push_back(RawRun{x, end - x, kind});
        x = end;
    }
    // Short copied or skipped stretches next to a blended run are blended.
    for (size_t i = 0; i < raw.size(); ++i) {
        // Sees changes made earlier in this loop, so blending spreads to the right: after a
        // partial stretch, an opaque one of 2 and a transparent one of 3 both become partial, and
        // an opaque one of 10 stops it. It does not spread to the left in the same way.
        bool nextToPartial = (i > 0 && raw[i - 1].kind == PixelKind::Partial) ||
                             (i + 1 < raw.size() && raw[i + 1].kind == PixelKind::Partial);
        if (raw[i].kind != PixelKind::Partial && raw[i].length < MinSpecialRun && nextToPartial)
            raw[i].kind = PixelKind::Partial;
    }
    // Spread out to one kind per pixel, because the padding below changes single pixels and can
    // join stretches.
    kinds.assign(static_cast<size_t>(width), PixelKind::Transparent);
    for (const RawRun& run : raw)
        for (int x = run.start; x < run.start + run.length; ++x)
            kinds[x] = run.kind;
    auto partialEnd = [&](int x) {
        while (x < width && kinds[x] == PixelKind::Partial)
            ++x;
        return x;
    };
    for (int x = 0; x < width;) {
        if (kinds[x] != PixelKind::Partial) {
            ++x;
            continue;
        }
        int end = partialEnd(x);
        // Pads to the right first, taking in any partial pixels it meets. Partial pixels 2 to 4 of
        // a wide row have length 3, so pixel 5 is added and the run ends at 6.
        while ((end - x) % BlendGroup != 0 && end < width) {
            kinds[end] = PixelKind::Partial;
            end = partialEnd(end + 1);
        }
        for (int left = x - 1; (end - x) % BlendGroup != 0 && left >= 0; --left, --x)
            kinds[left] = PixelKind::Partial;
        x = end;
    }
    for (int x = 0; x < width;) {
        PixelKind kind = kinds[x];
        int end = x + 1;
        while (end < width && kinds[end] == kind)
            ++end;
        if (kind != PixelKind::Transparent)
            runs.push_back(PixelRun{x, end - x, kind == PixelKind::Opaque});
        x = end;
    }
}

// An all-opaque or all-transparent chunk is also `hard`, so those two cases are tested first.
// Alphas 255, 0, 255 give Select; a single 128 among them gives Blend.
ChunkKind ChunkOf(const RGBA* pixels, int count) {
    bool opaque = true, transparent = true, hard = true;
    for (int i = 0; i < count; ++i) {
        uint8_t alpha = pixels[i].alpha;
        opaque = opaque && alpha == 255;
        transparent = transparent && alpha == 0;
        hard = hard && (alpha == 0 || alpha == 255);
    }
    if (opaque)
        return ChunkKind::Copy;
    if (transparent)
        return ChunkKind::Skip;
    return hard ? ChunkKind::Select : ChunkKind::Blend;
}

void AppendChunks(const RGBA* row, int width, std::vector<ChunkKind>& chunks) {
    for (int x = 0; x < width; x += ChunkPixels)
        chunks.push_back(ChunkOf(row + x, std::min(ChunkPixels, width - x)));
}

} // namespace

void ClassifyPixels(const RGBA* pixels, int width, int height, PixelRuns& out) {
    out.shape = ImageShape::Unknown;
    out.rowStart.clear();
    out.runs.clear();
    out.chunks.clear();
    out.chunksPerRow = 0;
    out.prepared.clear();
    size_t count = static_cast<size_t>(width) * height;
    bool allOpaque = true;
    bool allTransparent = true;
    // Stops as soon as both answers are ruled out, which one partly transparent pixel does. With
    // no pixels both flags stay true and the image counts as Opaque.
    for (size_t i = 0; i < count && (allOpaque || allTransparent); ++i) {
        allOpaque = allOpaque && pixels[i].alpha == 255;
        allTransparent = allTransparent && pixels[i].alpha == 0;
    }
    if (allOpaque || allTransparent) {
        out.shape = allOpaque ? ImageShape::Opaque : ImageShape::Transparent;
        return;
    }
    try {
        out.rowStart.reserve(static_cast<size_t>(height) + 1);
        // Rounds up to match AppendChunks: a width of 20 gives 3 chunks, of 8, 8 and 4 pixels.
        out.chunksPerRow = (static_cast<size_t>(width) + ChunkPixels - 1) / ChunkPixels;
        out.chunks.reserve(out.chunksPerRow * height);
        std::vector<RawRun> raw;
        std::vector<PixelKind> kinds;
        for (int y = 0; y < height; ++y) {
            // Noted before the row adds its runs, so a row without runs has the same start as the
            // next. Rows with 2, 0 and 3 runs give 0, 2, 2 and, from the closing entry after the
            // loop, 5.
            out.rowStart.push_back(static_cast<uint32_t>(out.runs.size()));
            const RGBA* row = pixels + static_cast<size_t>(y) * width;
            AppendRow(row, width, kinds, raw, out.runs);
            AppendChunks(row, width, out.chunks);
        }
        out.rowStart.push_back(static_cast<uint32_t>(out.runs.size()));
        out.runs.shrink_to_fit();
        out.shape = ImageShape::Mixed;
    } catch (const std::bad_alloc&) {
        // Drops the rows finished so far, so that no partial tables remain beside an Unknown
        // shape.
        out.rowStart.clear();
        out.runs.clear();
        out.chunks.clear();
        out.chunksPerRow = 0;
        out.shape = ImageShape::Unknown;
    }
}

} // namespace talvex::drivers
