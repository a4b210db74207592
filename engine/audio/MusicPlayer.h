#pragma once
// The one background music track. MIDI (.mid, .midi) goes to the one
// General MIDI synthesiser (MidiSynth), tracker modules (.mod,
// .s3m, .it, .xm) through its module player, .wav as a wave stream and any
// other ending as a compressed stream (Ogg Vorbis, Opus, FLAC, MP3). Every
// track loops until it is replaced or stopped. The player owns the file
// region the track streams from for as long as the track is loaded.
#include "audio/MidiSynth.h"
#include "audio/MixerHandles.h"
#include "audio/RegionStream.h"
#include "common/FileHandle.h"

#include <cstdint>
#include <string>
#include <vector>

namespace talvex::audio {

enum class MusicKind { Compressed = 0, Wave = 1, Module = 2, Midi = 3 };

class MusicPlayer {
public:
    // Loads the track by the path's ending; the file is the player's from
    // now on and is closed on failure.
    bool Load(const std::string& path, FilePtr file, long size);
    // Starts the loaded track, looping, at `volume` (0..255).
    void Start(int volume);
    // Stops the track if it plays, then releases it and its file.
    void StopAndRelease();
    void ApplyVolume(int volume);

    // The synthesiser's life: Begin before the mixer opens, Attach once it
    // is open, Detach before it closes (MidiSynth).
    void PrepareSynth(int volume);
    void AttachSynth(const std::string& soundFont, bool enabled);
    void DetachSynth();

    bool IsLoaded() const { return music_ != nullptr || !midi_.empty(); }
    bool IsPlaying() const { return playing_; }
    MusicKind Kind() const { return kind_; }
    // For a MIDI track: waits until the synthesiser has taken it, then
    // tells whether it sounds.
    bool MidiSounds() { return synth_.WaitAndIsPlaying(); }
    std::string MidiSoundFont() { return synth_.LoadedSoundFont(); }

private:
    RWopsPtr stream_; // outlives music_, which streams from it
    MusicPtr music_;
    std::vector<uint8_t> midi_; // the loaded MIDI file
    MidiSynth synth_;
    MusicKind kind_ = MusicKind::Compressed;
    bool playing_ = false;
};

// .mid and .midi, in any case.
bool IsMidiPath(const std::string& path);

} // namespace talvex::audio
