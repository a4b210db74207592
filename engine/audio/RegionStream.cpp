/*
 * Presents a stretch of an open file as an SDL stream of its own. OpenRegionStream puts a Region
 * behind the stream's data1 pointer and fills in the callbacks, which fetch it back through
 * RegionOf. Seeks and reads keep the file's real position at base plus position, and closing the
 * stream deletes the Region together with its file.
 */
#include "audio/RegionStream.h"

namespace talvex::audio {

namespace {

struct Region {
    FilePtr file;
    long base = 0;     // file position of the region's first byte
    long size = 0;     // bytes in the region
    long position = 0; // current position, relative to base
};

Region& RegionOf(SDL_RWops* stream) {
    return *static_cast<Region*>(stream->hidden.unknown.data1);
}

Sint64 RegionSize(SDL_RWops* stream) {
    return RegionOf(stream).size;
}

Sint64 RegionSeek(SDL_RWops* stream, Sint64 offset, int whence) {
    Region& region = RegionOf(stream);
    Sint64 target = 0;
    switch (whence) {
    case RW_SEEK_SET:
        target = offset;
        break;
    case RW_SEEK_CUR:
        target = region.position + offset;
        break;
    case RW_SEEK_END:
        target = region.size + offset;
        break;
    default:
        return SDL_SetError("Unknown seek origin");
    }
    // Targets past the end are accepted; RegionRead then returns 0. With base 1000 and size 200,
    // seeking -50 from the end gives target 150 and file position 1150.
    if (target < 0)
        return SDL_SetError("Seek before the start of the region");
    if (std::fseek(region.file.get(), static_cast<long>(region.base + target), SEEK_SET) != 0)
        return SDL_SetError("Seek failed");
    region.position = static_cast<long>(target);
    return target;
}

size_t RegionRead(SDL_RWops* stream, void* buffer, size_t size, size_t count) {
    Region& region = RegionOf(stream);
    if (size == 0 || count == 0 || region.position >= region.size)
        return 0;
    const size_t remaining = static_cast<size_t>(region.size - region.position);
    // Comparing by division avoids overflow in count * size. With 30 bytes left, 10 items of 4
    // give 30 / 4 = 7, so all 30 bytes are read, position moves by 30 and 7 whole items are
    // reported.
    const size_t wanted = count <= remaining / size ? count * size : remaining;
    const size_t read = std::fread(buffer, 1, wanted, region.file.get());
    region.position += static_cast<long>(read);
    return read / size;
}

size_t RegionWrite(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("The region is read-only");
    return 0;
}

int RegionClose(SDL_RWops* stream) {
    if (stream) {
        delete static_cast<Region*>(stream->hidden.unknown.data1);
        SDL_FreeRW(stream);
    }
    return 0;
}

} // namespace

RWopsPtr OpenRegionStream(FilePtr file, long size) {
    if (!file || size < 0)
        return nullptr;
    const long base = std::ftell(file.get());
    if (base < 0)
        return nullptr;
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream)
        return nullptr;
    // The region is released by RegionClose, which SDL_RWclose calls.
    auto region = std::make_unique<Region>();
    region->file = std::move(file);
    region->base = base;
    region->size = size;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->size = RegionSize;
    stream->seek = RegionSeek;
    stream->read = RegionRead;
    stream->write = RegionWrite;
    stream->close = RegionClose;
    // From here the stream owns the Region; before the hand-over, an early return lets the FilePtr
    // close the file.
    stream->hidden.unknown.data1 = region.release();
    return RWopsPtr(stream);
}

} // namespace talvex::audio
