/*
 * Holds the steps shared by the Tiled readers: passing a group's look down to its layers, checking
 * layer sizes, decoding cell data and resolving file paths. Base64 data goes from text to bytes,
 * is inflated if compressed, and is then joined four bytes at a time into tile numbers; CSV is
 * parsed directly. The size check belongs before the decoding, since the expected cell count sets
 * how much memory the decoders may use. Failure texts are the end of a sentence, to which the
 * caller adds the layer's name in front.
 */
#include "TiledData.h"

#include "common/TextNumbers.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <zlib.h>

namespace talvex::tiled {

namespace {

// Product of two channels where 255 stands for 1, rounded to nearest by the added 127: 255 leaves
// the other value as it is, and 128 with 128 gives 64.
uint8_t Multiply(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}

} // namespace

bool CombineLook(const LayerLook& parent, bool visible, double opacity, const std::string& tint,
                 double offsetX, double offsetY, LayerLook& out) {
    // Starting from the parent makes offsets, opacity and tint add up through nested groups. When
    // the tint is refused, the other values are already set and the tint is still the parent's.
    out = parent;
    out.visible = parent.visible && visible;
    // The layer's own opacity is held to 0 to 1 before it is multiplied: 0.5 inside a group of 0.5
    // gives 0.25.
    out.opacity = parent.opacity * std::min(1.0, std::max(0.0, opacity));
    out.offsetX += offsetX;
    out.offsetY += offsetY;
    if (tint.empty())
        return true;
    std::string digits = tint[0] == '#' ? tint.substr(1) : tint;
    if (digits.size() != 6 && digits.size() != 8)
        return false;
    uint8_t bytes[4] = {255, 255, 255, 255};
    // Bytes are in the order alpha, red, green, blue. Six digits start at red and leave alpha at
    // 255, which keeps the parent's alpha; "#80ff0000" gives alpha 128 and red 255.
    size_t first = digits.size() == 8 ? 0 : 1;
    for (size_t i = 0; i < digits.size() / 2; ++i) {
        int high = HexDigit(digits[2 * i]), low = HexDigit(digits[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes[first + i] = static_cast<uint8_t>(high * 16 + low);
    }
    out.tint.alpha = Multiply(out.tint.alpha, bytes[0]);
    out.tint.red = Multiply(out.tint.red, bytes[1]);
    out.tint.green = Multiply(out.tint.green, bytes[2]);
    out.tint.blue = Multiply(out.tint.blue, bytes[3]);
    return true;
}

void ApplyLook(const LayerLook& look, TiledLayer& layer) {
    layer.visible = look.visible;
    layer.opacity = look.opacity;
    layer.tint = look.tint;
    layer.offsetX = look.offsetX;
    layer.offsetY = look.offsetY;
}

Result<void> LayerSizeAllowed(long long width, long long height) {
    // With both sides limited first, the product below is under 2^32 and cannot overflow a long
    // long. A layer of 4096x4096 has exactly MaxLayerCells cells and passes.
    if (width < 0 || height < 0 || width > 65535 || height > 65535)
        return Failure{"is " + std::to_string(width) + "x" + std::to_string(height) +
                       " tiles; at most 65535 fit on a side"};

    if (width * height > MaxLayerCells)
        return Failure{"is " + std::to_string(width) + "x" + std::to_string(height) +
                       " tiles, more than " + std::to_string(MaxLayerCells) + " cells"};
    return {};
}

namespace {

// Padding and white space are skipped wherever they stand, and padding is not required. Up to six
// bits left over at the end are dropped.
bool DecodeBase64(const std::string& text, std::vector<uint8_t>& out) {
    out.clear();
    uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        int value;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '+')
            value = 62;
        else if (c == '/')
            value = 63;
        else if (c == '=' || c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue;
        else
            return false;
        // Six bits come in per character and a byte goes out once eight are there. "TW" is 19 and
        // 22, so the buffer is 1238 with 12 bits; shifted right by 4 that gives 77. Bits already
        // written stay above and are cut off by the cast to a byte.
        buffer = (buffer << 6) | value;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(buffer >> bits));
        }
    }
    return true;
}

// Inflates zlib or gzip data, stopping once more than `limit` bytes came out.
bool Inflate(const std::vector<uint8_t>& in, size_t limit, std::vector<uint8_t>& out) {
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    // 15 is the largest window, and adding 32 lets zlib tell zlib and gzip headers apart by
    // itself. The zeroed stream makes it use its default allocator.
    if (inflateInit2(&stream, 15 + 32) != Z_OK)
        return false;
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    out.clear();
    uint8_t chunk[65536];
    int status = Z_OK;
    // The limit keeps a small input from unpacking into huge memory; the output can pass it by at
    // most one chunk. Stopping there before the stream's end counts as failure.
    while (status == Z_OK && out.size() <= limit) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)
            break; // input ended without the stream's end
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END;
}

} // namespace

Result<std::vector<uint32_t>> DecodeBase64Gids(const std::string& text,
                                               const std::string& compression, size_t expected) {
    std::vector<uint8_t> bytes;
    if (!DecodeBase64(text, bytes))
        return Failure{"holds data that is not base64"};
    if (compression == "zlib" || compression == "gzip") {
        std::vector<uint8_t> raw;
        if (!Inflate(bytes, expected * 4, raw))
            return Failure{"holds " + compression + " data that cannot be unpacked"};
        bytes.swap(raw);
    } else if (!compression.empty()) {
        return Failure{"is compressed with " + compression +
                       "; save the map with zlib, gzip, no compression or CSV"};
    }
    // Also catches data that unpacked to slightly more than expected, which Inflate may still
    // accept.
    if (bytes.size() != expected * 4)
        return Failure{"holds " + std::to_string(bytes.size() / 4) + " cells, not " +
                       std::to_string(expected)};
    std::vector<uint32_t> gids(expected);
    // Tile numbers are stored low byte first. The top byte holds the flip bits and is widened to
    // unsigned before the shift, which would otherwise reach the sign bit: 5, 0, 0, 128 gives
    // 0x80000005, tile number 5 flipped horizontally.
    for (size_t i = 0; i < expected; ++i)
        gids[i] = bytes[4 * i] | (bytes[4 * i + 1] << 8) | (bytes[4 * i + 2] << 16) |
                  (static_cast<uint32_t>(bytes[4 * i + 3]) << 24);
    return gids;
}

Result<std::vector<uint32_t>> DecodeCsvGids(const std::string& text, size_t expected) {
    std::vector<uint32_t> gids;
    size_t i = 0;
    while (i < text.size()) {
        // Runs of commas and white space count as one separator, so line ends and a trailing comma
        // add no cell.
        while (i < text.size() &&
               (text[i] == ',' || std::isspace(static_cast<unsigned char>(text[i]))))
            ++i;
        if (i >= text.size())
            break;
        uint64_t value = 0;
        size_t start = i;
        // The value is tested before another digit is added, so it stays far below the 64-bit
        // limit however long the number is.
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && value <= 0xFFFFFFFFull)
            value = value * 10 + (text[i++] - '0');
        if (i == start || value > 0xFFFFFFFFull ||
            (i < text.size() && text[i] != ',' &&
             !std::isspace(static_cast<unsigned char>(text[i]))))
            return Failure{"holds CSV data that is not a list of tile numbers"};
        // Stops at the first surplus cell, so the list never grows past the expected size.
        if (gids.size() == expected)
            return Failure{"holds more than " + std::to_string(expected) + " cells"};
        gids.push_back(static_cast<uint32_t>(value));
    }
    if (gids.size() != expected)
        return Failure{"holds " + std::to_string(gids.size()) + " cells, not " +
                       std::to_string(expected)};
    return gids;
}

std::string NormalisePath(const std::string& path) {
    bool absolute = !path.empty() && path[0] == '/';
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        std::string part = path.substr(start, slash - start);
        start = slash + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // Only a real name can be taken back; a ".." that was kept stays. "a/../../b" becomes
            // "../b", and "/../b" becomes "/b".
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
            continue;
        }
        parts.push_back(part);
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i ? "/" : "") + parts[i];
    return out.empty() ? "." : out;
}

std::string ResolvePath(const std::string& file, const std::string& relative) {
    if (!relative.empty() && relative[0] == '/')
        return NormalisePath(relative);
    // The directory keeps its slash, and is empty for a file without one. "../tiles/a.tsx" named
    // in "maps/town.tmj" gives "tiles/a.tsx".
    size_t slash = file.rfind('/');
    std::string directory = slash == std::string::npos ? "" : file.substr(0, slash + 1);
    return NormalisePath(directory + relative);
}

bool ReadTextFile(TiledFiles& files, const std::string& path, std::string& text) {
    FilePtr file = files.Open(path);
    if (!file)
        return false;
    text.clear();
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        text.append(buffer, got);
    // fread gives 0 both at the end and on an error, and ferror tells them apart. After an error
    // `text` may hold part of the file.
    return !std::ferror(file.get());
}

} // namespace talvex::tiled
