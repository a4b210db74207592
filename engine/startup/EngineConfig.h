#pragma once
// The settings read once from engine.ini beside the program.
#include <string>

struct EngineConfig {
    std::string driver;      // [Video] Driver: plug-in file in system/video; empty = not configured
    int defaultWidth = 320;  // [Video] DefaultWidth
    int defaultHeight = 240; // [Video] DefaultHeight
    int scale = 0;           // [Video] Scale: window pixels per screen pixel, 0 = largest that fits
    bool fullscreen = false; // [Video] Fullscreen
    bool screenshotKey = true; // [Video] ScreenshotKey: F12 writes the screen as PNG
    int outputDriver = 1;      // [Audio] OutputDriver
    int mixer = 0;             // [Audio] Mixer
    int bitRate = 22050;       // [Audio] BitRate
    bool stereo = true;        // [Audio] Stereo
    int soundVolume = 255;     // [Audio] SoundVolume
    int musicVolume = 255;     // [Audio] MusicVolume
    bool joystick = false;     // [Input] Joystick
    bool gamepad = true;       // [Input] Gamepad: game controllers act as keys
    // Not a setting: where start-up found the video drivers (the layout decides).
    std::string driverDirectory = "system/video";
    bool developmentMode = false; // [Game] Dev: F5 reloads the game, changed maps reload
};

// Fills `config` from the INI file at `path`; a missing file leaves the defaults.
bool ReadEngineConfig(EngineConfig& config, const std::string& path);
