#pragma once
// What the video driver starts with: [Video] in engine.ini.
#include <string>

namespace talvex::graphics {

struct VideoSettings {
    std::string driver;      // [Video] Driver: plug-in file in system/video; empty = not configured
    int defaultWidth = 320;  // [Video] DefaultWidth
    int defaultHeight = 240; // [Video] DefaultHeight
    int scale = 0;           // [Video] Scale: window pixels per screen pixel, 0 = largest that fits
    bool fullscreen = false; // [Video] Fullscreen
    bool screenshotKey = true; // [Video] ScreenshotKey: F12 writes the screen as PNG
    // Not a setting: where start-up found the video drivers (the layout decides).
    std::string driverDirectory = "system/video";
};

} // namespace talvex::graphics
