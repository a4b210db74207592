/*
 * Takes the engine from its arguments to a running game. The constructor reads the system settings
 * once; Run then starts the game named on the command line, or shows the intro and alternates
 * between menu and game until the menu returns an empty path. Every run gets a new Game, so only
 * the paths and the mode carry over from the launcher.
 */
#include "shell/Launcher.h"

#include "graphics/Screenshot.h"
#include "input/Input.h"
#include "platform/IniFile.h"
#include "shell/Directories.h"
#include "shell/Game.h"
#include "shell/GameSelection.h"

#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace talvex::shell {

namespace {

// Reads from the current directory, so the caller must be inside system/. A missing key gives
// "unknown", which is then used like any other file name.
std::string ReadSystemSetting(const char* key) {
    std::string value;
    platform::ReadIniString("system.ini", "", key, value, 512, "unknown");
    return value;
}

} // namespace

bool FindGameArgument(int argc, char** argv, std::string& directory) {
    // Stops one short so that argv[i + 1] exists: for "engine -game" only argv[0] is looked at,
    // and the result is false with `directory` untouched.
    for (int i = 0; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-game") == 0) {
            directory = argv[i + 1];
            return true;
        }
    }
    return false;
}

bool HasDevelopmentArgument(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        // The word after -game is skipped unseen: "-game -dev" gives false, "-game -dev -dev"
        // gives true.
        if (std::strcmp(argv[i], "-game") == 0)
            ++i;
        else if (std::strcmp(argv[i], "-dev") == 0)
            return true;
    }
    return false;
}

std::string FolderHoldingGame(const std::vector<std::string>& folders, const std::string& name) {
    for (const std::string& folder : folders) {
        struct stat info;
        if (stat((folder + "/" + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            return folder;
    }
    return folders.empty() ? std::string("games") : folders.front();
}

Launcher::Launcher(const std::vector<std::string>& gameFolders, const std::string& saveRoot,
                   bool developmentMode)
    : developmentMode_(developmentMode) {
    // Has to run before EnterDirectory, while relative folders still count from the start-up
    // directory.
    for (const std::string& folder : gameFolders)
        gameFolders_.push_back(!folder.empty() && folder[0] == '/' ? folder : MakeFullPath(folder));
    paths_.saveRoot = saveRoot;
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
        EnterDirectory(FolderHoldingGame(gameFolders_, directory));
        RunGame(directory);
        LeaveDirectory();
        return;
    }
    ShowIntro(files_, introImage_, introSound_);
    // With "." as the name, the first folder that exists is chosen.
    EnterDirectory(FolderHoldingGame(gameFolders_, "."));
    for (;;) {
        // The folders are scanned again on each pass, so a game added meanwhile appears in the
        // menu.
        directory = SelectGame(files_, paths_, gameFolders_);
        if (directory.empty())
            break;
        RunGame(directory);
    }
    LeaveDirectory();
}

void Launcher::RunGame(const std::string& directory) {
    {
        graphics::ScreenshotGameName name(GameFolderName(directory));
        Game game(paths_, developmentMode_);
        game.Run(directory);
    }
    // Stands after the block so that the Game is already destroyed; keys left from it would
    // otherwise reach the menu.
    input::ClearQueuedKeys();
}

void RunLauncher(int argc, char** argv, const std::vector<std::string>& gameFolders,
                 const std::string& saveRoot, bool developmentMode) {
    auto launcher = std::make_unique<Launcher>(
        gameFolders, saveRoot, developmentMode || HasDevelopmentArgument(argc, argv));
    launcher->Run(argc, argv);
}

} // namespace talvex::shell
