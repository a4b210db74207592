#include "shell/GameSelection.h"

#include "audio/Audio.h"
#include "graphics/DriverImages.h"
#include "graphics/Fades.h"
#include "graphics/Font.h"
#include "graphics/Menu.h"
#include "graphics/MenuResources.h"
#include "graphics/VideoDriver.h"
#include "graphics/WindowStyle.h"
#include "input/Input.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/MessagePump.h"
#include "shell/Directories.h"
#include "shell/GameFiles.h"

#include <algorithm>
#include <memory>
#include <set>

const char* const BannerTitle = "Talvex";
const char* const BannerVersion = "v0.1";
const char* const BannerCredit = "a tile-map RPG engine";

namespace {

constexpr int FadeMilliseconds = 500;
constexpr size_t GameNameCapacity = 520;

// The system font, window style and arrows of one selection pass.
struct SystemResources {
    std::unique_ptr<talvex::graphics::Font> font;
    std::unique_ptr<talvex::graphics::WindowStyle> windowStyle;
    talvex::graphics::ImageHandle arrow;
    talvex::graphics::ImageHandle upArrow;
    talvex::graphics::ImageHandle downArrow;

    void Release() {
        downArrow.reset();
        upArrow.reset();
        arrow.reset();
        windowStyle.reset();
        font.reset();
    }
    talvex::graphics::MenuResources ForMenu() const {
        return talvex::graphics::MenuResources{font.get(),    windowStyle.get(), arrow.get(),
                                               upArrow.get(), downArrow.get(),   {}};
    }
};

// Loads all five or ends the program with the message of the first that
// fails, after releasing what was loaded.
void LoadSystemResources(SystemResources& res, const GameFiles& files, const SystemPaths& paths) {
    auto fail = [&res](const char* message) {
        res.Release();
        talvex::platform::QuitWithError(message);
    };
    res.font = std::make_unique<talvex::graphics::Font>();
    if (!res.font->Load(files.OpenGameFile(paths.font)))
        fail("Error: Could not load system font");
    res.windowStyle = std::make_unique<talvex::graphics::WindowStyle>();
    if (!res.windowStyle->Load(files.OpenGameFile(paths.windowStyle)))
        fail("Error: Could not load system window style");
    res.arrow.reset(talvex::graphics::LoadDriverImage(files.OpenGameFile(paths.arrow)));
    if (!res.arrow)
        fail("Error: Could not load system arrow");
    res.upArrow.reset(talvex::graphics::LoadDriverImage(files.OpenGameFile(paths.upArrow)));
    if (!res.upArrow)
        fail("Error: Could not load system up arrow");
    res.downArrow.reset(talvex::graphics::LoadDriverImage(files.OpenGameFile(paths.downArrow)));
    if (!res.downArrow)
        fail("Error: Could not load system down arrow");
}

void ShowNoGames(talvex::graphics::Font& font) {
    while (!talvex::input::AreKeysLeft()) {
        const uint32_t started = talvex::platform::GetMilliseconds();
        talvex::graphics::ScreenClear();
        font.DrawText(8, 8, "Error: No games detected");
        talvex::graphics::PresentFrame();
        talvex::input::WaitFrameOrQueuedKey(started);
    }
    talvex::input::GetQueuedKey();
}

void DrawBanner(talvex::graphics::Font& font) {
    font.SetColor(talvex::RGBA{255, 0, 0, 255});
    font.DrawText(8, 8, BannerTitle);
    font.DrawText(8 + font.StringWidth(std::string(BannerTitle) + " "), 8, BannerVersion);
    font.SetColor(talvex::OpaqueWhite);
    font.DrawText(8, 24, BannerCredit);
}

} // namespace

void ShowIntro(const GameFiles& files, const std::string& imageName, const std::string& soundName) {
    EnterDirectory("system");
    talvex::graphics::ImageHandle image(talvex::graphics::LoadDriverImageScaled(
        files.OpenGameFile(imageName), talvex::graphics::ScreenWidth(),
        talvex::graphics::ScreenHeight()));
    if (!image)
        talvex::platform::QuitWithError("Error: Could not load intro image");
    if (!talvex::audio::AudioPlaySound(soundName, files.OpenGameFile(soundName),
                                       files.GameFileSize(soundName))) {
        image.reset();
        talvex::platform::QuitWithError("Error: Could not load intro sound");
    }
    talvex::video::BlitImage(image.get(), 0, 0);
    talvex::graphics::ScreenFadeIn(FadeMilliseconds);
    while (!talvex::input::AreKeysLeft()) {
        const uint32_t started = talvex::platform::GetMilliseconds();
        talvex::input::RefreshInput();
        talvex::video::BlitImage(image.get(), 0, 0);
        talvex::graphics::PresentFrame();
        talvex::input::WaitFrameOrQueuedKey(started);
    }
    talvex::input::GetQueuedKey();
    talvex::video::BlitImage(image.get(), 0, 0);
    talvex::graphics::ScreenFadeOut(FadeMilliseconds);
    image.reset();
    LeaveDirectory();
}

std::vector<GameEntry> ListGames() {
    std::vector<GameEntry> games;
    DirectoryListing listing = ListDirectories("*");
    while (!ListingAtEnd(listing)) {
        GameEntry entry;
        entry.directory = NextListedName(listing);
        EnterDirectory(entry.directory);
        talvex::platform::ReadIniString("game.inf", "", "name", entry.name, GameNameCapacity, "");
        LeaveDirectory();
        if (!entry.name.empty())
            games.push_back(std::move(entry));
    }
    SortGames(games);
    return games;
}

std::vector<GameEntry> ListGamesIn(const std::vector<std::string>& folders) {
    std::vector<GameEntry> games;
    std::set<std::string> seen;
    for (const std::string& folder : folders) {
        if (!EnterDirectory(folder)) {
            LeaveDirectory();
            continue;
        }
        for (GameEntry& entry : ListGames()) {
            if (!seen.insert(entry.directory).second)
                continue;
            entry.directory = MakeFullPath(entry.directory);
            games.push_back(std::move(entry));
        }
        LeaveDirectory();
    }
    SortGames(games);
    return games;
}

void SortGames(std::vector<GameEntry>& games) {
    std::stable_sort(games.begin(), games.end(), [](const GameEntry& a, const GameEntry& b) {
        return talvex::CompareNoCase(a.name, b.name) < 0;
    });
}

std::string SelectGame(const GameFiles& files, const SystemPaths& paths,
                       const std::vector<std::string>& folders) {
    SystemResources resources;
    LoadSystemResources(resources, files, paths);

    std::string selection;
    std::vector<GameEntry> games = ListGamesIn(folders);
    if (games.empty()) {
        ShowNoGames(*resources.font);
    } else {
        talvex::graphics::Menu menu;
        for (const GameEntry& game : games)
            menu.AddItem(game.name);
        talvex::graphics::ScreenClear();
        DrawBanner(*resources.font);
        int chosen =
            menu.ExecuteVertical(resources.ForMenu(), 16, 64, talvex::graphics::ScreenWidth() - 32,
                                 talvex::graphics::ScreenHeight() - 80, 16);
        if (chosen >= 0 && chosen < static_cast<int>(games.size()))
            selection = games[static_cast<size_t>(chosen)].directory;
    }
    resources.Release();
    return selection;
}
