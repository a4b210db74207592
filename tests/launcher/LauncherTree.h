#pragma once
// The launcher's run tree: the engine and its drivers, engine.ini, system/
// with generated resources, and games/ filled by the test.
#include "support/ByteWriter.h"
#include "support/EngineTree.h"
#include "support/FileContents.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace talvex::test {

namespace runtree {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A version-1 font: every glyph a solid 6 × 8 box, the blank empty.
inline Bytes FontFile() {
    Bytes out = {'.', 'r', 'f', 'n'};
    Put16(out, 1);
    Put16(out, 256);
    out.resize(256, 0);
    for (int c = 0; c < 256; ++c) {
        Bytes header;
        Put16(header, 6);
        Put16(header, 8);
        header.resize(32, 0);
        out.insert(out.end(), header.begin(), header.end());
        out.insert(out.end(), 48, c == ' ' ? 0 : 255);
    }
    return out;
}

// A version-1 window style of nine 4 × 4 pieces in one colour.
inline Bytes WindowStyleFile() {
    Bytes out = {'.', 'r', 'w', 's'};
    Put16(out, 1);
    out.push_back(4);
    out.resize(64, 0);
    for (int i = 0; i < 9 * 16; ++i)
        out.insert(out.end(), {0, 0, 160, 255});
    return out;
}

// A 24-bit uncompressed BMP of one colour.
inline Bytes BmpFile(int width, int height, uint8_t red, uint8_t green, uint8_t blue) {
    int rowBytes = (width * 3 + 3) & ~3;
    Bytes out = {'B', 'M'};
    Put32(out, static_cast<uint32_t>(54 + rowBytes * height));
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(rowBytes * height));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            out.insert(out.end(), {blue, green, red});
        out.resize(out.size() + static_cast<size_t>(rowBytes - width * 3), 0);
    }
    return out;
}

// A short silent 8-bit mono WAV.
inline Bytes WavFile() {
    const uint32_t samples = 441;
    Bytes out = {'R', 'I', 'F', 'F'};
    Put32(out, 36 + samples);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, 22050);
    Put32(out, 22050);
    Put16(out, 1);
    Put16(out, 8);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, samples);
    out.insert(out.end(), samples, 128);
    return out;
}

inline EngineTree LauncherTree(const std::string& name) {
    EngineTree tree(name, TreeLayout().DriversOnly().NoKeys());
    tree.WriteSystem("IntroImage=intro.bmp\nIntroSound=intro.wav\nFont=system.rfn\n"
                     "WindowStyle=system.rws\nArrow=arrow.bmp\nUpArrow=up.bmp\n"
                     "DownArrow=down.bmp\n",
                     {{"intro.bmp", BmpFile(16, 16, 0, 200, 0)},
                      {"intro.wav", WavFile()},
                      {"system.rfn", FontFile()},
                      {"system.rws", WindowStyleFile()},
                      {"arrow.bmp", BmpFile(8, 8, 255, 255, 0)},
                      {"up.bmp", BmpFile(8, 4, 0, 255, 255)},
                      {"down.bmp", BmpFile(8, 4, 255, 0, 255)}});
    return tree;
}

inline fs::path GameFolder(const EngineTree& tree, const std::string& directory) {
    return fs::path(tree.Root()) / "games" / directory;
}

// The test game `game` (tests/games/<game>, run by scripts/main.js) as
// `path` of the tree, named `name` in its game.inf.
inline void AddGameAt(EngineTree& tree, const std::string& path, const std::string& name,
                      const std::string& game) {
    tree.CopyTestGame(game, path);
    tree.WriteFile(path + "/game.inf", "name=" + name + "\nscript=main.js\n");
}

// The same as games/<directory>.
inline void AddGame(EngineTree& tree, const std::string& directory, const std::string& name,
                    const std::string& game) {
    AddGameAt(tree, "games/" + directory, name, game);
}

// Runs the engine in the tree with the given key playback; `args` follow
// the program name; frames go to `captureDir` of the tree when one is given.
inline EngineRun Play(const EngineTree& tree, const std::string& playback,
                      const std::string& args = "", const std::string& captureDir = "") {
    WriteText(fs::path(tree.Root()) / "input.txt", playback);
    EngineLaunch launch = tree.Launch(args, "TALVEX_MESSAGE_BOX=0 SDL_VIDEODRIVER=dummy");
    launch.input = "input.txt";
    if (!captureDir.empty()) {
        fs::create_directories(tree.Path(captureDir));
        launch.environment +=
            " TALVEX_CAPTURE_DIR='" + tree.Path(captureDir) + "' TALVEX_CAPTURE_EVERY=50";
    }
    return RunEngine(launch);
}

} // namespace runtree

} // namespace talvex::test
