// config.exe: writes engine.ini beside itself, which is where the engine
// program looks for it (installed as talvex-config: the player's
// $XDG_CONFIG_HOME/talvex/engine.ini, which the installed engine reads).
// Every setting starts at its default and Driver at the first driver found
// (software.so when it is there). On a terminal it asks for each value;
// otherwise, or with --defaults, it writes the defaults at once.
#include "platform/FolderEntries.h"
#include "platform/IniFile.h"
#include "platform/Process.h"
#include "startup/EnginePaths.h"
#include "startup/EngineSettings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace talvex::config {

namespace {

const char* const PreferredDriver = "software.so";

// Driver files in `directory`, sorted by name, the preferred one first.
std::vector<std::string> FindDrivers(const std::string& directory) {
    std::vector<std::string> drivers;
    std::vector<std::string> entries;
    platform::ListFolderEntries(directory, entries);
    for (const std::string& name : entries) {
        if (name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0)
            drivers.push_back(name);
    }
    std::sort(drivers.begin(), drivers.end());
    auto preferred = std::find(drivers.begin(), drivers.end(), PreferredDriver);
    if (preferred != drivers.end())
        std::rotate(drivers.begin(), preferred, preferred + 1);
    return drivers;
}

void PrintHelp(const std::string& program, const std::string& iniPath) {
    std::printf("Usage: %s [--defaults] [--help | --version]\n\n"
                "Writes the Talvex engine settings to %s.\n"
                "On a terminal it asks for each value (Enter keeps the one shown);\n"
                "otherwise, or with --defaults, it writes the defaults at once.\n"
                "Driver defaults to the first driver in system/video/, software.so preferred.\n\n"
                "Settings:\n",
                program.c_str(), iniPath.c_str());
    settings::EngineConfig defaults = settings::DefaultEngineConfig();
    for (const settings::EngineSetting* s = settings::EngineSettingsBegin();
         s != settings::EngineSettingsEnd(); ++s) {
        std::string value = settings::FormatSetting(*s, defaults);
        if (s->text == &settings::EngineConfig::driver)
            value = "first driver found";
        else if (value.empty())
            value = "empty";
        std::printf("  [%s] %s (default %s)\n      %s\n", s->section, s->key, value.c_str(),
                    s->help);
    }
}

// Asks for every setting; an empty answer keeps the value shown, one the
// setting cannot take is refused and asked again, the end of input keeps
// all the rest.
void AskForSettings(settings::EngineConfig& config, const std::vector<std::string>& drivers) {
    if (!drivers.empty()) {
        std::printf("Drivers in system/video/:");
        for (const std::string& driver : drivers)
            std::printf(" %s", driver.c_str());
        std::printf("\n");
    }
    for (const settings::EngineSetting* s = settings::EngineSettingsBegin();
         s != settings::EngineSettingsEnd();) {
        std::printf("[%s] %s - %s [%s]: ", s->section, s->key, s->help,
                    settings::FormatSetting(*s, config).c_str());
        std::fflush(stdout);
        std::string answer;
        if (!std::getline(std::cin, answer)) {
            std::printf("\n");
            return;
        }
        if (!answer.empty() && !settings::IsValidSettingValue(*s, answer)) {
            std::printf("'%s' is not %s; try again.\n", answer.c_str(),
                        s->flag ? "0 or 1" : "a whole number");
            continue;
        }
        if (!answer.empty())
            settings::ParseSetting(*s, answer, config);
        ++s;
    }
}

bool WriteSettings(const settings::EngineConfig& config, const std::string& path) {
    platform::IniFile doc;
    for (const settings::EngineSetting* s = settings::EngineSettingsBegin();
         s != settings::EngineSettingsEnd(); ++s)
        platform::SetString(doc, s->section, s->key, settings::FormatSetting(*s, config));
    return platform::Save(doc, path);
}

} // namespace

int Run(int argc, char** argv) {
    // The name it was called by (talvex-config when installed).
    std::string program = argc > 0 ? argv[0] : "config.exe";
    program = program.substr(program.find_last_of('/') + 1);
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("Talvex %s\n", TALVEX_VERSION);
        return 0;
    }
    const std::string directory = platform::ProgramDirectory();
    const settings::EnginePaths paths = settings::FindEnginePaths(directory);
    const std::string iniPath = paths.configFile;
    const std::string driverDirectory =
        paths.installed ? paths.driverDirectory : directory + "/system/video";
    bool defaultsOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            PrintHelp(program, iniPath);
            return 0;
        }
        if (std::strcmp(argv[i], "--defaults") == 0) {
            defaultsOnly = true;
        } else {
            std::fprintf(stderr, "%s: unknown option %s (try --help)\n", program.c_str(), argv[i]);
            return 2;
        }
    }

    settings::EngineConfig config = settings::DefaultEngineConfig();
    std::vector<std::string> drivers = FindDrivers(driverDirectory);
    if (!drivers.empty())
        config.driver = drivers.front();
    if (!defaultsOnly && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO))
        AskForSettings(config, drivers);

    if (paths.installed)
        platform::CreateFolders(iniPath.substr(0, iniPath.find_last_of('/')));
    if (!WriteSettings(config, iniPath)) {
        std::fprintf(stderr, "%s: could not write %s\n", program.c_str(), iniPath.c_str());
        return 1;
    }
    std::printf("Wrote %s\n", iniPath.c_str());
    return 0;
}

} // namespace talvex::config

int main(int argc, char** argv) {
    return talvex::config::Run(argc, argv);
}
