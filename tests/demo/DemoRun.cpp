/*
 * Runs the engine on a demo game with scripted keys and gives tests the captured frames as
 * pictures to examine. A key script is built as text, written to a file in a run directory of its
 * own and fed to the engine as input; when the engine has ended, its exit status, error text and
 * numbered frames are gathered into one result. The remaining functions work on such pictures:
 * cutting out a part, measuring colour or brightness, searching for a piece of art and comparing
 * two pictures.
 */
#include "DemoRun.h"

#include "common/FileHandle.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace talvex::test {

// A file that is missing or does not load fails the test without ending it, so the caller still
// gets a surface and must cope with one that holds no picture.
Surface LoadPng(const std::string& path) {
    Surface surface;
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file || !surface.Load(file.get()))
        ADD_FAILURE() << "cannot read " << path;
    return surface;
}

TreeLayout DemoLayout() {
    return TreeLayout()
        .EngineIni("[Video]\nDriver=headless.so\n")
        .NoKeys()
        .ShippedGames({"demo", "demo-packed"});
}

DemoRun Play(const EngineTree& tree, const std::string& game, const std::string& keys, int every) {
    int number = 1;
    // Takes the first free number, so plays in one tree keep their files apart: with run1 and run2
    // present this one becomes run3.
    while (tree.Exists("run" + std::to_string(number)))
        ++number;
    std::string run = "run" + std::to_string(number);
    std::string frames = tree.Path(run + "/frames");
    // Also creates the run directory itself, which the key file and both output files need.
    std::filesystem::create_directories(frames);
    WriteText(tree.Path(run + "/keys.txt"), keys);
    EngineLaunch launch =
        tree.Launch("-game '" + game + "'", "TALVEX_CAPTURE_DIR='" + frames +
                                                "' TALVEX_CAPTURE_EVERY=" + std::to_string(every));
    launch.input = tree.Path(run + "/keys.txt");
    launch.stdoutPath = tree.Path(run + "/stdout.txt");
    launch.stderrPath = tree.Path(run + "/stderr.txt");
    launch.limitSeconds = 300;
    EngineRun engine = RunEngine(launch);
    DemoRun result;
    result.exitCode = engine.status;
    result.standardError = engine.errors;
    for (const std::string& name : tree.FrameFiles(run + "/frames")) {
        CapturedFrame frame;
        // Skips the slash and six more characters to reach the digits; atoi stops at the first
        // character that is no digit.
        frame.number = std::atoi(name.c_str() + name.rfind('/') + 7);
        frame.picture = LoadPng(tree.Path(name));
        result.frames.push_back(std::move(frame));
    }
    return result;
}

// {1000, "press ENTER"} becomes the line "1000 press ENTER". Events are written in the order
// given, without sorting.
std::string Keys(const std::vector<std::pair<int, std::string>>& events) {
    std::string text;
    for (const auto& [time, event] : events)
        text += std::to_string(time) + " " + event + "\n";
    return text;
}

// Leaves the title's animation, takes "New game", reads Aino's two pages,
// walks north and then west into the chest (its dialogue), down a row and
// west to the cell below the elder, turns north and talks to him with Enter
// (two pages), walks out of the village to the fields and over the bridge
// onto the save rune, says yes, reads the answer, presses Escape and says
// yes to quitting (the second answer: the question starts on "No"). Long walks end against walls,
// the chest or the river, so later steps start from known places.
std::string WalkToTheRune() {
    // Every "down" has its "up" before the next key goes down; the ENTER at 7000 comes while LEFT
    // is still held.
    return Keys({{1000, "press ENTER"},  {2000, "press ENTER"},   {3000, "press ENTER"},
                 {3500, "press ENTER"},  {4000, "down UP"},       {5067, "up UP"},
                 {5300, "down LEFT"},    {7000, "press ENTER"},   {7200, "up LEFT"},
                 {7300, "down DOWN"},    {7567, "up DOWN"},       {7800, "down LEFT"},
                 {10667, "up LEFT"},     {10900, "press UP"},     {11300, "press ENTER"},
                 {11800, "press ENTER"}, {12300, "press ENTER"},  {12600, "down DOWN"},
                 {16100, "up DOWN"},     {16400, "down RIGHT"},   {21200, "up RIGHT"},
                 {21400, "down UP"},     {23600, "up UP"},        {23900, "down RIGHT"},
                 {32000, "up RIGHT"},    {32300, "down DOWN"},    {32833, "up DOWN"},
                 {33100, "down RIGHT"},  {35200, "up RIGHT"},     {35800, "press ENTER"},
                 {36500, "press ENTER"}, {37300, "press ESCAPE"}, {37700, "press DOWN"},
                 {38000, "press ENTER"}});
}

// The result always has the size of the area. With x = -2, columns 0 and 1 keep the new surface's
// initial pixels and column 2 takes the picture's column 0.
Surface Crop(const Surface& from, Rect area) {
    Surface part(area.w, area.h);
    for (int y = 0; y < area.h; ++y)
        for (int x = 0; x < area.w; ++x)
            if (from.Contains(area.x + x, area.y + y))
                part.At(x, y) = from.At(area.x + x, area.y + y);
    return part;
}

// Pixels outside the picture count neither as near nor in the total, so an area half outside can
// still give 1.0. Alpha is ignored, and a difference equal to the tolerance is near.
double FractionNear(const Surface& picture, Rect area, RGBA colour, int tolerance) {
    int near = 0, total = 0;
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x) {
            if (!picture.Contains(x, y))
                continue;
            const RGBA& p = picture.At(x, y);
            ++total;
            near += std::abs(p.red - colour.red) <= tolerance &&
                    std::abs(p.green - colour.green) <= tolerance &&
                    std::abs(p.blue - colour.blue) <= tolerance;
        }
    }
    return total ? static_cast<double>(near) / total : 0.0;
}

// Tries positions row by row and returns the first exact match, the topmost and then leftmost. Art
// larger than the picture is never compared.
Point Find(const Surface& picture, const Surface& art) {
    for (int y = 0; y + art.Height() <= picture.Height(); ++y) {
        for (int x = 0; x + art.Width() <= picture.Width(); ++x) {
            bool same = true;
            for (int j = 0; j < art.Height() && same; ++j) {
                for (int i = 0; i < art.Width() && same; ++i) {
                    const RGBA& a = art.At(i, j);
                    // Only fully opaque art pixels are compared, since the background may show
                    // through the others.
                    if (a.alpha != 255)
                        continue;
                    const RGBA& p = picture.At(x + i, y + j);
                    same = p.red == a.red && p.green == a.green && p.blue == a.blue;
                }
            }
            if (same)
                return Point{x, y};
        }
    }
    return Point{};
}

// The mean of the three colour channels over all pixels: pure red (255, 0, 0) gives 85. An empty
// picture gives 0.
double Brightness(const Surface& picture) {
    double sum = 0;
    for (int i = 0; i < picture.Width() * picture.Height(); ++i) {
        const RGBA& p = picture.Pixels()[i];
        sum += p.red + p.green + p.blue;
    }
    int count = picture.Width() * picture.Height();
    return count ? sum / (3.0 * count) : 0.0;
}

bool SamePixels(const Surface& a, const Surface& b) {
    // Must come first: the loop indexes both pictures by a's size, and 2 × 8 and 4 × 4 have
    // equally many pixels.
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int i = 0; i < a.Width() * a.Height(); ++i)
        if (a.Pixels()[i] != b.Pixels()[i])
            return false;
    return true;
}

} // namespace talvex::test
