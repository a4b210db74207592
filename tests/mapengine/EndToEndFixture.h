#pragma once
// Games written into a scratch run tree and played by the real engine
// program with the headless driver and the virtual clock, with helpers for
// maps, square spritesets and captured frames.
#include "common/Spriteset.h"
#include "common/Surface.h"
#include "support/EngineTree.h"
#include "support/MapFixture.h"
#include "support/Scratch.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace talvex::test {

constexpr RGBA Blue{0, 0, 80, 255};
constexpr RGBA Green{0, 120, 0, 255};
constexpr RGBA White{255, 255, 255, 255};
constexpr RGBA Red{255, 0, 0, 255};

// A 320 × 240 picture drawn the way a map frame should look.
struct Picture {
    std::vector<RGBA> pixels = std::vector<RGBA>(320 * 240, OpaqueBlack);
    void Fill(int x, int y, int w, int h, RGBA color) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                if (i >= 0 && j >= 0 && i < 320 && j < 240)
                    pixels[j * 320 + i] = color;
    }
};

// Tiles 0 blue, 1 green, 16 × 16.
inline Tileset TwoColours() {
    Tileset tileset = fixture::PlainTiles(2);
    for (int t = 0; t < 2; ++t)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                tileset.TileAt(t).At(x, y) = t == 0 ? Blue : Green;
    return tileset;
}

// Eight directions of one 16 × 16 frame of `color`, base (0, 0)-(15, 15).
inline void WriteSquare(const std::string& path, RGBA color) {
    Spriteset spriteset;
    spriteset.SetFrameSize(16, 16);
    spriteset.SetBase({0, 0, 15, 15});
    spriteset.Directions().resize(8);
    for (auto& direction : spriteset.Directions()) {
        direction.emplace_back(16, 16, 8);
        for (int i = 0; i < 256; ++i)
            direction.back().Pixels()[i] = color;
    }
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(spriteset.Save(path));
}

class EndToEnd : public ::testing::Test {
protected:
    EndToEnd() : tree_("mapengine-" + TestName(), TreeLayout::Bare()) {}
    std::string Game(const std::string& relative) { return "games/play/" + relative; }
    void WriteGame(const std::string& script) {
        MakeFolders();
        tree_.WriteFile(Game("game.inf"), "name=Play\nscript=game.js\n");
        tree_.WriteFile(Game("scripts/game.js"), script);
    }
    // tests/games/<game> (game.inf and scripts) as the game played; the
    // test writes its maps and spritesets.
    void UseGame(const std::string& game) {
        MakeFolders();
        tree_.CopyTestGame(game, Game(""));
    }
    void MakeFolders() {
        tree_.WriteEngineIni("headless.so");
        Shell("mkdir -p '" + tree_.Path(Game("scripts")) + "' '" + tree_.Path(Game("maps")) +
              "' '" + tree_.Path("frames") + "'");
    }
    void WriteMap(const std::string& name, const fixture::MapPlan& plan) {
        fixture::WriteBytes(tree_.Path(Game("maps/" + name)), plan.Build());
    }
    EngineRun Play(const std::string& environment = "") {
        return tree_.Run("-game play",
                         "TALVEX_CAPTURE_DIR='" + tree_.Path("frames") + "' " + environment);
    }
    int FrameCount() {
        int count = 0;
        while (tree_.Exists(FrameName(count + 1)))
            ++count;
        return count;
    }
    std::string FrameName(int frame) {
        char name[40];
        std::snprintf(name, sizeof name, "frames/frame-%06d.png", frame);
        return name;
    }
    // Number of pixels of the frame that differ from `expected`.
    int Differences(int frame, const Picture& expected) {
        FilePtr file(std::fopen(tree_.Path(FrameName(frame)).c_str(), "rb"));
        Surface surface;
        if (!file || !surface.Load(file.get()) || surface.Width() != 320 || surface.Height() != 240)
            return -1;
        int wrong = 0;
        for (int i = 0; i < 320 * 240; ++i)
            wrong += surface.Pixels()[i] != expected.pixels[i];
        return wrong;
    }

    EngineTree tree_;
};

// How often `text` occurs in `haystack`.
inline int Occurrences(const std::string& haystack, const std::string& text) {
    int count = 0;
    for (size_t at = haystack.find(text); at != std::string::npos;
         at = haystack.find(text, at + text.size()))
        ++count;
    return count;
}

// Key presses that dismiss the exit message, after `before`.
inline std::string DismissingInput(const std::string& before = "") {
    return before + "1000 press ENTER\n2000 press ENTER\n";
}

// A 4 × 2 map of one layer with tile 1 in cell (1, 0), run by town.js.
inline fixture::MapPlan TownMap() {
    fixture::MapPlan plan;
    plan.AddLayer(4, 2);
    plan.layers[0].cells[1] = 1;
    plan.script = "town.js";
    plan.tileset = TwoColours();
    return plan;
}

} // namespace talvex::test
