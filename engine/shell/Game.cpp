#include "shell/Game.h"

#include "audio/Audio.h"
#include "common/Surface.h"
#include "graphics/DriverImages.h"
#include "graphics/Fades.h"
#include "graphics/Font.h"
#include "graphics/WindowStyle.h"
#include "input/Input.h"
#include "map/MapEngineState.h"
#include "platform/Clock.h"
#include "platform/FolderEntries.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "script/ScriptHost.h"
#include "shell/Directories.h"
#include "shell/GameFolder.h"
#include "shell/GameMapHost.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace talvex::shell {

namespace {

// Temporaries that a save interrupted by a crash left beside `name` in
// `folder`.
void RemoveStaleTemporaries(int folder, const std::string& name) {
    const std::string prefix = name + ".tmp-";
    std::vector<std::string> entries;
    platform::ListFolderEntriesAt(folder, entries);
    for (const std::string& entryName : entries)
        if (entryName.size() == prefix.size() + 6 &&
            entryName.compare(0, prefix.size(), prefix) == 0)
            unlinkat(folder, entryName.c_str(), 0);
}

// The part of a save path below save/, when writing there keeps the file
// inside the save folder.
bool SaveNameOf(const std::string& path, std::string& name) {
    const std::string prefix = "save/";
    if (path.compare(0, prefix.size(), prefix) != 0)
        return false;
    name = path.substr(prefix.size());
    return !name.empty() && GameFiles::StaysInside(name);
}

// The folder a game's saves are written to: its own save/ whenever that can
// be written, else one of its own below `saveRoot` (when there is one).
std::string ChooseSaveFolder(const std::string& saveRoot, const std::string& game) {
    const std::string own = GameFiles::ResolveDiskPath("save");
    struct stat info;
    const bool ownExists = stat(own.c_str(), &info) == 0;
    const bool writable = access(ownExists ? own.c_str() : ".", W_OK) == 0;
    if (writable || saveRoot.empty())
        return std::string();
    return saveRoot + "/" + game;
}

} // namespace

Game::Game(const SystemPaths& systemPaths, bool developmentMode)
    : systemPaths_(systemPaths), font_(std::make_unique<graphics::Font>()),
      windowStyle_(std::make_unique<graphics::WindowStyle>()), developmentMode_(developmentMode) {
    ResetMapEngineState();
}

Game::~Game() {
    DestroyMapEngineState();
    host_.reset();
}

void Game::Run(const std::string& directory) {
    reloadKeyDowns_ = input::KeyDownCount(ReloadKey);
    for (;;) {
        lastReported_.clear(); // a reloaded game says everything again
        EnterDirectory(directory);
        saveFolder_ = ChooseSaveFolder(systemPaths_.saveRoot, GameFolderName(directory));
        // A game without a script context fails to load its script, which
        // reports itself as the exit message.
        script::InitScripting(this);
        files_.OpenPackage(GameFolderName(directory) + ".tpk");
        if (LoadGame()) {
            if (!exitRequested_)
                CallGame();
            // F5 pressed as the game came to its end counts too; the end
            // itself (LeaveMap among it) runs in full.
            PollReloadKey();
            stoppingScripts_ = false;
            script::SetScriptsStopping(false);
            EndGame();
        }
        script::FinishScripting();
        LeaveDirectory();
        if (!reloadRequested_)
            ShowExitMessage();
        if (!reloadRequested_)
            return;
        StartAgain();
    }
}

bool Game::LoadGame() {
    ClearColorMasks();

    std::string script;
    int width = 320;
    int height = 240;
    platform::ReadIniString("game.inf", "", "script", script, 512, "");
    platform::ReadIniInt("game.inf", "", "screen_width", width, 320);
    platform::ReadIniInt("game.inf", "", "screen_height", height, 240);
    graphics::SwitchResolution(width, height);

    font_->Load(files_.OpenGameFile(systemPaths_.font));
    windowStyle_->Load(files_.OpenGameFile(systemPaths_.windowStyle));
    arrow_.reset(graphics::LoadDriverImage(files_.OpenGameFile(systemPaths_.arrow)));
    upArrow_.reset(graphics::LoadDriverImage(files_.OpenGameFile(systemPaths_.upArrow)));
    downArrow_.reset(graphics::LoadDriverImage(files_.OpenGameFile(systemPaths_.downArrow)));

    EmptyParty();

    host_ = script::MakeScriptHost();
    std::string path = "scripts/" + script;
    if (!script::LoadAndRun(*host_, path, files_.OpenScriptFile(path))) {
        host_.reset();
        ExitWithMessage("Error: Could not load game script '" + script + "'");
        return false;
    }
    return true;
}

void Game::CallGame() {
    if (!script::CallFunction(*host_, "game"))
        ExitWithMessage("Error: Game script did not contain the function 'game'");
}

void Game::EndGame() {
    arrow_.reset();
    upArrow_.reset();
    downArrow_.reset();
    ClearParty();
    ChangeMap("");
    audio::AudioPlayMusic("", nullptr, 0);
    graphics::SwitchResolution(graphics::DefaultScreenWidth(), graphics::DefaultScreenHeight());
    host_.reset();
}

void Game::LoadSystemFont() {
    font_->Load(files_.OpenGameFile(systemPaths_.font));
}

void Game::ShowExitMessage() {
    LoadSystemFont();
    if (exitRequested_ && !exitMessage_.empty()) {
        input::WaitForNoKeyPressed();
        // The message does not change: it is drawn about 60 times a second
        // (so a window that was covered shows it again) while input is read
        // every millisecond, and the wait costs next to no processor time.
        uint32_t drawn = platform::GetMilliseconds() - input::KeyWaitFrameTime;
        for (;;) {
            if (platform::GetMilliseconds() - drawn >= input::KeyWaitFrameTime) {
                drawn = platform::GetMilliseconds();
                graphics::ScreenClear();
                font_->DrawTextBox(0, 0, graphics::ScreenWidth(), graphics::ScreenHeight(), 0,
                                   exitMessage_);
                graphics::PresentFrame();
            }
            input::RefreshInput();
            if (input::IsAnyKeyPressed())
                break;
            platform::WaitSlice(1);
        }
        exitRequested_ = false;
        // F5 on the exit message (a script error, say) reloads the game.
        PollReloadKey();
    }
    input::WaitForNoKeyPressed();
}

void Game::ExitGame() {
    ExitWithMessage("");
}

void Game::EndGameScript() {
    if (host_)
        host_->RequestEnd();
}

// The last message is the one shown, so each goes to standard error when it
// is given, led by the script line that gave it: the first cause of a chain
// of failures stays in the terminal. The same line twice in a row (a script
// that fails on every frame) is written once.
void Game::ExitWithMessage(const std::string& text) {
    if (!text.empty()) {
        std::string position = script::RunningScriptPosition();
        std::string line = position.empty() ? text : position + ": " + text;
        if (line != lastReported_) {
            std::fprintf(stderr, "%s\n", line.c_str());
            std::fflush(stderr);
            lastReported_ = line;
        }
    }
    exitMessage_ = text;
    exitRequested_ = true;
    exitByEscape_ = false;
}

bool Game::IsExitRequested() {
    PollReloadKey();
    return exitRequested_;
}

video::Image Game::LoadImage(const std::string& name) {
    video::Image image = graphics::LoadDriverImage(files_.OpenScriptFile("images/" + name));
    if (!image)
        ExitWithMessage("Could not load image '" + name + "'");
    return image;
}

std::unique_ptr<Surface> Game::LoadSurface(const std::string& name) {
    auto surface = std::make_unique<Surface>();
    FilePtr file = files_.OpenScriptFile("images/" + name);
    if (!file || !surface->Load(file.get())) {
        ExitWithMessage("Could not load image '" + name + "'");
        return std::make_unique<Surface>();
    }
    return surface;
}

bool Game::SetFont(const std::string& name) {
    bool loaded = font_->Load(files_.OpenScriptFile("fonts/" + name));
    if (!loaded)
        ExitWithMessage("Error: Could not load font '" + name + "'");
    return loaded;
}

graphics::Font& Game::GetFont() {
    return *font_;
}

bool Game::SetWindowStyle(const std::string& name) {
    bool loaded = windowStyle_->Load(files_.OpenScriptFile("windowstyles/" + name));
    if (!loaded)
        ExitWithMessage("Error: Could not load window style '" + name + "'");
    return loaded;
}

graphics::WindowStyle& Game::GetWindowStyle() {
    return *windowStyle_;
}

std::unique_ptr<script::SaveFile> Game::OpenFile(const std::string& name) {
    auto file = std::make_unique<script::SaveFile>();
    file->path = "save/" + name;
    openFiles_.Add(*file);
    // Saves written elsewhere are read from there; the game's own save/ (or
    // package) still gives the ones it came with.
    std::string elsewhere;
    if (!saveFolder_.empty() && SaveNameOf(file->path, elsewhere)) {
        FileDescriptor root(open(saveFolder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        FileDescriptor saved =
            root.Valid() ? OpenInsideFolder(root.Get(), elsewhere) : FileDescriptor();
        struct stat info;
        if (saved.Valid() && fstat(saved.Get(), &info) == 0) {
            if (FilePtr stream{fdopen(saved.Get(), "rb")}) {
                saved.Release();
                platform::LoadFromStream(file->document, std::move(stream),
                                         static_cast<long>(info.st_size));
                return file;
            }
        }
    }
    platform::LoadFromStream(file->document, files_.OpenScriptFile(file->path),
                             static_cast<long>(files_.ScriptFileSize(file->path)));
    return file;
}

void Game::CloseFile(std::unique_ptr<script::SaveFile> file) {
    if (!file)
        return;
    WriteSave(*file);
    platform::Clear(file->document);
}

void Game::SaveWrittenFiles() {
    for (script::SaveFile* file : openFiles_.Files()) {
        if (file->written) {
            WriteSave(*file);
            file->written = false; // saved: the collector need not save it again
        }
    }
}

void Game::WriteSave(const script::SaveFile& file) {
    std::string name;
    if (!SaveNameOf(file.path, name))
        return;
    // The save folder and the folders of the name: the game's save/ (made
    // when missing) found inside the game's folder, or the folder the engine
    // chose elsewhere; the name's folders are found inside it, and an
    // existing save/ or save file of another case is written over.
    size_t slash = name.find_last_of("/\\");
    std::string subfolders = slash == std::string::npos ? "" : name.substr(0, slash);
    std::string fileName = slash == std::string::npos ? name : name.substr(slash + 1);
    FileDescriptor saveFolder;
    if (saveFolder_.empty()) {
        saveFolder = OpenFolderInsideGameFolder("save", true);
    } else {
        platform::CreateFolders(saveFolder_);
        saveFolder = FileDescriptor(open(saveFolder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    FileDescriptor folder = saveFolder.Valid()
                                ? OpenFolderInsideFolder(saveFolder.Get(), subfolders, false)
                                : FileDescriptor();
    if (!folder.Valid() || fileName.empty()) {
        std::fprintf(stderr, "Could not save '%s': its folder is not inside the save folder\n",
                     name.c_str());
        return;
    }
    fileName = EntryNameInFolder(folder.Get(), fileName);
    RemoveStaleTemporaries(folder.Get(), fileName);
    // Written in full and on disk before it takes the old file's place, so
    // a crash or a full disk leaves the old save as it was.
    int error = 0;
    if (!platform::Save(file.document, folder.Get(), fileName, error))
        std::fprintf(stderr, "Could not save '%s': %s\n", name.c_str(), std::strerror(error));
}

graphics::MenuResources Game::GetMenuResources() {
    graphics::MenuResources resources;
    resources.font = font_.get();
    resources.windowStyle = windowStyle_.get();
    resources.arrow = arrow_.get();
    resources.upArrow = upArrow_.get();
    resources.downArrow = downArrow_.get();
    if (developmentMode_) {
        resources.abandoned = [this] {
            PollReloadKey();
            return stoppingScripts_;
        };
    }
    return resources;
}

} // namespace talvex::shell
