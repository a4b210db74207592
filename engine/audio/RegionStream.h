#pragma once
// An SDL read stream over one region of an open file: from the file's
// position at hand-over for `size` bytes. Reads never pass the region's end
// and positions count from its start, so a sound or a music track can be
// read from inside a package as well as from a loose file.
#include "common/FileHandle.h"

#include <SDL.h>
#include <memory>

namespace talvex::audio {

struct RWopsCloser {
    void operator()(SDL_RWops* stream) const {
        if (stream)
            SDL_RWclose(stream);
    }
};
using RWopsPtr = std::unique_ptr<SDL_RWops, RWopsCloser>;

// The stream owns the file and closes it when the stream is closed. Null
// when there is no file, the size is negative or the position is unknown.
RWopsPtr OpenRegionStream(FilePtr file, long size);

} // namespace talvex::audio
