#pragma once
// The one background music track. MIDI (.mid, .midi) goes through the
// mixer's MIDI player with a General MIDI soundfont, tracker modules (.mod,
// .s3m, .it, .xm) through its module player, .wav as a wave stream and any
// other ending as a compressed stream (Ogg Vorbis, Opus, FLAC, MP3). Every
// track loops until it is replaced or stopped. The player owns the file
// region the track streams from for as long as the track is loaded.
#include "audio/MixerHandles.h"
#include "audio/RegionStream.h"
#include "common/FileHandle.h"

#include <string>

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

    bool IsLoaded() const { return music_ != nullptr; }
    bool IsPlaying() const { return playing_; }
    MusicKind Kind() const { return kind_; }

private:
    RWopsPtr stream_; // outlives music_, which streams from it
    MusicPtr music_;
    MusicKind kind_ = MusicKind::Compressed;
    bool playing_ = false;
};

// Points the MIDI player at an installed General MIDI soundfont, unless
// SDL_SOUNDFONTS already names one. False when none is found.
bool ChooseSoundFont();

} // namespace talvex::audio
