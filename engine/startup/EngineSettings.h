#pragma once
// The one declaration of every engine.ini setting: where it lives, its
// default and its help text. ReadEngineConfig, config.exe and its --help all
// work from this table.
#include "startup/EngineConfig.h"

#include <cstddef>
#include <string>

namespace talvex::settings {

// Capacity of the text buffer that [Video] Driver is read with: at most one
// character less is kept.
constexpr size_t DriverNameCapacity = 500;

struct EngineSetting {
    const char* section;
    const char* key;
    const char* help;
    // Exactly one of the three members is set.
    std::string EngineConfig::*text;
    int EngineConfig::*number;
    bool EngineConfig::*flag;
    const char* defaultText; // text settings
    int defaultNumber;       // number and flag settings
};

// The settings in file order.
const EngineSetting* EngineSettingsBegin();
const EngineSetting* EngineSettingsEnd();

// The setting's value in `config` as it is written to the file.
std::string FormatSetting(const EngineSetting& setting, const EngineConfig& config);
// Stores `value` (file text) into `config`: numbers convert like the INI
// getters do.
void ParseSetting(const EngineSetting& setting, const std::string& value, EngineConfig& config);
// Whether `value` is one a person may give the setting: a whole number
// (blanks around it allowed) for a number, 0 or 1 for a flag, anything for
// a text.
bool IsValidSettingValue(const EngineSetting& setting, const std::string& value);
// A configuration with every setting at its declared default.
EngineConfig DefaultEngineConfig();

} // namespace talvex::settings
