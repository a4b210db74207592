#include "shell/Game.h"

#include "audio/Audio.h"
#include "common/OutputFileBatch.h"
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
#include "platform/Window.h"
#include "script/SaveText.h"
#include "script/ScriptHost.h"
#include "shell/Directories.h"
#include "shell/GameFolder.h"
#include "shell/GameInf.h"
#include "shell/GameMapHost.h"
#include "shell/SaveFolderListing.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace talvex::shell {

namespace {

// The part of a save path below save/, when writing there keeps the file
// inside the save folder.
bool SaveNameOf(const std::string& path, std::string& name) {
    const std::string prefix = "save/";
    name = path;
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

// The second line of "Could not switch resolutions" for the sizes game.inf
// asks for: the keys and values as written, and the sides there are.
std::string ScreenSizeDetail(const platform::IniFile& inf, int width, int height) {
    std::string asked;
    std::string wrong;
    const std::pair<const char*, int> sides[] = {{"screen_width", width},
                                                 {"screen_height", height}};
    for (const auto& [key, value] : sides) {
        std::string text;
        platform::GetString(inf, "", key, text, 512, std::to_string(value));
        const std::string pair = std::string(key) + "=" + text;
        asked += (asked.empty() ? "" : ", ") + pair;
        if (value < 1 || value > MaxSurfaceSide)
            wrong += (wrong.empty() ? "" : ", ") + pair;
    }
    const std::string allowed =
        "screen sides are whole numbers from 1 to " + std::to_string(MaxSurfaceSide);
    if (!wrong.empty())
        return "game.inf: " + wrong + ": " + allowed;
    return "game.inf: " + asked + ": the video driver could not make a screen of that size (" +
           allowed + ")";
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
        const bool loaded = LoadGame();
        if (loaded) {
            if (!exitRequested_)
                CallGame();
            // F5 pressed as the game came to its end counts too; the end
            // itself (LeaveMap among it) runs in full.
            PollReloadKey();
            stoppingScripts_ = false;
            script::SetScriptsStopping(false);
        }
        // The game's end writes every save its scripts still hold, together.
        endingSaves_ = std::make_unique<EndingSaves>();
        if (loaded)
            EndGame();
        script::FinishScripting();
        CommitSaves(*endingSaves_);
        endingSaves_.reset();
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
    const platform::IniFile inf = ReadGameInf();
    platform::GetString(inf, "", "script", script, 512, "");
    platform::GetInt(inf, "", "screen_width", width, 320);
    platform::GetInt(inf, "", "screen_height", height, 240);
    graphics::SwitchResolution(width, height, ScreenSizeDetail(inf, width, height));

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
        platform::NoteExitMessage(exitMessage_);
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
                script::ReadSaveDocument(file->document, std::move(stream),
                                         static_cast<long>(info.st_size));
                return file;
            }
        }
    }
    script::ReadSaveDocument(file->document, files_.OpenScriptFile(file->path),
                             static_cast<long>(files_.ScriptFileSize(file->path)));
    return file;
}

// The saves written as a game ends (or the engine at once): their folders
// are listed once and their files put in place together, so that thousands
// of them take no longer than their number.
struct Game::EndingSaves {
    SaveFolderListing listing;
    OutputFileBatch files;
    std::vector<std::string> names; // for the messages, in the order added
};

void Game::CloseFile(std::unique_ptr<script::SaveFile> file) {
    if (!file)
        return;
    WriteSave(*file, endingSaves_.get());
    platform::Clear(file->document);
}

void Game::SaveWrittenFiles() {
    EndingSaves saves;
    for (script::SaveFile* file : openFiles_.Files()) {
        if (file->written) {
            WriteSave(*file, &saves);
            file->written = false; // saved: the collector need not save it again
        }
    }
    CommitSaves(saves);
}

void Game::CommitSaves(EndingSaves& saves) {
    saves.files.Commit([&saves](size_t file, int error) {
        std::fprintf(stderr, "Could not save '%s': %s\n", saves.names[file].c_str(),
                     std::strerror(error));
    });
}

void Game::WriteSave(const script::SaveFile& file, EndingSaves* ending) {
    std::string name;
    if (!SaveNameOf(file.path, name)) {
        std::fprintf(stderr, "Could not save '%s': %s\n", name.c_str(),
                     name.empty() ? "a save needs a name" : "its name leaves the save folder");
        return;
    }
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
    SaveFolderListing ownListing;
    SaveFolderListing& listing = ending ? ending->listing : ownListing;
    fileName = listing.EntryName(folder.Get(), fileName);
    listing.RemoveStaleTemporaries(folder.Get(), fileName);
    // Written in full and on disk before it takes the old file's place, so
    // a crash or a full disk leaves the old save as it was.
    platform::IniFile lines = script::SaveDocumentOnLines(file.document);
    int error = 0;
    bool written = false;
    if (ending) {
        written = ending->files.Add(folder.Get(), fileName, platform::DocumentText(lines), error);
        ending->names.push_back(name);
    } else {
        written = platform::Save(lines, folder.Get(), fileName, error);
    }
    if (written)
        listing.Added(folder.Get(), fileName);
    else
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
