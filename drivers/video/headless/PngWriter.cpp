/*
 * Encodes RGBA pixels into a PNG file through libpng. WritePng opens the file, creates the libpng
 * structures and builds a table of row pointers, then WriteRows sends header, pixels and trailer
 * in that order. Failures come back as false, and a file already opened by then is not removed.
 */
#include "drivers/video/headless/PngWriter.h"

#include "common/FileHandle.h"

#include <csetjmp>
#include <png.h>
#include <vector>

namespace talvex::drivers {

namespace {

// Owns the libpng write structures.
class PngWriteStruct {
public:
    // Either creation can give null, so Valid must be checked before the pointers are used.
    PngWriteStruct() {
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (png_)
            info_ = png_create_info_struct(png_);
    }
    ~PngWriteStruct() { png_destroy_write_struct(&png_, info_ ? &info_ : nullptr); }
    PngWriteStruct(const PngWriteStruct&) = delete;
    PngWriteStruct& operator=(const PngWriteStruct&) = delete;
    bool Valid() const { return png_ && info_; }
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

// libpng reports errors by longjmp: everything with a destructor lives in
// the caller, so only plain values are live here.
bool WriteRows(png_structp png, png_infop info, std::FILE* file, int width, int height,
               png_bytepp rows) {
    // Returns 0 when first called; a libpng error further down jumps back here with a nonzero
    // value. It therefore has to come before the other libpng calls.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

} // namespace

bool WritePng(const std::string& path, int width, int height, const RGBA* pixels) {
    if (!pixels || width <= 0 || height <= 0)
        return false;
    FilePtr file(std::fopen(path.c_str(), "wb"));
    if (!file)
        return false;
    PngWriteStruct writer;
    if (!writer.Valid())
        return false;
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    // The rows point straight into the caller's pixels without a copy; the cast is there because
    // libpng's row pointers are not const.
    for (int y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(
            reinterpret_cast<const png_byte*>(pixels + static_cast<size_t>(y) * width));
    bool written = WriteRows(writer.png(), writer.info(), file.get(), width, height, rows.data());
    // Buffered bytes may reach the disk only now, so a write error can first show here.
    return written && std::fflush(file.get()) == 0;
}

} // namespace talvex::drivers
