#pragma once
// Runs the demo game of the build's run tree in the real engine with the
// headless driver, the virtual clock and keys from a playback file, and
// reads back the captured frames; plus the picture checks the demo tests
// make on them (dialogue window shown, art found on screen, brightness).
#include "common/Surface.h"
#include "support/EngineTree.h"
#include "support/FileContents.h"

#include <string>
#include <utility>
#include <vector>

namespace talvex::test {

struct CapturedFrame {
    int number = 0; // presented frames since the start, counting from 1
    Surface picture;
};

struct DemoRun {
    int exitCode = -1;
    std::string standardError;
    std::vector<CapturedFrame> frames;
};

// A run tree with both demo games copied from the build's run tree, so each
// test has its own save files.
TreeLayout DemoLayout();
// Plays `keys` (playback file text) in `game`, capturing every Nth frame;
// each run keeps its keys, output and frames in a folder of its own.
DemoRun Play(const EngineTree& tree, const std::string& game, const std::string& keys, int every);

Surface LoadPng(const std::string& path);

// Playback text from (time, event) pairs.
std::string Keys(const std::vector<std::pair<int, std::string>>& events);
// A new game played from the title to the save rune and out: every map,
// dialogue, fade and the save (the walk test's keys; the web player's test
// plays the same).
std::string WalkToTheRune();

struct Rect {
    int x, y, w, h;
};
struct Point {
    int x = -1, y = -1;
    bool Found() const { return x >= 0; }
};

// Part of a picture as its own surface.
Surface Crop(const Surface& from, Rect area);
// The fraction of pixels of `area` close to `colour` (each channel within
// `tolerance`).
double FractionNear(const Surface& picture, Rect area, RGBA colour, int tolerance);
// Where `art`'s opaque pixels all appear unchanged in `picture`.
Point Find(const Surface& picture, const Surface& art);
// Mean of the red, green and blue channels over the whole picture.
double Brightness(const Surface& picture);
bool SamePixels(const Surface& a, const Surface& b);

} // namespace talvex::test
