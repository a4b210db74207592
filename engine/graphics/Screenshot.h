#pragma once
// The screenshot key: F12 writes the screen as the game drew it (its own
// pixels, not the window's scaled picture) to
// <folder>/<game>-YYYYMMDD-HHMMSS.png and says so on standard error.
#include <ctime>
#include <string>

namespace talvex::graphics {

// Set once at start-up ([Video] ScreenshotKey and the layout's folder).
void ConfigureScreenshots(bool enabled, const std::string& folder);
bool IsScreenshotKeyEnabled();

// Names the pictures after the running game for as long as it lives;
// outside any game they are named "talvex".
class ScreenshotGameName {
public:
    explicit ScreenshotGameName(const std::string& game);
    ~ScreenshotGameName();
    ScreenshotGameName(const ScreenshotGameName&) = delete;
    ScreenshotGameName& operator=(const ScreenshotGameName&) = delete;

private:
    std::string previous_;
};

// Writes the screen now. False (after saying why) when there is no screen
// or the file cannot be written.
bool TakeScreenshot();

// "<game>-YYYYMMDD-HHMMSS.png" in local time; a second picture in the same
// second (`repeat` 2, 3, ...) gets "-2", "-3" before the extension.
std::string ScreenshotFileName(const std::string& game, std::time_t when, int repeat);

} // namespace talvex::graphics
