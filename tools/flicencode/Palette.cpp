/*
 * Finds one palette that serves the whole sequence, then turns the pixels into indices.
 * ExactPalette is tried first and succeeds when the colours fit; otherwise QuantizedPalette pools
 * the frames in one libimagequant histogram. Both fill the first `used` entries, and Nearest
 * searches just that part when QuantizeFrames maps the pixels. Alpha plays no part in the colour
 * keys, so pixels must arrive opaque.
 */
#include "Palette.h"

#include <algorithm>
#include <libimagequant.h>
#include <memory>
#include <unordered_map>

namespace talvex::tools {

namespace {

// Red sits in the highest bits, so sorting keys orders colours by red, then green, then blue; (1,
// 2, 3) gives 0x010203.
uint32_t Key(const RGBA& c) {
    return (c.red << 16) | (c.green << 8) | c.blue;
}

struct AttrFree {
    void operator()(liq_attr* p) const { liq_attr_destroy(p); }
};
struct HistogramFree {
    void operator()(liq_histogram* p) const { liq_histogram_destroy(p); }
};
struct ImageFree {
    void operator()(liq_image* p) const { liq_image_destroy(p); }
};
struct ResultFree {
    void operator()(liq_result* p) const { liq_result_destroy(p); }
};

// Scans for distinct colours and gives up at the first one beyond the palette's size. The palette
// and `used` are written after the scan, so a false return leaves them as they were.
bool ExactPalette(const std::vector<RgbFrame>& frames, FlicPalette& palette, size_t& used) {
    std::vector<uint32_t> colors;
    std::unordered_map<uint32_t, bool> seen;
    for (const RgbFrame& frame : frames)
        for (const RGBA& pixel : frame.pixels)
            if (seen.emplace(Key(pixel), true).second) {
                colors.push_back(Key(pixel));
                if (colors.size() > palette.size())
                    return false;
            }
    std::sort(colors.begin(), colors.end());
    for (size_t i = 0; i < colors.size(); ++i)
        palette[i] =
            FlicColor{static_cast<uint8_t>(colors[i] >> 16), static_cast<uint8_t>(colors[i] >> 8),
                      static_cast<uint8_t>(colors[i])};
    used = colors.size();
    return true;
}

Result<void> QuantizedPalette(const std::vector<RgbFrame>& frames, FlicPalette& palette,
                              size_t& used) {
    std::unique_ptr<liq_attr, AttrFree> attr(liq_attr_create());
    if (!attr || liq_set_max_colors(attr.get(), 256) != LIQ_OK)
        return Failure{"the quantiser could not start"};
    std::unique_ptr<liq_histogram, HistogramFree> histogram(liq_histogram_create(attr.get()));
    for (const RgbFrame& frame : frames) {
        // The image reads the frame's own pixel buffer, so the frame must outlive it and hold
        // width * height pixels.
        std::unique_ptr<liq_image, ImageFree> image(
            liq_image_create_rgba(attr.get(), frame.pixels.data(), frame.width, frame.height, 0));
        if (!image || liq_histogram_add_image(histogram.get(), attr.get(), image.get()) != LIQ_OK)
            return Failure{"the quantiser refused a frame"};
    }
    liq_result* raw = nullptr;
    if (liq_histogram_quantize(histogram.get(), attr.get(), &raw) != LIQ_OK || !raw)
        return Failure{"the quantiser found no palette"};
    // The C interface hands the result over through a plain pointer; from here the unique_ptr
    // frees it, and `chosen` below points into it.
    std::unique_ptr<liq_result, ResultFree> result(raw);
    // Taken before any remapping, which would refine the palette per frame.
    const liq_palette* chosen = liq_get_palette(result.get());
    used = std::min<size_t>(chosen->count, palette.size());
    for (size_t i = 0; i < used; ++i)
        palette[i] = FlicColor{chosen->entries[i].r, chosen->entries[i].g, chosen->entries[i].b};
    return {};
}

// Squared distance in RGB; on a tie the lower index wins. A colour that is in the palette has
// distance 0, so an exact palette reproduces its colours unchanged.
uint8_t Nearest(const FlicPalette& palette, size_t used, const RGBA& c) {
    int best = 0;
    long bestDistance = -1;
    for (size_t i = 0; i < used; ++i) {
        long dr = c.red - palette[i].red, dg = c.green - palette[i].green,
             db = c.blue - palette[i].blue;
        long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return static_cast<uint8_t>(best);
}

} // namespace

Result<QuantizedFrames> QuantizeFrames(const std::vector<RgbFrame>& frames) {
    QuantizedFrames quantized;
    FlicPalette& palette = quantized.palette;
    palette.fill(FlicColor{});
    size_t used = 0;
    if (!ExactPalette(frames, palette, used))
        if (Result<void> chosen = QuantizedPalette(frames, palette, used); !chosen)
            return Failure{chosen.Error()};
    if (used == 0)
        used = 1;
    // Shared by the frames: a colour is searched for once and gets the same index wherever it
    // appears again.
    std::unordered_map<uint32_t, uint8_t> cache;
    for (const RgbFrame& frame : frames) {
        std::vector<uint8_t> out(frame.pixels.size());
        for (size_t i = 0; i < frame.pixels.size(); ++i) {
            auto found = cache.find(Key(frame.pixels[i]));
            if (found == cache.end())
                found = cache.emplace(Key(frame.pixels[i]), Nearest(palette, used, frame.pixels[i]))
                            .first;
            out[i] = found->second;
        }
        quantized.indices.push_back(std::move(out));
    }
    return quantized;
}

} // namespace talvex::tools
