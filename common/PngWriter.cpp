/*
 * Checks that the pixels match the size, has libpng encode them as 8-bit RGBA into an OutputFile's
 * stream and commits it. When encoding fails, the early return destroys the OutputFile, which
 * removes the temporary file.
 */
#include "common/PngWriter.h"

#include "common/OutputFile.h"

#include <csetjmp>
#include <png.h>

namespace talvex {

namespace {

// Frees the libpng structs on every return from WriteRows; `info` is still null when its creation
// failed.
struct PngWriteOwner {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWriteOwner() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

// Kept apart from WritePng so that no object with a destructor lives in the
// frame that setjmp returns to.
bool WriteRows(std::FILE* file, int width, int height, const std::vector<RGBA>& pixels) {
    PngWriteOwner owner;
    owner.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!owner.png)
        return false;
    owner.info = png_create_info_struct(owner.png);
    if (!owner.info)
        return false;
    std::vector<png_bytep> rows(height);
    // Each entry points into the caller's pixels, `width` pixels after the one before.
    for (int y = 0; y < height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(const_cast<RGBA*>(pixels.data()) +
                                              static_cast<size_t>(y) * width);
    // libpng reports an error in the calls below by jumping back here, where setjmp then returns
    // non-zero.
    if (setjmp(png_jmpbuf(owner.png)))
        return false;
    png_init_io(owner.png, file);
    png_set_IHDR(owner.png, owner.info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(owner.png, owner.info);
    png_write_image(owner.png, rows.data());
    png_write_end(owner.png, nullptr);
    return true;
}

} // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<RGBA>& pixels) {
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height)
        return false;
    OutputFile out;
    if (!out.Open(path))
        return false;
    if (!WriteRows(out.Stream(), width, height, pixels))
        return false;
    return out.Commit();
}

} // namespace talvex
