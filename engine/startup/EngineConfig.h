#pragma once
// The settings read once from engine.ini beside the program: each
// subsystem's own part, so a subsystem is handed only what it starts with.
#include "audio/AudioSettings.h"
#include "graphics/VideoSettings.h"
#include "input/InputSettings.h"
#include "script/ScriptSettings.h"

#include <string>

namespace talvex::settings {

struct EngineConfig : graphics::VideoSettings,
                      audio::AudioSettings,
                      input::InputSettings,
                      script::ScriptSettings {
    bool developmentMode = false; // [Game] Dev: F5 reloads the game, changed maps reload
};

// Fills `config` from the INI file at `path`; a missing file leaves the defaults.
bool ReadEngineConfig(EngineConfig& config, const std::string& path);

} // namespace talvex::settings
