/*
 * Builds image files in memory and passes them to Surface::Load through a temporary file. MakePng
 * goes through libpng, which supplies the compression and the chunk checksums. MakeBmp and MakePcx
 * write their headers by hand and do not check the sizes against the data, so a test can also
 * describe a picture that its bytes cannot hold.
 */
#include "Fixtures.h"

#include "support/ByteWriter.h"

#include <algorithm>
#include <png.h>

namespace talvex::test {

FilePtr FileWith(const Bytes& bytes) {
    FilePtr file(std::tmpfile());
    if (file) {
        std::fwrite(bytes.data(), 1, bytes.size(), file.get());
        // Besides moving to the start, this is the repositioning that C requires between writing a
        // stream and reading it.
        std::rewind(file.get());
    }
    return file;
}

bool LoadBytes(const Bytes& bytes, Surface& surface) {
    FilePtr file = FileWith(bytes);
    return surface.Load(file.get());
}

namespace {
void WriteToBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
void FlushNothing(png_structp) {}
} // namespace

Bytes MakePng(const PngPlan& plan) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, so a plan it rejects gives an empty result.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, WriteToBytes, FlushNothing);
    png_set_IHDR(png, info, plan.width, plan.height, plan.bitDepth, plan.colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (RGBA c : plan.palette)
        palette.push_back(png_color{c.red, c.green, c.blue});
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!plan.transparency.empty())
        png_set_tRNS(png, info, plan.transparency.data(),
                     static_cast<int>(plan.transparency.size()), nullptr);
    png_write_info(png, info);
    for (const Bytes& row : plan.rows)
        png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes MakeBmp(int32_t width, int32_t height, int bits, uint32_t compression,
              const std::vector<RGBA>& palette, const Bytes& data, uint32_t fileSize) {
    // Pixel data follows both headers and four bytes per palette entry: two entries give 14 + 40 +
    // 8 = 62.
    const uint32_t offset = 14 + 40 + static_cast<uint32_t>(palette.size()) * 4;
    Bytes out{'B', 'M'};
    Put32(out, fileSize ? fileSize : offset + static_cast<uint32_t>(data.size()));
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    // A negative height, meaning top row first, keeps its two's complement bits: -2 is stored as
    // 0xFFFFFFFE.
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, bits);
    Put32(out, compression);
    for (int i = 0; i < 5; ++i)
        Put32(out, 0);
    for (RGBA c : palette) {
        out.push_back(c.blue);
        out.push_back(c.green);
        out.push_back(c.red);
        out.push_back(0);
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes MakePcx(int width, int height, int planes, int bytesPerLine, const Bytes& data) {
    // Zero-filled, so header bytes not set below stay 0.
    Bytes out(128 + data.size(), 0);
    std::copy(data.begin(), data.end(), out.begin() + 128);
    out[0] = 10;
    out[1] = 5;
    out[2] = 1;
    out[3] = 8;
    Set16(out, 4, 0);
    Set16(out, 6, 0);
    // The header holds the last column and row, not the size: width 4 is stored as 0 to 3.
    Set16(out, 8, width - 1);
    Set16(out, 10, height - 1);
    out[65] = static_cast<uint8_t>(planes);
    Set16(out, 66, bytesPerLine);
    return out;
}

} // namespace talvex::test
