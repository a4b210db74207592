#pragma once
// Sixteen sound-effect slots used as a ring. Each play loads its sample into
// the next slot, freeing what that slot held, even while it still sounds.
// Finished samples stay loaded until their slot comes round again.
#include "audio/MixerHandles.h"
#include "common/FileHandle.h"

#include <array>
#include <string>
#include <vector>

namespace talvex::audio {

class SoundRing {
public:
    static constexpr int kSlots = 16;

    // Loads the sample from the region [file position, +size) into the next
    // slot and, if `play` is set, plays it at `volume` (0..255). The file is
    // closed in every case. False (ring unmoved) when the sample does not load.
    bool Play(const std::string& path, FilePtr file, long size, const BaseSampleFormat& format,
              bool play, int volume, bool absolute);
    // Frees every slot and starts the ring again at slot 0.
    void ReleaseAll();
    // Sets `volume` on the loaded samples that were played at the master volume.
    void ApplyMasterVolume(int volume);

    int NextSlot() const { return next_; }
    // The path of the sample a slot holds; empty when it holds none.
    const std::string& SlotPath(int slot) const { return slots_[slot].path; }

private:
    struct Slot {
        std::vector<Uint8> samples; // converted .raw data the chunk points into
        ChunkPtr chunk;             // freed before `samples`
        int channel = -1;
        bool absolute = false;
        std::string path;
    };
    void Release(Slot& slot);

    std::array<Slot, kSlots> slots_;
    int next_ = 0;
};

} // namespace talvex::audio
