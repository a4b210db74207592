/*
 * Checks every piece first and only then encodes the header and pieces in array order, so a
 * refused style leaves the caller's bytes untouched.
 */
#include "common/WindowStyleWriter.h"

#include "common/ByteWriter.h"

namespace talvex {

bool EncodeWindowStyle(const std::array<WindowStylePiece, WindowStylePieceCount>& pieces,
                       std::vector<uint8_t>& bytes) {
    for (const WindowStylePiece& piece : pieces)
        if (piece.width < 0 || piece.height < 0 || piece.width > MaxWindowStylePieceSide ||
            piece.height > MaxWindowStylePieceSide ||
            piece.pixels.size() != static_cast<size_t>(piece.width) * piece.height)
            return false;
    ByteWriter out;
    out.Text(".rws");
    out.U16(2);
    out.U8(0); // the edge size belongs to version 1
    // Pads from the current size, so the first piece starts at byte 64 however many header fields
    // precede it.
    out.Zeros(64 - out.Size());
    for (const WindowStylePiece& piece : pieces) {
        out.U16(piece.width);
        out.U16(piece.height);
        out.Pixels(piece.pixels.data(), piece.pixels.size());
    }
    bytes = out.Take();
    return true;
}

} // namespace talvex
