// Sound effects and music through SDL_mixer. OutputDriver picks the output:
// 1 SDL's default, 2 ALSA directly, anything else none. "None" is SDL's
// dummy output, which mixes into nothing, so loading still works while
// nothing is played; a real output that fails to open falls back to it.
//
// Opening an output can take SDL a tenth of a second (probing sound
// servers and devices), so InitAudio opens it on a thread of its own and
// returns at once. The first call that needs the open mixer waits for that
// thread; MIDI music does not (MidiSynth takes the track over once the
// mixer is open).
#include "audio/Audio.h"

#include "audio/AudioSettings.h"
#include "audio/AudioStatus.h"
#include "audio/MusicPlayer.h"
#include "audio/QuietSoundLibrary.h"
#include "audio/SoundRing.h"
#include "platform/SdlSubsystems.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cstdio>
#include <string>
#include <thread>

namespace talvex::audio {

namespace {

constexpr int kMixChannels = 64;
constexpr int kChunkFrames = 1024;

struct AudioState {
    bool open = false;         // the mixer is open (on a real or the dummy output)
    bool soundEnabled = false; // the output is a real one
    int soundVolume = 255;
    int musicVolume = 255;
    BaseSampleFormat format;
    SoundRing sounds;
    MusicPlayer music;
    QuietSoundLibrary quietAlsa;
    bool toldNoOutput = false; // the "no sound output" line is printed once
    // The thread opening the mixer, until a call has waited for it.
    std::thread opener;
    bool opened = false; // what the opener achieved: the mixer is open
    void (*startFailed)() = nullptr;
};
AudioState audio;

int ClampVolume(int volume) {
    return volume < 0 ? 0 : volume > 255 ? 255 : volume;
}

// Ends SDL's audio. Its slow part, ending the driver (ALSA's device watcher
// may take 100 ms to stop), is done before the count of started subsystems
// is changed, so the lock on those counts is held only briefly.
void QuitAudioSubsystem() {
    SDL_AudioQuit();
    platform::EndSdlSubsystem(SDL_INIT_AUDIO);
}

// Starts SDL audio on `driver` (null: SDL's choice) and opens the mixer;
// on failure SDL_GetError says why.
bool OpenMixer(const char* driver, const BaseSampleFormat& format) {
    if (driver)
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    const bool started = platform::StartSdlSubsystem(SDL_INIT_AUDIO);
    if (driver)
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!started)
        return false;
    const Uint16 sampleFormat = format.eightBit ? AUDIO_U8 : AUDIO_S16SYS;
    if (Mix_OpenAudio(format.rate, sampleFormat, format.channels, kChunkFrames) != 0) {
        // Kept across the shutdown, which may set an error of its own.
        std::string why = SDL_GetError();
        QuitAudioSubsystem();
        SDL_SetError("%s", why.c_str());
        return false;
    }
    Mix_AllocateChannels(kMixChannels);
    Mix_Volume(-1, MIX_MAX_VOLUME);
    return true;
}

// On the opener thread: a real output, else the dummy one, then the
// decoders and the MIDI synthesiser.
void OpenOutput(bool real, const char* driver, std::string soundFont) {
    if (real) {
        audio.quietAlsa.Silence();
        if (!OpenMixer(driver, audio.format)) {
            real = false;
            if (!audio.toldNoOutput) {
                audio.toldNoOutput = true;
                std::fprintf(stderr, "no sound output: %s; playing without sound\n",
                             SDL_GetError());
            }
        }
    }
    if (!real && !OpenMixer("dummy", audio.format))
        return;
    Mix_Init(MIX_INIT_FLAC | MIX_INIT_MOD | MIX_INIT_MP3 | MIX_INIT_OGG | MIX_INIT_OPUS);
    audio.music.AttachSynth(soundFont, real);
    audio.soundEnabled = real;
    audio.opened = true;
}

// Waits for the opener. When not even the dummy output opened, audio
// start-up has failed: the handler start-up gave ends the program there.
void FinishOpening() {
    if (!audio.opener.joinable())
        return;
    audio.opener.join();
    audio.open = audio.opened;
    if (!audio.open && audio.startFailed)
        audio.startFailed();
}

bool PlaySound(const std::string& path, FilePtr file, long size, int volume, bool absolute) {
    FinishOpening();
    if (path.empty()) {
        audio.sounds.ReleaseAll();
        return true;
    }
    if (!audio.open)
        return false;
    return audio.sounds.Play(path, std::move(file), size, audio.format, audio.soundEnabled, volume,
                             absolute);
}

} // namespace

bool InitAudio(platform::PlatformWindow*, const AudioSettings& config, void (*startFailed)()) {
    CloseAudio();
    audio.startFailed = startFailed;
    audio.format.rate = config.bitRate;
    audio.format.channels = config.stereo ? 2 : 1;
    audio.format.eightBit = config.bitRate <= 11025;

    const char* driver = nullptr;
    bool real = true;
    switch (config.outputDriver) {
    case 1:
        break;
    case 2:
        driver = "alsa";
        break;
    default:
        real = false;
        break;
    }
    audio.soundVolume = ClampVolume(config.soundVolume);
    audio.musicVolume = ClampVolume(config.musicVolume);
    audio.opened = false;
    audio.soundEnabled = false;
    // Calls made before the opener is done act as on an open mixer (MIDI
    // music is handed over); FinishOpening settles it.
    audio.open = true;
    audio.music.PrepareSynth(audio.musicVolume);
    try {
        audio.opener = std::thread(OpenOutput, real, driver, config.soundFont);
    } catch (const std::system_error&) {
        OpenOutput(real, driver, config.soundFont);
        audio.open = audio.opened;
        return audio.open;
    }
    return true;
}

namespace {

// Everything stopped and released; `closeDevice` also closes the output.
void ReleaseAudio(bool closeDevice) {
    FinishOpening();
    if (!audio.open)
        return;
    audio.music.StopAndRelease();
    audio.music.DetachSynth();
    audio.sounds.ReleaseAll();
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    audio.open = false;
    audio.soundEnabled = false;
    // Closing waits for SDL's audio thread, which lets the output drain for
    // two buffers' time (about 90 ms) before it ends. With everything halted
    // and the synthesiser's hook gone it mixes only silence, and the
    // process's end takes it.
    if (!closeDevice)
        return;
    Mix_CloseAudio();
    Mix_Quit();
    QuitAudioSubsystem();
    audio.quietAlsa.Release();
}

} // namespace

void CloseAudio() {
    ReleaseAudio(true);
}

void CloseAudioAtExit() {
    ReleaseAudio(false);
}

bool AudioPlayMusic(const std::string& path, FilePtr file, long size) {
    // MIDI goes to the synthesiser, which waits for the mixer by itself.
    if (!IsMidiPath(path))
        FinishOpening();
    // Also while sound is off the old track is released, so none piles up.
    audio.music.StopAndRelease();
    if (path.empty())
        return true;
    if (!audio.open || !audio.music.Load(path, std::move(file), size))
        return false;
    // The synthesiser plays only while the output is a real one.
    if (audio.music.Kind() == MusicKind::Midi || audio.soundEnabled)
        audio.music.Start(audio.musicVolume);
    return true;
}

bool AudioPlaySound(const std::string& path, FilePtr file, long size) {
    return PlaySound(path, std::move(file), size, audio.soundVolume, false);
}

bool AudioPlaySoundAbsolute(const std::string& path, int volume, FilePtr file, long size) {
    return PlaySound(path, std::move(file), size, volume, true);
}

int AudioGetSoundVolume() {
    FinishOpening();
    return audio.soundEnabled ? audio.soundVolume : 0;
}

void AudioSetSoundVolume(int volume) {
    FinishOpening();
    if (!audio.soundEnabled)
        return;
    audio.soundVolume = ClampVolume(volume);
    audio.sounds.ApplyMasterVolume(audio.soundVolume);
    audio.music.ApplyVolume(audio.musicVolume);
}

int AudioGetMusicVolume() {
    FinishOpening();
    return audio.soundEnabled ? audio.musicVolume : 0;
}

void AudioSetMusicVolume(int volume) {
    FinishOpening();
    if (!audio.soundEnabled)
        return;
    audio.musicVolume = ClampVolume(volume);
    audio.music.ApplyVolume(audio.musicVolume);
}

bool AudioIsSoundEnabled() {
    FinishOpening();
    return audio.soundEnabled;
}
int AudioNextSoundSlot() {
    FinishOpening();
    return audio.sounds.NextSlot();
}
std::string AudioSoundSlotPath(int slot) {
    FinishOpening();
    return slot >= 0 && slot < SoundRing::kSlots ? audio.sounds.SlotPath(slot) : std::string();
}
bool AudioIsMusicLoaded() {
    FinishOpening();
    return audio.music.IsLoaded();
}
bool AudioIsMusicPlaying() {
    FinishOpening();
    if (audio.music.Kind() == MusicKind::Midi)
        return audio.music.IsPlaying() && audio.music.MidiSounds();
    return audio.music.IsPlaying() && Mix_PlayingMusic() != 0;
}
int AudioMusicKind() {
    FinishOpening();
    return audio.music.IsLoaded() ? static_cast<int>(audio.music.Kind()) : -1;
}

std::string AudioMidiSoundFont() {
    FinishOpening();
    return audio.music.MidiSoundFont();
}

} // namespace talvex::audio
