#include "shell/Launcher.h"

#include "input/Input.h"
#include "shell/Directories.h"
#include "shell/Game.h"
#include "startup/Launch.h"
#include "startup/ini/IniFile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace {

std::string ReadSystemSetting(const char* key) {
    std::string value;
    ReadIniString("system.ini", "", key, value, 512, "unknown");
    return value;
}

} // namespace

bool FindGameArgument(int argc, char** argv, std::string& directory) {
    for (int i = 0; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-game") == 0) {
            directory = argv[i + 1];
            return true;
        }
    }
    return false;
}

Launcher::Launcher() {
    EnterDirectory("system");
    introImage_ = ReadSystemSetting("IntroImage");
    introSound_ = ReadSystemSetting("IntroSound");
    paths_.font = MakeFullPath(ReadSystemSetting("Font"));
    paths_.windowStyle = MakeFullPath(ReadSystemSetting("WindowStyle"));
    paths_.arrow = MakeFullPath(ReadSystemSetting("Arrow"));
    paths_.upArrow = MakeFullPath(ReadSystemSetting("UpArrow"));
    paths_.downArrow = MakeFullPath(ReadSystemSetting("DownArrow"));
    LeaveDirectory();
}

void Launcher::Run(int argc, char** argv) {
    std::string directory;
    if (FindGameArgument(argc, argv, directory)) {
        EnterDirectory("games");
        RunGame(directory);
        LeaveDirectory();
        return;
    }
    EnterDirectory("games");
    if (FindFirstGame(directory))
        RunGame(directory);
    LeaveDirectory();
}

void Launcher::RunGame(const std::string& directory) {
    {
        Game game(paths_);
        game.Run(directory);
    }
    ClearQueuedKeys();
}

bool Launcher::FindFirstGame(std::string& directory) {
    DirectoryListing listing = ListDirectories("*");
    std::sort(listing.names.begin(), listing.names.end(),
              [](const std::string& a, const std::string& b) { return CompareNoCase(a, b) < 0; });
    for (const std::string& name : listing.names) {
        struct stat info;
        if (stat((name + "/game.inf").c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            directory = name;
            return true;
        }
    }
    return false;
}

void RunLauncher(int argc, char** argv) {
    auto launcher = std::make_unique<Launcher>();
    launcher->Run(argc, argv);
}
