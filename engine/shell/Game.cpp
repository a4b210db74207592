#include "shell/Game.h"

#include "audio/Audio.h"
#include "common/Surface.h"
#include "graphics/DriverImages.h"
#include "graphics/Fades.h"
#include "graphics/Font.h"
#include "graphics/WindowStyle.h"
#include "input/Input.h"
#include "map/GameMapHost.h"
#include "map/MapEngineState.h"
#include "platform/Clock.h"
#include "script/ScriptHost.h"
#include "shell/Directories.h"
#include "shell/GameFolder.h"
#include "startup/ini/IniFile.h"

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The last component of a directory name: the package is named after it.
std::string BaseName(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Temporaries that a save interrupted by a crash left beside `name` in
// `folder`.
void RemoveStaleTemporaries(int folder, const std::string& name) {
    const std::string prefix = name + ".tmp-";
    int copy = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = copy >= 0 ? fdopendir(copy) : nullptr;
    if (!dir) {
        if (copy >= 0)
            close(copy);
        return;
    }
    std::vector<std::string> stale;
    while (dirent* entry = readdir(dir)) {
        const std::string entryName = entry->d_name;
        if (entryName.size() == prefix.size() + 6 &&
            entryName.compare(0, prefix.size(), prefix) == 0)
            stale.push_back(entryName);
    }
    closedir(dir);
    for (const std::string& entryName : stale)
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

} // namespace

Game::Game(const SystemPaths& systemPaths)
    : systemPaths_(systemPaths), font_(std::make_unique<Font>()),
      windowStyle_(std::make_unique<WindowStyle>()) {
    ResetMapEngineState();
}

Game::~Game() {
    DestroyMapEngineState();
    host_.reset();
}

void Game::Run(const std::string& directory) {
    EnterDirectory(directory);
    // A game without a script context fails to load its script, which
    // reports itself as the exit message.
    InitScripting(this);
    files_.OpenPackage(BaseName(directory) + ".tpk");
    if (LoadGame()) {
        if (!exitRequested_)
            CallGame();
        EndGame();
    }
    FinishScripting();
    LeaveDirectory();
    ShowExitMessage();
}

bool Game::LoadGame() {
    ClearColorMasks();

    std::string script;
    int width = 320;
    int height = 240;
    ReadIniString("game.inf", "", "script", script, 512, "");
    ReadIniInt("game.inf", "", "screen_width", width, 320);
    ReadIniInt("game.inf", "", "screen_height", height, 240);
    SwitchResolution(width, height);

    font_->Load(files_.OpenGameFile(systemPaths_.font));
    windowStyle_->Load(files_.OpenGameFile(systemPaths_.windowStyle));
    arrow_.reset(LoadDriverImage(files_.OpenGameFile(systemPaths_.arrow)));
    upArrow_.reset(LoadDriverImage(files_.OpenGameFile(systemPaths_.upArrow)));
    downArrow_.reset(LoadDriverImage(files_.OpenGameFile(systemPaths_.downArrow)));

    EmptyParty();

    host_ = std::make_unique<ScriptHost>();
    std::string path = "scripts/" + script;
    if (!LoadAndRun(*host_, path, files_.OpenScriptFile(path))) {
        host_.reset();
        ExitWithMessage("Error: Could not load game script '" + script + "'");
        return false;
    }
    return true;
}

void Game::CallGame() {
    if (!CallFunction(*host_, "game"))
        ExitWithMessage("Error: Game script did not contain the function 'game'");
}

void Game::EndGame() {
    arrow_.reset();
    upArrow_.reset();
    downArrow_.reset();
    ClearParty();
    ChangeMap("");
    AudioPlayMusic("", nullptr, 0);
    SwitchResolution(DefaultScreenWidth(), DefaultScreenHeight());
    host_.reset();
}

void Game::LoadSystemFont() {
    font_->Load(files_.OpenGameFile(systemPaths_.font));
}

void Game::ShowExitMessage() {
    LoadSystemFont();
    if (exitRequested_ && !exitMessage_.empty()) {
        std::fprintf(stderr, "%s\n", exitMessage_.c_str());
        std::fflush(stderr);
        WaitForNoKeyPressed();
        // The message does not change: it is drawn about 60 times a second
        // (so a window that was covered shows it again) while input is read
        // every millisecond, and the wait costs next to no processor time.
        uint32_t drawn = GetMilliseconds() - KeyWaitFrameTime;
        for (;;) {
            if (GetMilliseconds() - drawn >= KeyWaitFrameTime) {
                drawn = GetMilliseconds();
                ScreenClear();
                font_->DrawTextBox(0, 0, ScreenWidth(), ScreenHeight(), 0, exitMessage_);
                PresentFrame();
            }
            RefreshInput();
            if (IsAnyKeyPressed())
                break;
            WaitSlice(1);
        }
        exitRequested_ = false;
    }
    WaitForNoKeyPressed();
}

void Game::ExitGame() {
    ExitWithMessage("");
}

void Game::ExitWithMessage(const std::string& text) {
    exitMessage_ = text;
    exitRequested_ = true;
}

bool Game::IsExitRequested() {
    return exitRequested_;
}

Image Game::LoadImage(const std::string& name) {
    Image image = LoadDriverImage(files_.OpenScriptFile("images/" + name));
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

Font& Game::GetFont() {
    return *font_;
}

bool Game::SetWindowStyle(const std::string& name) {
    bool loaded = windowStyle_->Load(files_.OpenScriptFile("windowstyles/" + name));
    if (!loaded)
        ExitWithMessage("Error: Could not load window style '" + name + "'");
    return loaded;
}

WindowStyle& Game::GetWindowStyle() {
    return *windowStyle_;
}

std::unique_ptr<SaveFile> Game::OpenFile(const std::string& name) {
    auto file = std::make_unique<SaveFile>();
    file->path = "save/" + name;
    openFiles_.Add(*file);
    LoadFromStream(file->document, files_.OpenScriptFile(file->path),
                   static_cast<long>(files_.ScriptFileSize(file->path)));
    return file;
}

void Game::CloseFile(std::unique_ptr<SaveFile> file) {
    if (!file)
        return;
    WriteSave(*file);
    Clear(file->document);
}

void Game::SaveWrittenFiles() {
    for (SaveFile* file : openFiles_.Files()) {
        if (file->written) {
            WriteSave(*file);
            file->written = false; // saved: the collector need not save it again
        }
    }
}

void Game::WriteSave(const SaveFile& file) {
    std::string name;
    if (!SaveNameOf(file.path, name))
        return;
    // The save folder (made when missing) and the folders of the name, each
    // found inside the game's folder; an existing save/ or save file of
    // another case is written over.
    size_t slash = name.find_last_of("/\\");
    std::string folderPath = slash == std::string::npos ? "save" : "save/" + name.substr(0, slash);
    std::string fileName = slash == std::string::npos ? name : name.substr(slash + 1);
    FileDescriptor saveFolder = OpenFolderInsideGameFolder("save", true);
    FileDescriptor folder =
        saveFolder.Valid() ? OpenFolderInsideGameFolder(folderPath, false) : FileDescriptor();
    if (!folder.Valid() || fileName.empty()) {
        std::fprintf(stderr, "Could not save '%s': its folder is not inside the game's folder\n",
                     name.c_str());
        return;
    }
    fileName = EntryNameInFolder(folder.Get(), fileName);
    RemoveStaleTemporaries(folder.Get(), fileName);
    // Written in full and on disk before it takes the old file's place, so
    // a crash or a full disk leaves the old save as it was.
    int error = 0;
    if (!Save(file.document, folder.Get(), fileName, error))
        std::fprintf(stderr, "Could not save '%s': %s\n", name.c_str(), std::strerror(error));
}

MenuResources Game::GetMenuResources() {
    MenuResources resources;
    resources.font = font_.get();
    resources.windowStyle = windowStyle_.get();
    resources.arrow = arrow_.get();
    resources.upArrow = upArrow_.get();
    resources.downArrow = downArrow_.get();
    return resources;
}
