/*
 * Keeps one settings record for the whole process and writes the screen to a PNG file according to
 * it. ConfigureScreenshots sets the folder and the switch, a ScreenshotGameName swaps the name in
 * and out, and TakeScreenshot uses folder and name when it writes. TakeScreenshot does not look at
 * the switch itself; that is left to its caller through IsScreenshotKeyEnabled.
 */
#include "graphics/Screenshot.h"

#include "common/PngWriter.h"
#include "graphics/VideoDriver.h"
#include "platform/Folders.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace talvex::graphics {

namespace {

const char* const NameOutsideGames = "talvex";

struct ScreenshotSettings {
    bool enabled = false;
    std::string folder;
    std::string game = NameOutsideGames;
};

ScreenshotSettings& Settings() {
    static ScreenshotSettings settings;
    return settings;
}

bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

} // namespace

void ConfigureScreenshots(bool enabled, const std::string& folder) {
    // An empty folder turns the key off, because the path would otherwise start with "/" and point
    // at the root directory.
    Settings().enabled = enabled && !folder.empty();
    Settings().folder = folder;
}

bool IsScreenshotKeyEnabled() {
    return Settings().enabled;
}

ScreenshotGameName::ScreenshotGameName(const std::string& game) : previous_(Settings().game) {
    Settings().game = game.empty() ? NameOutsideGames : game;
}

ScreenshotGameName::~ScreenshotGameName() {
    // Restores the name found at construction, so nested objects must end in reverse order, as
    // scopes do.
    Settings().game = previous_;
}

std::string ScreenshotFileName(const std::string& game, std::time_t when, int repeat) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = game + "-" + stamp;
    if (repeat > 1)
        name += "-" + std::to_string(repeat);
    return name + ".png";
}

bool TakeScreenshot() {
    const ScreenshotSettings& settings = Settings();
    const int width = ScreenWidth();
    const int height = ScreenHeight();
    ImageHandle grabbed(width > 0 && height > 0 ? video::GrabImage(0, 0, width, height) : nullptr);
    const RGBA* locked = grabbed ? video::LockImage(grabbed.get()) : nullptr;
    // One check covers an empty screen size, a failed grab and a failed lock.
    if (!locked) {
        std::fprintf(stderr, "screenshot not written: no screen to read\n");
        return false;
    }
    // Copied so that the alpha change stays out of the driver's image, which can be unlocked
    // before the file is written.
    std::vector<RGBA> pixels(locked, locked + static_cast<size_t>(width) * height);
    video::UnlockImage(grabbed.get());
    // The game's pixels as they are, but a picture viewer should not show
    // them see-through.
    for (RGBA& pixel : pixels)
        pixel.alpha = 255;

    platform::CreateFolders(settings.folder);
    const std::time_t now = std::time(nullptr);
    std::string path;
    // The time was read once above, so only the number changes between tries until a free name
    // turns up.
    for (int repeat = 1;; ++repeat) {
        path = settings.folder + "/" + ScreenshotFileName(settings.game, now, repeat);
        if (!Exists(path))
            break;
    }
    if (!WritePng(path, width, height, pixels)) {
        std::fprintf(stderr, "screenshot not written: could not write %s\n", path.c_str());
        return false;
    }
    std::fprintf(stderr, "screenshot written to %s\n", path.c_str());
    std::fflush(stderr);
    return true;
}

} // namespace talvex::graphics
