#pragma once
// Runs the demo game of the build's run tree in the real engine with the
// headless driver, the virtual clock and keys from a playback file, and
// reads back the captured frames; plus the picture checks the demo tests
// make on them (dialogue window shown, art found on screen, brightness).
#include "common/Surface.h"

#include <string>
#include <vector>

struct CapturedFrame {
    int number = 0; // presented frames since the start, counting from 1
    talvex::Surface picture;
};

struct DemoRun {
    int exitCode = -1;
    std::string standardError;
    std::vector<CapturedFrame> frames;
};

// A private copy of the run tree (engine, system resources, both demo
// games) in the scratch folder `name`, so each test has its own save files.
class DemoTree {
public:
    explicit DemoTree(const std::string& name);
    const std::string& Root() const { return root_; }
    std::string Path(const std::string& relative) const { return root_ + "/" + relative; }
    // Plays `keys` (playback file text) in `game`, capturing every Nth frame.
    DemoRun Play(const std::string& game, const std::string& keys, int every);

private:
    std::string root_;
    int runs_ = 0;
};

std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);
talvex::Surface LoadPng(const std::string& path);

struct Rect {
    int x, y, w, h;
};
struct Point {
    int x = -1, y = -1;
    bool Found() const { return x >= 0; }
};

// Part of a picture as its own surface.
talvex::Surface Crop(const talvex::Surface& from, Rect area);
// The fraction of pixels of `area` close to `colour` (each channel within
// `tolerance`).
double FractionNear(const talvex::Surface& picture, Rect area, talvex::RGBA colour, int tolerance);
// Where `art`'s opaque pixels all appear unchanged in `picture`.
Point Find(const talvex::Surface& picture, const talvex::Surface& art);
// Mean of the red, green and blue channels over the whole picture.
double Brightness(const talvex::Surface& picture);
bool SamePixels(const talvex::Surface& a, const talvex::Surface& b);
