/*
 * Lets a test drive map-engine code without a window, real scripts or real time. Calls from the
 * engine are appended to public lists or answered from public fields, which the test sets
 * beforehand and examines afterwards. Time is a plain counter that moves in PresentFrame,
 * RefreshInput and WaitSlice, or when the test changes it, so runs are repeatable. WriteSpriteset
 * adds generated spritesets to the host's folder, where OpenFile can find them.
 */
#pragma once
// A map-engine host for tests: files from a scratch folder, scripts as
// recorded calls with optional actions, keys set by the test, a clock the
// test moves, and every blit recorded.
#include "common/Spriteset.h"
#include "graphics/VideoDriver.h"
#include "map/MapEngineHost.h"
#include "support/MapFixture.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace talvex::test {

struct Blit {
    video::Image image;
    int x;
    int y;
};

class FakeHost : public map::MapEngineHost {
public:
    explicit FakeHost(const std::string& folder) : root(fixture::TempDir(folder)) {}

    std::string root;
    std::vector<std::string> messages;
    std::vector<std::string> warnings;
    bool exitRequested = false;
    // One list for scripts, music, fades and frame-rate texts, so a test can check their order
    // against each other.
    std::vector<std::string> calls; // "game:Name", "map:Name", "music:path", "fade-out:ms"...
    // Keys carry the prefix, as in actions["map:Door"]; a name without an entry is only recorded.
    std::map<std::string, std::function<void()>> actions; // run when "game:X"/"map:X" is called
    std::vector<std::string> checks;  // names given to bindings, hooks, triggers, doodads
    std::set<std::string> mapScripts; // scripts that load
    bool hasMapScript = false;
    // Keys held down: reading them changes nothing, unlike queuedKeys, where each read removes
    // one.
    std::set<int> keys;
    std::vector<int> queuedKeys;
    std::vector<Blit> blits;
    std::vector<RGBA> masks;
    int presented = 0;
    int width = 320;
    int height = 240;
    // With msPerPresent at 20 and msPerRefresh at 5, a loop that refreshes and presents once moves
    // this by 25.
    uint32_t clock = 0;
    uint32_t msPerPresent = 0; // how long drawing a frame takes
    uint32_t msPerRefresh = 0;
    std::function<void()> onRefresh; // runs in every RefreshInput

    void Write(const std::string& path, const fixture::Bytes& bytes) {
        fixture::WriteBytes(root + "/" + path, bytes);
    }

    // Unlike a real exit this returns to the caller, so engine code carries on until it asks for
    // the flag. IsGameEnding reads the same flag.
    void ExitWithMessage(const std::string& text) override {
        messages.push_back(text);
        exitRequested = true;
    }
    void Warn(const std::string& text) override { warnings.push_back(text); }
    bool IsExitRequested() override { return exitRequested; }
    void SetExitRequested(bool requested) override { exitRequested = requested; }
    bool IsGameEnding() override { return exitRequested; }
    FilePtr OpenFile(const std::string& path) override {
        // A missing file gives an empty FilePtr, because fopen returns null.
        return FilePtr(std::fopen((root + "/" + path).c_str(), "rb"));
    }
    long FileSize(const std::string&) override { return 0; }
    void CallGameFunction(const std::string& name) override { Call("game:" + name); }
    void CheckGameFunction(const std::string& name, const std::string& use) override {
        // Only the name and its use are noted, as "game:Name (use)"; the action is not run and the
        // check cannot fail.
        checks.push_back("game:" + name + " (" + use + ")");
    }
    void CheckMapFunction(const std::string& name, const std::string& use) override {
        checks.push_back("map:" + name + " (" + use + ")");
    }
    bool StartMapScript(const std::string& path) override {
        // Recorded before the lookup, so a script that is not in mapScripts still shows up as
        // tried. Such a failed start also clears hasMapScript, even if a script was running.
        calls.push_back("start:" + path);
        hasMapScript = mapScripts.count(path) != 0;
        return hasMapScript;
    }
    bool HasMapScript() override { return hasMapScript; }
    void CallMapFunction(const std::string& name) override { Call("map:" + name); }
    void EndMapScript() override { hasMapScript = false; }
    void PlayMusic(const std::string& path) override { calls.push_back("music:" + path); }
    int ScreenWidth() override { return width; }
    int ScreenHeight() override { return height; }
    void BlitImage(video::Image image, int x, int y) override {
        // Blits pile up over frames with no mark between them; a test that wants a single frame
        // clears the list first.
        blits.push_back(Blit{image, x, y});
    }
    void ApplyColorMask(RGBA color) override { masks.push_back(color); }
    void PresentFrame() override {
        ++presented;
        clock += msPerPresent;
    }
    void FadeOut(int ms) override { calls.push_back("fade-out:" + std::to_string(ms)); }
    void FadeIn(int ms) override { calls.push_back("fade-in:" + std::to_string(ms)); }
    void DrawFrameRate(const std::string& text) override { calls.push_back("fps:" + text); }
    void RefreshInput() override {
        // The clock moves before the hook, so onRefresh sees the new time. It can change keys or
        // request the exit, which is how a test steers a loop from inside.
        clock += msPerRefresh;
        if (onRefresh)
            onRefresh();
    }
    bool IsKeyPressed(int key) override { return keys.count(key) != 0; }
    bool AreKeysLeft() override { return !queuedKeys.empty(); }
    // Oldest key first. Call it only when AreKeysLeft() is true, since front() of an empty vector
    // is undefined.
    int GetQueuedKey() override {
        int key = queuedKeys.front();
        queuedKeys.erase(queuedKeys.begin());
        return key;
    }
    uint32_t Milliseconds() override { return clock; }
    // Each slice counts as one millisecond, so a loop that waits for a later time ends without
    // sleeping.
    void WaitSlice() override { ++clock; }

    int CallCount(const std::string& call) const {
        int count = 0;
        for (const std::string& c : calls)
            count += c == call;
        return count;
    }

protected:
    // Images as the game's host makes them: none until a driver is loaded.
    video::Image CreateImage(int w, int h, const RGBA* pixels) override {
        return video::CreateImage(w, h, pixels);
    }
    void DestroyImage(video::Image image) override { video::DestroyImage(image); }

private:
    void Call(const std::string& call) {
        // Recorded before the action runs, so calls made from within the action come after it in
        // the list.
        calls.push_back(call);
        auto it = actions.find(call);
        if (it != actions.end())
            it->second();
    }
};

// Writes an .rss with `directions` directions of `frames` frames each
// (delay `delay`), of size w × h and base rectangle `base`.
inline void WriteSpriteset(FakeHost& host, const std::string& name, SpritesetBase base,
                           int directions = 8, int frames = 2, int delay = 3, int w = 16,
                           int h = 16) {
    // Made first because the file is saved straight into this folder. With the defaults the set
    // holds 8 * 2 = 16 frames of 16 × 16.
    std::filesystem::create_directories(host.root + "/spritesets");
    Spriteset spriteset;
    spriteset.SetFrameSize(w, h);
    spriteset.SetBase(base);
    spriteset.Directions().resize(static_cast<size_t>(directions));
    for (auto& direction : spriteset.Directions())
        for (int f = 0; f < frames; ++f)
            direction.emplace_back(w, h, delay);
    spriteset.Save(host.root + "/spritesets/" + name);
}

} // namespace talvex::test
