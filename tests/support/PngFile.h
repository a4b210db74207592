/*
 * Encodes a Surface with libpng as 8-bit RGBA. WritePngFile owns the file, the libpng structures
 * and the row pointers, and WriteRows does the calls that may fail.
 */
#pragma once
// Writes small RGBA pictures as PNG files for the game fixtures.
#include "common/FileHandle.h"
#include "common/Surface.h"

#include <csetjmp>
#include <cstdio>
#include <png.h>
#include <string>
#include <vector>

namespace talvex::test {

namespace pngfile {
inline bool WriteRows(png_structp png, png_infop info, std::FILE* file, const Surface& picture,
                      png_bytepp rows) {
    // libpng reports errors by jumping back here. The row vector lives in the caller, so the jump
    // skips no destructor.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, picture.Width(), picture.Height(), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}
} // namespace pngfile

inline bool WritePngFile(const std::string& path, const talvex::Surface& picture) {
    talvex::FilePtr file(std::fopen(path.c_str(), "wb"));
    // The file is opened first, so an empty picture still leaves an empty file behind.
    if (!file || picture.Empty())
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_bytep> rows;
    // Pointers into the picture, not copies, so it must stay unchanged until the write ends.
    for (int y = 0; y < picture.Height(); ++y)
        rows.push_back(const_cast<png_bytep>(reinterpret_cast<const png_byte*>(&picture.At(0, y))));
    bool ok = info && pngfile::WriteRows(png, info, file.get(), picture, rows.data());
    // Reached on success and failure alike; libpng accepts a null structure here.
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return ok;
}

} // namespace talvex::test
