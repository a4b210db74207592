/*
 * Takes the player from the start-up picture to the full path of one chosen game. SelectGame loads
 * the system resources, gathers the games through ListGamesIn, which runs ListGames inside each
 * folder, and turns the menu's answer back into a directory. Listing works through the current
 * directory, so each EnterDirectory there is paired with a LeaveDirectory. Nothing is kept between
 * passes, so a game added meanwhile can appear in the next one.
 */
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
#include "shell/GameInf.h"

#include <algorithm>
#include <memory>
#include <set>

namespace talvex::shell {

const char* const BannerTitle = "Talvex";
const char* const BannerVersion = "v0.1";
const char* const BannerCredit = "a tile-map RPG engine";

namespace {

constexpr int FadeMilliseconds = 500;
constexpr size_t GameNameCapacity = 520;

// The system font, window style and arrows of one selection pass.
struct SystemResources {
    std::unique_ptr<graphics::Font> font;
    std::unique_ptr<graphics::WindowStyle> windowStyle;
    graphics::ImageHandle arrow;
    graphics::ImageHandle upArrow;
    graphics::ImageHandle downArrow;

    // Members not loaded yet are null and reset() leaves them so, which lets a half-finished load
    // call this too.
    void Release() {
        downArrow.reset();
        upArrow.reset();
        arrow.reset();
        windowStyle.reset();
        font.reset();
    }
    // The menu gets bare pointers that stay owned here, so the result must not be used after
    // Release.
    graphics::MenuResources ForMenu() const {
        return graphics::MenuResources{font.get(),    windowStyle.get(), arrow.get(),
                                       upArrow.get(), downArrow.get(),   {}};
    }
};

// Loads all five or ends the program with the message of the first that
// fails, after releasing what was loaded.
void LoadSystemResources(SystemResources& res, const GameFiles& files, const SystemPaths& paths) {
    // The checks below rely on this not returning: a null image or an unloaded font would
    // otherwise be carried into the menu.
    auto fail = [&res](const char* message) {
        res.Release();
        platform::QuitWithError(message);
    };
    res.font = std::make_unique<graphics::Font>();
    if (!res.font->Load(files.OpenGameFile(paths.font)))
        fail("Error: Could not load system font");
    res.windowStyle = std::make_unique<graphics::WindowStyle>();
    if (!res.windowStyle->Load(files.OpenGameFile(paths.windowStyle)))
        fail("Error: Could not load system window style");
    res.arrow.reset(graphics::LoadDriverImage(files.OpenGameFile(paths.arrow)));
    if (!res.arrow)
        fail("Error: Could not load system arrow");
    res.upArrow.reset(graphics::LoadDriverImage(files.OpenGameFile(paths.upArrow)));
    if (!res.upArrow)
        fail("Error: Could not load system up arrow");
    res.downArrow.reset(graphics::LoadDriverImage(files.OpenGameFile(paths.downArrow)));
    if (!res.downArrow)
        fail("Error: Could not load system down arrow");
}

// The key that ends the loop is still queued and is taken out afterwards; left there, it would
// answer whatever reads the queue next.
void ShowNoGames(graphics::Font& font) {
    while (!input::AreKeysLeft()) {
        const uint32_t started = platform::GetMilliseconds();
        graphics::ScreenClear();
        font.DrawText(8, 8, "Error: No games detected");
        graphics::PresentFrame();
        input::WaitFrameOrQueuedKey(started);
    }
    input::GetQueuedKey();
}

void DrawBanner(graphics::Font& font) {
    font.SetColor(RGBA{255, 0, 0, 255});
    font.DrawText(8, 8, BannerTitle);
    font.DrawText(8 + font.StringWidth(std::string(BannerTitle) + " "), 8, BannerVersion);
    font.SetColor(OpaqueWhite);
    font.DrawText(8, 24, BannerCredit);
}

} // namespace

// Both names are relative to system/, which stays current until the fade-out is over. The key that
// ended the wait is removed from the queue so that the selection menu does not see it.
void ShowIntro(const GameFiles& files, const std::string& imageName, const std::string& soundName) {
    EnterDirectory("system");
    graphics::ImageHandle image(graphics::LoadDriverImageScaled(
        files.OpenGameFile(imageName), graphics::ScreenWidth(), graphics::ScreenHeight()));
    if (!image)
        platform::QuitWithError("Error: Could not load intro image");
    if (!audio::AudioPlaySound(soundName, files.OpenGameFile(soundName),
                               files.GameFileSize(soundName))) {
        image.reset();
        platform::QuitWithError("Error: Could not load intro sound");
    }
    video::BlitImage(image.get(), 0, 0);
    graphics::ScreenFadeIn(FadeMilliseconds);
    while (!input::AreKeysLeft()) {
        const uint32_t started = platform::GetMilliseconds();
        input::RefreshInput();
        video::BlitImage(image.get(), 0, 0);
        graphics::PresentFrame();
        input::WaitFrameOrQueuedKey(started);
    }
    input::GetQueuedKey();
    video::BlitImage(image.get(), 0, 0);
    graphics::ScreenFadeOut(FadeMilliseconds);
    image.reset();
    LeaveDirectory();
}

std::vector<GameEntry> ListGames() {
    std::vector<GameEntry> games;
    DirectoryListing listing = ListDirectories("*");
    while (!ListingAtEnd(listing)) {
        GameEntry entry;
        entry.directory = NextListedName(listing);
        // ReadGameInf is given no path, so the listed directory has to be the current one while it
        // runs.
        EnterDirectory(entry.directory);
        platform::GetString(ReadGameInf(), "", "name", entry.name, GameNameCapacity, "");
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
            // insert reports false for a directory name met before, so the earlier folder wins:
            // with demo in both a and b, only a/demo is kept. Only names that ListGames returned
            // are compared, so a directory left out of a for want of a display name does not hide
            // its namesake in b.
            if (!seen.insert(entry.directory).second)
                continue;
            // Must come before LeaveDirectory, while the bare name still resolves against this
            // folder.
            entry.directory = MakeFullPath(entry.directory);
            games.push_back(std::move(entry));
        }
        LeaveDirectory();
    }
    SortGames(games);
    return games;
}

void SortGames(std::vector<GameEntry>& games) {
    // Stable, so games with equal names keep the order they arrived in; after ListGamesIn that is
    // the order of the folders.
    std::stable_sort(games.begin(), games.end(), [](const GameEntry& a, const GameEntry& b) {
        return CompareNoCase(a.name, b.name) < 0;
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
        graphics::Menu menu;
        for (const GameEntry& game : games)
            menu.AddItem(game.name);
        graphics::ScreenClear();
        DrawBanner(*resources.font);
        // The menu starts at 16, 64, below the banner. Taking 32 off the width and 80 off the
        // height leaves 16 pixels free at the right and bottom: a screen of 320 by 240 gives 288
        // by 160.
        int chosen = menu.ExecuteVertical(resources.ForMenu(), 16, 64, graphics::ScreenWidth() - 32,
                                          graphics::ScreenHeight() - 80, 16);
        // Items were added in the order of games, so the answer is an index into it. Any other
        // value leaves the selection empty, which ends the loop in Launcher::Run.
        if (chosen >= 0 && chosen < static_cast<int>(games.size()))
            selection = games[static_cast<size_t>(chosen)].directory;
    }
    resources.Release();
    return selection;
}

} // namespace talvex::shell
