#include "audio/MidiSynth.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fluidsynth.h>
#include <sys/stat.h>

namespace talvex::audio {

struct MidiSynthParts {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr; // the playing track; null when none
    std::string loaded;               // the soundfont in the synthesiser
    bool failed = false;              // no soundfont loaded: MIDI stays silent
    int appliedVolume = -1;
    // The mixer's output format.
    int rate = 22050;
    Uint16 format = AUDIO_S16SYS;
    int channels = 2;
    std::vector<int16_t> block; // one rendered block, stereo
};

namespace {

// SDL_mixer's own MIDI player sets the synthesiser's gain to 1.2 at full
// volume (the synthesiser's default is 0.2); tracks sound as loud as they did.
constexpr float FullVolumeGain = 1.2f;

bool IsFile(const std::string& path) {
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The soundfonts to try: the setting, then SDL_SOUNDFONTS (a list split at
// ':', as SDL_mixer reads it), then the installed defaults.
std::vector<std::string> SoundFontCandidates(const std::string& setting) {
    std::vector<std::string> candidates;
    if (!setting.empty())
        candidates.push_back(setting);
    if (const char* listed = std::getenv("SDL_SOUNDFONTS")) {
        std::string list = listed;
        size_t start = 0;
        while (start <= list.size()) {
            size_t end = list.find(':', start);
            if (end == std::string::npos)
                end = list.size();
            if (end > start)
                candidates.push_back(list.substr(start, end - start));
            start = end + 1;
        }
    }
    for (const std::string& path : DefaultSoundFonts())
        candidates.push_back(path);
    return candidates;
}

int16_t Saturated(int value) {
    return static_cast<int16_t>(std::clamp(value, -32768, 32767));
}

} // namespace

const std::vector<std::string>& DefaultSoundFonts() {
    // The smallest good General MIDI soundfont Debian ships first (package
    // csound-soundfont, 4 MB: every program and drum kit, as loud as the
    // large one), then timgm6mb-soundfont (6 MB) and fluid-soundfont-gm
    // (148 MB, through the alternatives link and by name).
    static const std::vector<std::string> paths = {
        "/usr/share/sounds/sf2/sf_GMbank.sf2",  "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/soundfonts/default.sf2",    "/usr/share/soundfonts/FluidR3_GM.sf2",
    };
    return paths;
}

MidiSynth::MidiSynth() : parts_(std::make_unique<MidiSynthParts>()) {}

MidiSynth::~MidiSynth() {
    Detach();
}

void MidiSynth::Begin() {
    Detach();
    {
        std::lock_guard<std::mutex> lock(requestMutex_);
        pending_ = Request{};
        handed_ = done_ = 0;
        mixerReady_ = false;
        enabled_ = false;
    }
    thread_ = std::thread(&MidiSynth::Run, this);
    begun_ = true;
}

void MidiSynth::Attach(const std::string& soundFont, bool enabled) {
    int rate = 0;
    int channels = 0;
    Uint16 format = 0;
    if (!begun_ || Mix_QuerySpec(&rate, &format, &channels) == 0)
        return;
    // The thread reads these only after it saw mixerReady_ under the lock.
    parts_->rate = rate;
    parts_->format = format;
    parts_->channels = channels;
    Mix_SetPostMix(&MidiSynth::MixInto, this);
    std::lock_guard<std::mutex> lock(requestMutex_);
    soundFont_ = soundFont;
    enabled_ = enabled;
    mixerReady_ = true;
    requestReady_.notify_one();
}

void MidiSynth::Detach() {
    if (!begun_)
        return;
    begun_ = false;
    bool hooked = false;
    {
        std::lock_guard<std::mutex> lock(requestMutex_);
        hooked = mixerReady_;
    }
    // The hook goes first: once it returns, the audio thread no longer
    // renders.
    if (hooked)
        Mix_SetPostMix(nullptr, nullptr);
    Hand(Request{Request::Kind::Quit, {}});
    thread_.join();
    if (parts_->player)
        delete_fluid_player(parts_->player);
    if (parts_->synth)
        delete_fluid_synth(parts_->synth);
    if (parts_->settings)
        delete_fluid_settings(parts_->settings);
    parts_ = std::make_unique<MidiSynthParts>();
}

void MidiSynth::Play(std::vector<uint8_t> midi) {
    if (begun_)
        Hand(Request{Request::Kind::Play, std::move(midi)});
}

void MidiSynth::Stop() {
    if (begun_)
        Hand(Request{Request::Kind::Stop, {}});
}

void MidiSynth::Hand(Request request) {
    std::lock_guard<std::mutex> lock(requestMutex_);
    // Only the newest request matters: a track replaced before it started
    // is never loaded. An end stays an end.
    if (pending_.kind != Request::Kind::Quit)
        pending_ = std::move(request);
    ++handed_;
    requestReady_.notify_one();
}

bool MidiSynth::WaitAndIsPlaying() {
    if (!begun_)
        return false;
    {
        std::unique_lock<std::mutex> lock(requestMutex_);
        requestDone_.wait(lock, [this] { return done_ == handed_ || !mixerReady_; });
    }
    std::lock_guard<std::mutex> lock(renderMutex_);
    return parts_->player != nullptr;
}

std::string MidiSynth::LoadedSoundFont() {
    WaitAndIsPlaying();
    std::lock_guard<std::mutex> lock(renderMutex_);
    return parts_->loaded;
}

void MidiSynth::Run() {
    while (true) {
        Request request;
        uint64_t taken = 0;
        {
            std::unique_lock<std::mutex> lock(requestMutex_);
            requestReady_.wait(lock, [this] {
                return pending_.kind == Request::Kind::Quit ||
                       (mixerReady_ && pending_.kind != Request::Kind::None);
            });
            request = std::move(pending_);
            pending_ = Request{};
            taken = handed_;
        }
        if (request.kind == Request::Kind::Quit)
            return;
        if (!enabled_)
            request.kind = Request::Kind::Stop;
        CarryOut(request);
        std::lock_guard<std::mutex> lock(requestMutex_);
        done_ = taken;
        requestDone_.notify_all();
    }
}

// Made on the thread at the first track: loading the soundfont takes from
// milliseconds (a small one) to a third of a second (a large one).
bool MidiSynth::EnsureSynth() {
    MidiSynthParts& parts = *parts_;
    if (parts.synth || parts.failed)
        return parts.synth != nullptr;
    parts.settings = new_fluid_settings();
    if (parts.settings) {
        fluid_settings_setnum(parts.settings, "synth.sample-rate", parts.rate);
        // Rendering stays on the audio thread alone: no worker threads of
        // the synthesiser's, and the tracks are timed by the samples
        // rendered rather than by a timer thread.
        fluid_settings_setint(parts.settings, "synth.cpu-cores", 1);
        fluid_settings_setstr(parts.settings, "player.timing-source", "sample");
        parts.synth = new_fluid_synth(parts.settings);
    }
    if (parts.synth) {
        for (const std::string& path : SoundFontCandidates(soundFont_)) {
            if (!IsFile(path)) {
                if (path == soundFont_)
                    std::fprintf(stderr, "SoundFont=%s: no such file\n", path.c_str());
                continue;
            }
            if (fluid_synth_sfload(parts.synth, path.c_str(), 1) != FLUID_FAILED) {
                std::lock_guard<std::mutex> lock(renderMutex_);
                parts.loaded = path;
                break;
            }
            std::fprintf(stderr, "%s is no soundfont that loads\n", path.c_str());
        }
    }
    if (parts.loaded.empty()) {
        std::fprintf(stderr, "no General MIDI soundfont: MIDI music is silent\n");
        parts.failed = true;
        if (parts.synth)
            delete_fluid_synth(parts.synth);
        parts.synth = nullptr;
        return false;
    }
    return true;
}

void MidiSynth::CarryOut(Request& request) {
    if (request.kind == Request::Kind::Stop) {
        std::lock_guard<std::mutex> lock(renderMutex_);
        if (parts_->player) {
            delete_fluid_player(parts_->player);
            parts_->player = nullptr;
            fluid_synth_all_sounds_off(parts_->synth, -1);
        }
        return;
    }
    if (!EnsureSynth())
        return;
    fluid_player_t* player = new_fluid_player(parts_->synth);
    if (!player)
        return;
    if (fluid_player_add_mem(player, request.midi.data(), request.midi.size()) != FLUID_OK) {
        delete_fluid_player(player);
        return;
    }
    fluid_player_set_loop(player, -1);
    // The swap, under the lock the audio thread renders under: a player is
    // never changed while it plays a block.
    std::lock_guard<std::mutex> lock(renderMutex_);
    if (parts_->player)
        delete_fluid_player(parts_->player);
    // Each track starts from a silent synthesiser with its programs and
    // controllers reset.
    fluid_synth_system_reset(parts_->synth);
    parts_->player = player;
    fluid_player_play(player);
}

void MidiSynth::MixInto(void* self, uint8_t* stream, int length) {
    static_cast<MidiSynth*>(self)->Render(stream, length);
}

// On the audio thread, after the mixer's own mix: adds one block of the
// synthesiser's sound to it.
void MidiSynth::Render(uint8_t* stream, int length) {
    std::lock_guard<std::mutex> lock(renderMutex_);
    MidiSynthParts& parts = *parts_;
    if (!parts.player || !parts.synth)
        return;
    const int volume = volume_.load();
    if (volume != parts.appliedVolume) {
        parts.appliedVolume = volume;
        fluid_synth_set_gain(parts.synth, FullVolumeGain * static_cast<float>(volume) / 255.0f);
    }
    const bool eightBit = SDL_AUDIO_BITSIZE(parts.format) == 8;
    const int bytesPerFrame = (eightBit ? 1 : 2) * parts.channels;
    const int frames = length / bytesPerFrame;
    if (frames <= 0)
        return;
    parts.block.resize(static_cast<size_t>(frames) * 2);
    int16_t* block = parts.block.data();
    fluid_synth_write_s16(parts.synth, frames, block, 0, 2, block, 1, 2);
    for (int frame = 0; frame < frames; ++frame) {
        const int left = block[frame * 2];
        const int right = block[frame * 2 + 1];
        for (int channel = 0; channel < parts.channels; ++channel) {
            // Mono takes the mean of both sides; more than two channels
            // take left and right in turn.
            const int sample =
                parts.channels == 1 ? (left + right) / 2 : (channel % 2 == 0 ? left : right);
            const int index = frame * parts.channels + channel;
            if (eightBit) {
                const int mixed = (stream[index] - 128) + sample / 256;
                stream[index] = static_cast<uint8_t>(std::clamp(mixed, -128, 127) + 128);
            } else {
                int16_t current;
                std::memcpy(&current, stream + index * 2, sizeof current);
                const int16_t mixed = Saturated(current + sample);
                std::memcpy(stream + index * 2, &mixed, sizeof mixed);
            }
        }
    }
}

} // namespace talvex::audio
