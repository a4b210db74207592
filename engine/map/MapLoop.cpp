// Entering maps, one map update, and the loop that runs a map at 60
// updates a second.
#include "input/KeyCodes.h"
#include "map/MapEngineState.h"
#include "map/MapHelpers.h"

#include <algorithm>
#include <cstdio>

namespace talvex::map {

namespace {

constexpr int TalkKeys[2] = {input::key::Enter, input::key::Space};

// The millisecond clock widened to 64 bits, so frame times never wrap: it
// starts at the clock's reading and then only ever grows.
class WideClock {
public:
    explicit WideClock(MapEngineHost& host)
        : host_(host), last_(host.Milliseconds()), total_(last_) {}
    uint64_t Milliseconds() {
        uint32_t now = host_.Milliseconds();
        total_ += static_cast<uint32_t>(now - last_);
        last_ = now;
        return total_;
    }
    // In 1/60 ms: one update lasts 1000 units.
    uint64_t Units() { return Milliseconds() * 60; }

private:
    MapEngineHost& host_;
    uint32_t last_;
    uint64_t total_;
};

constexpr uint64_t FrameUnits = 1000;
constexpr int MaxNestedMapChanges = 16;
constexpr int MaxSkippedFrames = 5;
// How far the update target may trail the clock. A script call that blocked
// for longer (a dialogue held open) restarts the timing from the clock
// instead of racing through every missed update.
constexpr uint64_t MaxTrailingUnits = 10 * FrameUnits;

} // namespace

MapEngineState::MapEngineState(MapEngineHost& host)
    : host_(host), sprites_(host, map_), view_(host, map_, sprites_) {}

void MapEngineState::AddFrameHook(int interval, const std::string& name) {
    hooks_.push_back(FrameHook{name, interval, 0, ++nextHookId_});
    host_.CheckGameFunction(name, "frame hook");
}

void MapEngineState::RemoveFrameHook(const std::string& name) {
    for (auto it = hooks_.begin(); it != hooks_.end(); ++it) {
        if (it->name == name) {
            hooks_.erase(it);
            return;
        }
    }
}

void MapEngineState::BindKey(int key, const std::string& name) {
    bindings_[key] = name;
    const char* keyName = input::KeyName(key);
    host_.CheckGameFunction(name, keyName ? std::string("bound to KEY_") + keyName
                                          : "bound to key " + std::to_string(key));
}

void MapEngineState::UnbindKey(int key) {
    bindings_[key].clear();
}

void MapEngineState::SetPartyPosition(int x, int y, int layer) {
    if (mapLoaded_ && sprites_.SetPartyPosition(x, y, layer))
        view_.TrackParty();
}

bool MapEngineState::CreatePerson(const std::string& name, const std::string& spriteset, int x,
                                  int y, int layer) {
    return mapLoaded_ && sprites_.CreatePerson(name, spriteset, x, y, layer);
}

void MapEngineState::ChangeMap(const std::string& name, const std::string& entrance) {
    // EnterMap and LeaveMap may change maps themselves; a map that always
    // does would otherwise nest without end.
    if (changeDepth_ >= MaxNestedMapChanges) {
        host_.ExitWithMessage(Filled("Error: Map changes nested too deeply at '%s'", name));
        return;
    }
    ++changeDepth_;
    ChangeMapOnce(name, entrance);
    --changeDepth_;
}

std::string MapEngineState::CurrentMapName() const {
    return mapLoaded_ || leavingMap_ ? mapName_ : std::string();
}

void MapEngineState::EnterAt(const std::string& name, const std::string& entrance) {
    const MapEntrance* at = map_.FindEntrance(entrance);
    if (!at) {
        host_.Warn("maps/" + name + " has no entrance '" + entrance +
                   "'; the party enters at the map's start");
        return;
    }
    sprites_.PlaceParty(TrailEntry{at->direction, at->x, at->y, at->layer});
    view_.SetCamera(MapView::Camera{at->x, at->y, true});
}

void MapEngineState::ChangeMapOnce(const std::string& name, const std::string& entrance) {
    // A map script may change maps from LeaveMap or EnterMap; the
    // generation tells whether that happened while it ran.
    uint64_t generation = ++mapGeneration_;
    sprites_.ReleasePersons();
    sprites_.ReleaseDoodads();
    bool wasLoaded = mapLoaded_;
    mapLoaded_ = false;
    if (wasLoaded && host_.HasMapScript()) {
        leavingMap_ = true;
        host_.CallMapFunction("LeaveMap");
        leavingMap_ = false;
        if (generation != mapGeneration_) {
            // LeaveMap entered another map; this change replaces it.
            generation = ++mapGeneration_;
            sprites_.ReleasePersons();
            sprites_.ReleaseDoodads();
            mapLoaded_ = false;
        }
    }
    host_.EndMapScript();
    if (name.empty())
        return;

    std::string playingMusic = map_.MusicName();
    Result<std::vector<std::string>> sources = ReadMapFile(name, map_, true);
    if (!sources) {
        // A Tiled map's converter says why.
        const std::string& error = sources.Error();
        host_.ExitWithMessage(Filled("Error: Could not load map '%s'", name) +
                              (error.empty() ? "" : ": " + error));
        return;
    }
    WatchMapSources(name, *sources);
    if (!map_.IsValidLayer(map_.StartLayer()))
        host_.ExitWithMessage("Map has invalid start layer");
    sprites_.PlaceParty();
    view_.SetCamera(MapView::Camera{map_.StartX(), map_.StartY(), true});
    if (!entrance.empty())
        EnterAt(name, entrance);
    if (!reloadingInPlace_ || map_.MusicName() != playingMusic)
        host_.PlayMusic("music/" + map_.MusicName());
    // An Escape that ended MapEngine does not stop a later change; an error
    // reported so far, or a game that is ending, does.
    if (host_.IsGameEnding())
        return;

    sprites_.LoadPersons();
    sprites_.LoadDoodads();
    if (map_.ScriptName().empty()) {
        mapLoaded_ = true;
        return;
    }
    if (!host_.StartMapScript("scripts/" + map_.ScriptName())) {
        host_.EndMapScript();
        host_.ExitWithMessage(
            Filled("Error: Could not load script '%s' in map '%s'", map_.ScriptName(), name));
        return;
    }
    if (host_.IsGameEnding())
        return;
    // Counted as loaded before EnterMap runs, so EnterMap can use the map.
    mapLoaded_ = true;
    host_.CallMapFunction("EnterMap");
    if (generation == mapGeneration_)
        CheckEntityFunctions("maps/" + name);
}

// The functions the map's triggers and doodads name, once the map script
// (and EnterMap) have defined what they define. Doodads that never run
// their function are left alone; talk doodads (activation 0) run theirs.
void MapEngineState::CheckEntityFunctions(const std::string& path) {
    for (int i = 0; i < map_.EntityCount(); ++i) {
        const MapEntity& entity = map_.Entity(i);
        if (entity.Kind() == EntityKind::Trigger) {
            host_.CheckMapFunction(static_cast<const TriggerEntity&>(entity).Function(),
                                   "trigger in " + path);
        } else if (entity.Kind() == EntityKind::Doodad) {
            const auto& doodad = static_cast<const DoodadEntity&>(entity);
            if (doodad.Activation() == 1 || doodad.Activation() == 0)
                host_.CheckMapFunction(doodad.Function(), "doodad in " + path);
        }
    }
}

// Hooks may add or remove hooks while they run. The pass runs the hooks
// there were when it started that are still there when their turn comes:
// one added now first runs in the next pass (so a hook that adds itself
// cannot keep a pass going), one removed now does not run, and removing a
// hook moves no other hook out of its turn.
void MapEngineState::RunFrameHooks() {
    std::vector<uint64_t> ids;
    ids.reserve(hooks_.size());
    for (const FrameHook& hook : hooks_)
        ids.push_back(hook.id);
    for (uint64_t id : ids) {
        // Hooks keep the order they were added in, so their ids ascend.
        auto found = std::lower_bound(
            hooks_.begin(), hooks_.end(), id,
            [](const FrameHook& hook, uint64_t wanted) { return hook.id < wanted; });
        if (found == hooks_.end() || found->id != id)
            continue;
        FrameHook& hook = *found;
        if (++hook.counter >= hook.interval) {
            hook.counter = 0;
            std::string name = hook.name;
            host_.CallGameFunction(name);
        }
    }
}

// The walk over the entities goes on with the map that is loaded after
// each exit.
void MapEngineState::RunExits() {
    for (int i = 0; i < map_.EntityCount(); ++i) {
        const MapEntity& entity = map_.Entity(i);
        if (entity.Kind() != EntityKind::Exit || !sprites_.PartyStandsOn(entity))
            continue;
        const auto& exit = static_cast<const ExitEntity&>(entity);
        std::string destination = exit.Destination();
        std::string entrance = exit.Entrance();
        int fadeTime = exit.FadeTime();
        view_.RenderFrame();
        host_.FadeOut(fadeTime);
        ChangeMap(destination, entrance);
        view_.RenderFrame();
        host_.FadeIn(fadeTime);
    }
}

void MapEngineState::RunTriggers() {
    bool standing = false;
    for (int i = 0; i < map_.EntityCount(); ++i) {
        const MapEntity& entity = map_.Entity(i);
        if (entity.Kind() != EntityKind::Trigger || !sprites_.PartyStandsOn(entity))
            continue;
        standing = true;
        if (!onTrigger_ && host_.HasMapScript()) {
            std::string function = static_cast<const TriggerEntity&>(entity).Function();
            host_.CallMapFunction(function);
        }
    }
    onTrigger_ = standing;
}

void MapEngineState::UpdateMap() {
    if (!mapLoaded_) {
        host_.ExitWithMessage(
            "UpdateEngine() called when no map is loaded. Use ChangeMap() first.");
        return;
    }
    ReloadChangedMap();
    if (!mapLoaded_)
        return;
    RunFrameHooks();
    sprites_.UpdatePersons();
    map_.UpdateTileAnimation();
    view_.UpdateColorMask();
    RunExits();
    RunTriggers();
    sprites_.CheckDoodadTouch();
}

void MapEngineState::StartTalkKeys() {
    for (size_t i = 0; i < 2; ++i)
        talkKeyDowns_[i] = host_.KeyDownCount(TalkKeys[i]);
}

// The first talk key pressed since the last look that the game has not
// bound; 0 for none.
int MapEngineState::TalkKeyPressed() {
    int pressed = 0;
    for (size_t i = 0; i < 2; ++i) {
        uint32_t count = host_.KeyDownCount(TalkKeys[i]);
        if (count == talkKeyDowns_[i])
            continue;
        talkKeyDowns_[i] = count;
        auto binding = bindings_.find(TalkKeys[i]);
        bool bound = binding != bindings_.end() && !binding->second.empty();
        if (!bound && pressed == 0)
            pressed = TalkKeys[i];
    }
    return pressed;
}

void MapEngineState::TalkOnKey() {
    int key = TalkKeyPressed();
    if (key == 0)
        return;
    MapSprites::Talker talker;
    // A press that a script has already read from the queue (the page turn
    // of a dialogue a trigger opened) was that script's.
    if (!sprites_.FindTalker(talker) || !host_.TakeQueuedKey(key))
        return;
    sprites_.Talk(talker);
    // Keys pressed while the talk ran (turning its pages) were its own.
    StartTalkKeys();
}

void MapEngineState::RenderMap() {
    if (!mapLoaded_) {
        host_.ExitWithMessage("RenderMap() called when no map is loaded. Use ChangeMap() first.");
        return;
    }
    view_.RenderFrame();
}

void MapEngineState::MapEngine() {
    if (!mapLoaded_) {
        host_.ExitWithMessage("MapEngine() called when no map is loaded.  Use ChangeMap() first.");
        return;
    }
    showFrameRate_ = false;
    f1WasDown_ = false;
    host_.SetExitRequested(false);
    StartTalkKeys();
    WideClock clock(host_);
    uint64_t target = clock.Units();
    int skipped = 0;
    int frames = 0;
    int framesPerSecond = 0;
    uint64_t lastSecond = 0;

    while (!host_.IsExitRequested()) {
        uint64_t now = clock.Units();
        target += FrameUnits;
        if (now > target + MaxTrailingUnits)
            target = now;
        bool late = now >= target;
        if (!showFrameRate_) {
            if (late && skipped < MaxSkippedFrames) {
                ++skipped;
            } else {
                skipped = 0;
                view_.RenderFrame();
                host_.PresentFrame();
                while (!late && clock.Units() < target)
                    host_.WaitSlice();
            }
        } else {
            bool drew = false;
            while (now < target || skipped >= MaxSkippedFrames) {
                view_.RenderFrame();
                skipped = 0;
                char text[32];
                std::snprintf(text, sizeof text, "%d/%d", framesPerSecond, 60);
                host_.DrawFrameRate(text);
                host_.PresentFrame();
                ++frames;
                drew = true;
                now = clock.Units();
            }
            if (!drew)
                ++skipped;
            uint64_t milliseconds = clock.Milliseconds();
            if (milliseconds > lastSecond + 1000) {
                lastSecond = milliseconds;
                framesPerSecond = frames;
                frames = 0;
            }
        }

        UpdateMap();

        host_.RefreshInput();
        bool f1 = host_.IsKeyPressed(input::key::F1);
        if (f1 && !f1WasDown_)
            showFrameRate_ = !showFrameRate_;
        f1WasDown_ = f1;
        // An Escape a script has read (a menu a binding opened, closed by
        // it while the key is still down) was the script's.
        if (host_.IsKeyPressed(input::key::Escape) &&
            !host_.WasLastPressReceived(input::key::Escape))
            host_.SetExitRequested(true);
        sprites_.MovePartyByKeys();
        view_.TrackParty();
        TalkOnKey();
        // A binding may change the bindings; run the ones there were.
        std::map<int, std::string> bindings = bindings_;
        for (const auto& [key, name] : bindings) {
            if (!name.empty() && host_.IsKeyPressed(key))
                host_.CallGameFunction(name);
        }
    }
    while (host_.AreKeysLeft())
        host_.GetQueuedKey();
}

} // namespace talvex::map
