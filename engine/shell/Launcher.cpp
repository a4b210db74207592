/*
 * Turns the command line and the list of games folders into runs of games. The constructor makes
 * the games folders and menu resources full paths, since the current directory changes later. Run
 * then either starts the one game named on the command line or alternates between SelectGame and
 * RunGame until the selection comes back empty. Each run gets a fresh Game, with its caption and
 * screenshot name set only while it lasts.
 */
#include "shell/Launcher.h"

#include "graphics/Screenshot.h"
#include "graphics/VideoDriver.h"
#include "input/Input.h"
#include "platform/IniFile.h"
#include "platform/Window.h"
#include "shell/Directories.h"
#include "shell/Game.h"
#include "shell/GameInf.h"
#include "shell/GameSelection.h"

#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace talvex::shell {

namespace {

// A missing key reads as "unknown", which shows only later, when a file of that name fails to
// load.
std::string ReadSystemSetting(const char* key) {
    std::string value;
    platform::ReadIniString("system.ini", "", key, value, 512, "unknown");
    return value;
}

} // namespace

bool FindGameArgument(int argc, char** argv, std::string& directory) {
    // Stops one short of the end so that argv[i + 1] exists; a -game in last place counts as
    // absent.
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
        // Steps over the game's name, so "-game -dev" asks for a game called -dev and leaves
        // development mode off.
        if (std::strcmp(argv[i], "-game") == 0)
            ++i;
        else if (std::strcmp(argv[i], "-dev") == 0)
            return true;
    }
    return false;
}

namespace {

// The first of `folders` that holds a folder `name`; null when none does.
const std::string* FindGameFolder(const std::vector<std::string>& folders,
                                  const std::string& name) {
    for (const std::string& folder : folders) {
        struct stat info;
        // stat follows links, so a link to a folder counts. The result points into the caller's
        // vector and lasts only as long as that does.
        if (stat((folder + "/" + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            return &folder;
    }
    return nullptr;
}

// The window names the running game after the engine ("Talvex — Talvex
// Demo"), by its game.inf name or else its folder's, and only the engine
// when the game has ended.
class WindowCaption {
public:
    explicit WindowCaption(const std::string& directory) {
        std::string name;
        // Read like every game.inf, quietly: the game's start says it once.
        if (EnterDirectory(directory))
            platform::GetString(ReadGameInf(false), "", "name", name, 520, "");
        // Called even when EnterDirectory failed, as in ListGamesIn: the two are paired in either
        // case.
        LeaveDirectory();
        if (name.empty())
            name = GameFolderName(directory);
        graphics::SetScreenCaption(std::string(EngineCaption) + " \u2014 " + name);
    }
    ~WindowCaption() { graphics::SetScreenCaption(EngineCaption); }
    // A copy's destructor would put the engine's caption back while the game still runs.
    WindowCaption(const WindowCaption&) = delete;
    WindowCaption& operator=(const WindowCaption&) = delete;

private:
    static constexpr const char* EngineCaption = "Talvex";
};

std::string NoSuchGameMessage(const std::vector<std::string>& folders, const std::string& name) {
    std::string text = "No game named '" + name + "' was found. The engine looked in:";
    for (const std::string& folder : folders)
        text += "\n  " + folder + "/" + name;
    return text;
}

} // namespace

bool HasGameFolder(const std::vector<std::string>& folders, const std::string& name) {
    return FindGameFolder(folders, name) != nullptr;
}

std::string FolderHoldingGame(const std::vector<std::string>& folders, const std::string& name) {
    if (const std::string* folder = FindGameFolder(folders, name))
        return *folder;
    return folders.empty() ? std::string("games") : folders.front();
}

Launcher::Launcher(const std::vector<std::string>& gameFolders, const std::string& saveRoot,
                   bool developmentMode)
    : developmentMode_(developmentMode) {
    // Done before system/ is entered, because relative folders are meant from the directory that
    // is current at the call.
    for (const std::string& folder : gameFolders)
        gameFolders_.push_back(!folder.empty() && folder[0] == '/' ? folder : MakeFullPath(folder));
    paths_.saveRoot = saveRoot;
    EnterDirectory("system");
    // The intro names stay relative, as ShowIntro enters system/ itself.
    introImage_ = ReadSystemSetting("IntroImage");
    introSound_ = ReadSystemSetting("IntroSound");
    paths_.font = MakeFullPath(ReadSystemSetting("Font"));
    paths_.windowStyle = MakeFullPath(ReadSystemSetting("WindowStyle"));
    paths_.arrow = MakeFullPath(ReadSystemSetting("Arrow"));
    paths_.upArrow = MakeFullPath(ReadSystemSetting("UpArrow"));
    paths_.downArrow = MakeFullPath(ReadSystemSetting("DownArrow"));
    LeaveDirectory();
}

int Launcher::Run(int argc, char** argv) {
    std::string directory;
    if (FindGameArgument(argc, argv, directory)) {
        // A name that is no folder at all would only fail to find its script.
        if (!HasGameFolder(gameFolders_, directory)) {
            platform::ShowMessageBox("Talvex", NoSuchGameMessage(gameFolders_, directory));
            return 1;
        }
        EnterDirectory(FolderHoldingGame(gameFolders_, directory));
        RunGame(directory);
        LeaveDirectory();
        return 0;
    }
    ShowIntro(files_, introImage_, introSound_);
    // The name "." makes FindGameFolder test each folder itself, so this enters the first games
    // folder that exists.
    EnterDirectory(FolderHoldingGame(gameFolders_, "."));
    for (;;) {
        directory = SelectGame(files_, paths_, gameFolders_);
        if (directory.empty())
            break;
        // The selection is a full path, while the -game branch passes a bare name and so has to
        // enter the holding folder first.
        RunGame(directory);
    }
    LeaveDirectory();
    return 0;
}

// The inner block destroys the game first, then the caption, then the screenshot name. The key
// queue is emptied only after that, so keys left over from the game do not answer the next menu.
void Launcher::RunGame(const std::string& directory) {
    {
        graphics::ScreenshotGameName name(GameFolderName(directory));
        WindowCaption caption(directory);
        Game game(paths_, developmentMode_);
        game.Run(directory);
    }
    input::ClearQueuedKeys();
}

int RunLauncher(int argc, char** argv, const std::vector<std::string>& gameFolders,
                const std::string& saveRoot, bool developmentMode) {
    auto launcher = std::make_unique<Launcher>(
        gameFolders, saveRoot, developmentMode || HasDevelopmentArgument(argc, argv));
    return launcher->Run(argc, argv);
}

} // namespace talvex::shell
