/*
 * Keeps one table of settings, each row tying a section and key to a field of EngineConfig, and
 * walks it to fill, format, parse and check values. Every function picks the type of a setting by
 * which member pointer is set, testing text first, then number, and taking a flag as what remains.
 * At start-up ReadEngineConfig fills the configuration from the file, with the table's defaults
 * for what the file lacks.
 */
#include "startup/EngineConfig.h"

#include "platform/IniFile.h"
#include "startup/EngineSettings.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace talvex::settings {

namespace {

// These three helpers keep the rule that exactly one member pointer of a row is set; the other two
// are null. A row built by hand with none set would be taken for a flag and used through a null
// member pointer.
constexpr EngineSetting Text(const char* section, const char* key, std::string EngineConfig::*field,
                             const char* defaultValue, const char* help) {
    return EngineSetting{section, key, help, field, nullptr, nullptr, defaultValue, 0};
}
constexpr EngineSetting Number(const char* section, const char* key, int EngineConfig::*field,
                               int defaultValue, const char* help) {
    return EngineSetting{section, key, help, nullptr, field, nullptr, "", defaultValue};
}
constexpr EngineSetting Flag(const char* section, const char* key, bool EngineConfig::*field,
                             bool defaultValue, const char* help) {
    // A flag's default shares defaultNumber with the numbers, as 1 or 0, and is turned back into a
    // bool where it is used.
    return EngineSetting{section, key, help, nullptr, nullptr, field, "", defaultValue ? 1 : 0};
}

// The order of the rows is the order in which callers meet the settings. Most fields are inherited
// from the subsystems' own settings structs, and their member pointers convert to pointers into
// EngineConfig. A new row is picked up by every function below without further change.
const EngineSetting Settings[] = {
    Text("Video", "Driver", &EngineConfig::driver, "",
         "video driver file in system/video/ (empty: not configured)"),
    Number("Video", "DefaultWidth", &EngineConfig::defaultWidth, 320,
           "screen width in pixels outside games"),
    Number("Video", "DefaultHeight", &EngineConfig::defaultHeight, 240,
           "screen height in pixels outside games"),
    Number("Video", "Scale", &EngineConfig::scale, 0,
           "window pixels per screen pixel (0: the largest that fits the desktop)"),
    Flag("Video", "Fullscreen", &EngineConfig::fullscreen, false,
         "1: full screen, picture scaled by a whole number and centred"),
    Flag("Video", "ScreenshotKey", &EngineConfig::screenshotKey, true,
         "1: F12 writes the screen to screenshots/ as PNG, 0: F12 is only a key"),
    Number("Audio", "OutputDriver", &EngineConfig::outputDriver, 1, "sound output selection"),
    Number("Audio", "Mixer", &EngineConfig::mixer, 0, "sound mixer selection"),
    Number("Audio", "BitRate", &EngineConfig::bitRate, 22050, "mixing rate in samples per second"),
    Flag("Audio", "Stereo", &EngineConfig::stereo, true, "1: stereo output, 0: mono"),
    Number("Audio", "SoundVolume", &EngineConfig::soundVolume, 255,
           "sound effect volume, 0 to 255"),
    Number("Audio", "MusicVolume", &EngineConfig::musicVolume, 255, "music volume, 0 to 255"),
    Text("Audio", "SoundFont", &EngineConfig::soundFont, "",
         "General MIDI soundfont (.sf2) for MIDI music (empty: sf_GMbank, else TimGM6mb, "
         "else FluidR3_GM, the first installed)"),
    Flag("Input", "Joystick", &EngineConfig::joystick, false, "1: use the first joystick"),
    Flag("Input", "Gamepad", &EngineConfig::gamepad, true,
         "1: game controllers act as keys (d-pad and left stick arrows, A and Start Enter, "
         "B Escape, X Space, Y Shift)"),
    Flag("Game", "Dev", &EngineConfig::developmentMode, false,
         "1: development mode (F5 reloads the game, changed maps reload while they run)"),
    Number("Script", "HeapLimit", &EngineConfig::heapLimit, 1024,
           "memory a game may use in MiB, 16 to 4095: its scripts' data, pictures, images, "
           "fonts and sounds"),
};

} // namespace

const EngineSetting* EngineSettingsBegin() {
    return Settings;
}
// One past the last row, computed from the array's size, so it follows the table as rows come and
// go.
const EngineSetting* EngineSettingsEnd() {
    return Settings + sizeof Settings / sizeof Settings[0];
}

std::string FormatSetting(const EngineSetting& setting, const EngineConfig& config) {
    if (setting.text)
        return config.*setting.text;
    if (setting.number)
        return std::to_string(config.*setting.number);
    return (config.*setting.flag) ? "1" : "0";
}

// Puts the value into an INI document in memory and reads it back, so the text converts by the
// getters' rules rather than by a second parser here. The fallbacks are empty, 0 and false, not
// the table's defaults. Nothing is rejected here; IsValidSettingValue is the check to make
// beforehand.
void ParseSetting(const EngineSetting& setting, const std::string& value, EngineConfig& config) {
    platform::IniFile doc;
    platform::SetString(doc, setting.section, setting.key, value);
    if (setting.text) {
        platform::GetString(doc, setting.section, setting.key, config.*setting.text,
                            DriverNameCapacity, "");
    } else if (setting.number) {
        platform::GetInt(doc, setting.section, setting.key, config.*setting.number, 0);
    } else {
        platform::GetBool(doc, setting.section, setting.key, config.*setting.flag, false);
    }
}

bool IsValidSettingValue(const EngineSetting& setting, const std::string& value) {
    if (setting.text)
        return true;
    const size_t first = value.find_first_not_of(" \t");
    const size_t last = value.find_last_not_of(" \t");
    // An empty or all-blank value is no number and no flag; the substr below also relies on a
    // first character having been found.
    if (first == std::string::npos)
        return false;
    const std::string number = value.substr(first, last - first + 1);
    // The comparison is with the trimmed text, so " 1 " passes while "01" and "true" do not.
    if (setting.flag)
        return number == "0" || number == "1";
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    long parsed = std::strtol(number.c_str(), &end, 10);
    // Some digits must have been read and nothing may follow them: "42" passes, "4x" stops at the
    // x and fails. Where long is wider than int, 2147483648 parses without error and only the
    // INT_MAX test refuses it.
    return end != number.c_str() && *end == '\0' && errno == 0 && parsed >= INT_MIN &&
           parsed <= INT_MAX;
}

EngineConfig DefaultEngineConfig() {
    EngineConfig config;
    for (const EngineSetting* s = EngineSettingsBegin(); s != EngineSettingsEnd(); ++s) {
        if (s->text)
            config.*s->text = s->defaultText;
        else if (s->number)
            config.*s->number = s->defaultNumber;
        else
            config.*s->flag = s->defaultNumber != 0;
    }
    return config;
}

// The result is true whatever the file holds, so a caller tells an unconfigured engine by an empty
// driver, as ReadConfiguration does. Fields without a row, such as driverDirectory, are left
// alone.
bool ReadEngineConfig(EngineConfig& config, const std::string& path) {
    // One read of the file per setting, each falling back to its default.
    for (const EngineSetting* s = EngineSettingsBegin(); s != EngineSettingsEnd(); ++s) {
        if (s->text) {
            platform::ReadIniString(path, s->section, s->key, config.*s->text, DriverNameCapacity,
                                    s->defaultText);
        } else {
            // Flags are read as numbers too, so any value other than 0 turns one on: 2 counts as
            // true.
            int value = 0;
            platform::ReadIniInt(path, s->section, s->key, value, s->defaultNumber);
            if (s->number)
                config.*s->number = value;
            else
                config.*s->flag = value != 0;
        }
    }
    return true;
}

} // namespace talvex::settings
