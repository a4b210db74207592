#pragma once
// MIDI music through one General MIDI synthesiser for the whole run. The
// soundfont is loaded once, by a thread of the synthesiser's own, when the
// first MIDI track is asked for, so neither the first frame nor any music
// change waits for it. The synthesiser's sound is added to the mixer's
// output after the mix (a post-mix hook installed once), so changing or
// stopping a track never waits for the audio thread: the caller only hands
// the request over, and the synthesiser's thread swaps players under a
// lock that the audio thread alone competes for.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace talvex::audio {

struct MidiSynthParts; // the synthesiser, its settings and the playing track

class MidiSynth {
public:
    MidiSynth();
    ~MidiSynth();
    MidiSynth(const MidiSynth&) = delete;
    MidiSynth& operator=(const MidiSynth&) = delete;

    // Starts the thread, which takes requests from now on and carries them
    // out once the mixer is attached.
    void Begin();
    // Once the mixer is open (from any thread): adds the synthesiser to its
    // output. `soundFont` empty: the first installed General MIDI soundfont
    // that exists. While `enabled` is false (no real output) tracks are
    // not played.
    void Attach(const std::string& soundFont, bool enabled);
    // Ends the thread and removes the hook; the mixer stays open.
    void Detach();

    // Starts `midi` (a standard MIDI file), looping; replaces any track.
    void Play(std::vector<uint8_t> midi);
    void Stop();
    // 0..255, applied from the next rendered block.
    void SetVolume(int volume) { volume_.store(volume); }

    // Waits until every request handed over so far has been carried out
    // (for tests and diagnostics), then tells whether a track sounds.
    bool WaitAndIsPlaying();

    // The soundfont the synthesiser loaded, empty before the first track
    // or when none loaded.
    std::string LoadedSoundFont();

private:
    struct Request {
        enum class Kind { None, Play, Stop, Quit } kind = Kind::None;
        std::vector<uint8_t> midi;
    };
    void Hand(Request request);
    void Run();
    void CarryOut(Request& request);
    bool EnsureSynth();
    static void MixInto(void* self, uint8_t* stream, int length);
    void Render(uint8_t* stream, int length);

    std::unique_ptr<MidiSynthParts> parts_;
    std::atomic<int> volume_{255};
    bool begun_ = false; // the thread runs

    // Set by Attach, under requestMutex_.
    std::string soundFont_;
    bool mixerReady_ = false;
    bool enabled_ = false;

    // Between the callers and the thread: the newest request only.
    std::mutex requestMutex_;
    std::condition_variable requestReady_;
    std::condition_variable requestDone_;
    Request pending_;
    uint64_t handed_ = 0;
    uint64_t done_ = 0;
    std::thread thread_;

    // Between the thread and the audio thread: the playing track.
    std::mutex renderMutex_;
};

// The General MIDI soundfonts looked for when none is set, in order.
const std::vector<std::string>& DefaultSoundFonts();

} // namespace talvex::audio
