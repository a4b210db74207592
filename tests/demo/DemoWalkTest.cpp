// The demo game played end to end: from the title through the village
// (a dialogue, the chest, talking to the elder) out to the fields with a
// fade, the save rune, the question before quitting, and later starts that
// continue from the save. Frames are checked for what must be on screen,
// with the art taken from the game's sources.
#include "DemoRun.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::test;

namespace {

// The dialogue window's inner rectangle (see common.js) and the title
// menu's; both are filled with the dialog window style's brown.
constexpr Rect DialogArea{20, 172, 280, 52};
constexpr Rect TitleMenuArea{120, 112, 88, 44};
constexpr RGBA WindowBrown{63, 33, 23, 255};

bool IsBlack(RGBA p) {
    return p.red == 0 && p.green == 0 && p.blue == 0;
}

bool WindowShown(const Surface& picture, Rect area) {
    return FractionNear(picture, area, WindowBrown, 10) > 0.5;
}

// Runs of consecutive captured frames that show the dialogue window.
struct Episode {
    size_t first, last; // indexes into the frames
};

std::vector<Episode> DialogueEpisodes(const std::vector<CapturedFrame>& frames) {
    std::vector<Episode> episodes;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (!WindowShown(frames[i].picture, DialogArea))
            continue;
        if (!episodes.empty() && episodes.back().last + 1 == i)
            episodes.back().last = i;
        else
            episodes.push_back({i, i});
    }
    return episodes;
}

Surface Art(const std::string& name, Rect area) {
    return Crop(LoadPng(TALVEX_SOURCE_DIR "/content/demo/art/" + name), area);
}

// Tiles of content/demo/art/tiles.png by index (8 to a row).
Surface Tile(int index) {
    return Art("tiles.png", Rect{index % 8 * 16, index / 8 * 16, 16, 16});
}
constexpr int TileBridge = 13;
constexpr int TileTallGrass = 16;

const Surface& ClosedChest() {
    static Surface art = Art("chest.png", Rect{0, 0, 16, 16});
    return art;
}
const Surface& OpenChest() {
    static Surface art = Art("chest.png", Rect{16, 0, 16, 16});
    return art;
}

// Leaves the animation, takes "Continue", reads the welcome, presses Escape
// and says yes to quitting (Down to "Yes", Enter).
std::string ContinueKeys() {
    return Keys({{1000, "press ENTER"},
                 {2000, "press DOWN"},
                 {2300, "press ENTER"},
                 {3500, "press ENTER"},
                 {4500, "press ESCAPE"},
                 {4900, "press DOWN"},
                 {5200, "press ENTER"}});
}

void ExpectTitle(const std::vector<CapturedFrame>& frames, size_t before) {
    // The animation plays in the middle of a black screen, then the menu
    // shows over the painted title.
    bool animation = false, menu = false;
    for (size_t i = 0; i < before && i < frames.size(); ++i) {
        const Surface& picture = frames[i].picture;
        if (!menu && IsBlack(picture.At(4, 4)) && Brightness(picture) > 4)
            animation = true;
        if (animation && WindowShown(picture, TitleMenuArea))
            menu = true;
    }
    EXPECT_TRUE(animation) << "no animation frame before the title menu";
    EXPECT_TRUE(menu) << "no title menu";
}

TEST(DemoGame, WalkFromTheTitleThroughBothMapsToTheSaveAndContinue) {
    EngineTree tree("walk", DemoLayout());
    DemoRun walk = Play(tree, "demo", WalkToTheRune(), 10);
    ASSERT_EQ(walk.exitCode, 0) << walk.standardError;
    EXPECT_EQ(walk.standardError, "");
    ASSERT_GT(walk.frames.size(), 100u);

    // Aino, the chest, the elder, the rune (question and answer), quitting.
    std::vector<Episode> dialogues = DialogueEpisodes(walk.frames);
    ASSERT_EQ(dialogues.size(), 5u);
    ExpectTitle(walk.frames, dialogues[0].first);

    // The chest is closed when the map first shows and open in its
    // dialogue; the map has scrolled up by three tiles in between (the
    // party walked north from the road).
    const Surface& firstMap = walk.frames[dialogues[0].last + 1].picture;
    Point closed = Find(firstMap, ClosedChest());
    ASSERT_TRUE(closed.Found()) << "closed chest not on the first map frame";
    const Surface& chestTalk = walk.frames[dialogues[1].first].picture;
    Point open = Find(chestTalk, OpenChest());
    ASSERT_TRUE(open.Found()) << "open chest not on screen in its dialogue";
    EXPECT_FALSE(Find(chestTalk, ClosedChest()).Found());
    EXPECT_EQ(open.x, closed.x);
    EXPECT_EQ(open.y - closed.y, 48);

    // The elder talks when faced with Enter (two pages), and turns to the
    // party.
    EXPECT_GE(dialogues[2].last - dialogues[2].first, 2u);

    // Between the elder and the rune: the exit's fade out to black and in
    // again, then the fields (the bridge on screen at the rune).
    double lit = Brightness(walk.frames[dialogues[2].last + 1].picture);
    size_t darkest = dialogues[2].last + 1;
    for (size_t i = darkest; i < dialogues[3].first; ++i)
        if (Brightness(walk.frames[i].picture) < Brightness(walk.frames[darkest].picture))
            darkest = i;
    EXPECT_LT(Brightness(walk.frames[darkest].picture), lit * 0.05);
    // The fade out ends and the fade in starts at nearly black; either may
    // be the darkest frame (it depends on the time of day at the exit).
    auto darkeningTo = [&](size_t end) {
        int steps = 0;
        for (size_t i = end; i > 0 && Brightness(walk.frames[i - 1].picture) >
                                          Brightness(walk.frames[i].picture) + 0.5;
             --i)
            ++steps;
        return steps;
    };
    auto brighteningFrom = [&](size_t start) {
        int steps = 0;
        for (size_t i = start;
             i + 1 < walk.frames.size() &&
             Brightness(walk.frames[i + 1].picture) > Brightness(walk.frames[i].picture) + 0.5;
             ++i)
            ++steps;
        return steps;
    };
    int darkening = std::max(darkeningTo(darkest), darkest > 0 ? darkeningTo(darkest - 1) : 0);
    int brightening = std::max(brighteningFrom(darkest), brighteningFrom(darkest + 1));
    EXPECT_GE(darkening, 10) << "fade out";
    EXPECT_GE(brightening, 10) << "fade in";
    const Surface& runeTalk = walk.frames[dialogues[3].first].picture;
    EXPECT_TRUE(Find(runeTalk, Tile(TileBridge)).Found()) << "not in the fields at the rune";

    // The save is written when the game ends: the map, the time of day
    // (8:00 and a minute for every second in the map engine, some thirty of
    // them) and the chests.
    std::string save = ReadText(tree.Path("games/demo/save/demo.sav"));
    EXPECT_NE(save.find("map=field.rmp"), std::string::npos) << save;
    EXPECT_NE(save.find("saves=1"), std::string::npos) << save;
    size_t minutes = save.find("minutes=");
    ASSERT_NE(minutes, std::string::npos) << save;
    int time = std::atoi(save.c_str() + minutes + 8);
    EXPECT_GT(time, 8 * 60 + 10) << save;
    EXPECT_LT(time, 9 * 60) << save;
    EXPECT_NE(save.find("townChest=1"), std::string::npos) << save;
    EXPECT_NE(save.find("fieldChest=0"), std::string::npos) << save;

    // Continue reads it: the welcome back dialogue over the fields beside
    // the rune (the bridge is in sight, the tall grass by the road is not),
    // then the question before quitting.
    DemoRun again = Play(tree, "demo", ContinueKeys(), 5);
    ASSERT_EQ(again.exitCode, 0) << again.standardError;
    EXPECT_EQ(again.standardError, "");
    std::vector<Episode> welcome = DialogueEpisodes(again.frames);
    ASSERT_EQ(welcome.size(), 2u);
    ASSERT_LT(welcome[0].last + 1, again.frames.size());
    const Surface& continued = again.frames[welcome[0].last + 1].picture;
    EXPECT_TRUE(Find(continued, Tile(TileBridge)).Found()) << "continue did not lead to the rune";
    EXPECT_FALSE(Find(continued, Tile(TileTallGrass)).Found()) << "continue led to the road";

    // The count in the welcome comes from the file: seven saves read
    // differently from one.
    std::string edited = save;
    edited.replace(edited.find("saves=1"), 7, "saves=7");
    WriteText(tree.Path("games/demo/save/demo.sav"), edited);
    DemoRun seventh = Play(tree, "demo", ContinueKeys(), 5);
    ASSERT_EQ(seventh.exitCode, 0) << seventh.standardError;
    std::vector<Episode> welcome7 = DialogueEpisodes(seventh.frames);
    ASSERT_EQ(welcome7.size(), 2u);
    Surface text1 = Crop(again.frames[welcome[0].first].picture, DialogArea);
    Surface text7 = Crop(seventh.frames[welcome7[0].first].picture, DialogArea);
    EXPECT_FALSE(SamePixels(text1, text7));
}

// Continue restores what the save holds besides the map: an opened chest
// shows open in the village, and the time of day sets the light.
TEST(DemoGame, ContinueRestoresTheChestsAndTheTimeOfDay) {
    EngineTree tree("restore", DemoLayout());
    std::filesystem::create_directories(tree.Path("games/demo/save"));
    struct Saved {
        bool chest;
        int minutes;
    };
    std::vector<Surface> after; // the village before quitting, per save
    for (Saved saved : {Saved{false, 600}, Saved{true, 600}, Saved{false, 23 * 60}}) {
        WriteText(tree.Path("games/demo/save/demo.sav"),
                  "map=town.rmp\nsaves=1\nminutes=" + std::to_string(saved.minutes) +
                      "\ntownChest=" + (saved.chest ? "1" : "0") + "\nfieldChest=0\n");
        DemoRun run = Play(tree, "demo", ContinueKeys(), 5);
        ASSERT_EQ(run.exitCode, 0) << run.standardError;
        std::vector<Episode> dialogues = DialogueEpisodes(run.frames);
        ASSERT_EQ(dialogues.size(), 2u);
        after.push_back(run.frames[dialogues[1].first - 1].picture);
    }
    EXPECT_TRUE(Find(after[0], ClosedChest()).Found());
    EXPECT_FALSE(Find(after[0], OpenChest()).Found());
    EXPECT_TRUE(Find(after[1], OpenChest()).Found());
    EXPECT_FALSE(Find(after[1], ClosedChest()).Found());
    // Ten in the morning is clear daylight; at eleven at night the village
    // lies under a dark mask.
    EXPECT_LT(Brightness(after[2]), Brightness(after[0]) * 0.7);
}

TEST(DemoGame, ContinueWithoutASaveSaysSoAndReturnsToTheTitle) {
    EngineTree tree("nosave", DemoLayout());
    DemoRun run = Play(tree, "demo",
                       Keys({{1000, "press ENTER"},
                             {2000, "press DOWN"},
                             {2300, "press ENTER"},
                             {3000, "press ENTER"},
                             {4000, "press ESCAPE"}}),
                       5);
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(run.standardError, "");
    std::vector<Episode> dialogues = DialogueEpisodes(run.frames);
    ASSERT_EQ(dialogues.size(), 1u);
    // Said over the title's sky, not the black the menu faded to.
    EXPECT_GT(Brightness(Crop(run.frames[dialogues[0].first].picture, Rect{0, 0, 320, 100})), 20);
    // Back at the title menu afterwards (Escape there quits).
    bool menu = false;
    for (size_t i = dialogues[0].last + 1; i < run.frames.size(); ++i)
        menu = menu || WindowShown(run.frames[i].picture, TitleMenuArea);
    EXPECT_TRUE(menu);
    EXPECT_EQ(ReadText(tree.Path("games/demo/save/demo.sav")), "");
}

// Enter alone on the question before quitting keeps playing: "No" is the
// first answer; the journey goes on until Escape and "Yes".
TEST(DemoGame, TheQuitQuestionStartsOnNo) {
    EngineTree tree("quit-no", DemoLayout());
    std::filesystem::create_directories(tree.Path("games/demo/save"));
    WriteText(tree.Path("games/demo/save/demo.sav"),
              "map=town.rmp\nsaves=1\nminutes=600\ntownChest=0\nfieldChest=0\n");
    DemoRun run = Play(tree, "demo",
                       Keys({{1000, "press ENTER"},
                             {2000, "press DOWN"},
                             {2300, "press ENTER"},
                             {3500, "press ENTER"},
                             {4500, "press ESCAPE"},
                             {5200, "press ENTER"},
                             {6000, "press ESCAPE"},
                             {6400, "press DOWN"},
                             {6800, "press ENTER"}}),
                       5);
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(run.standardError, "");
    // The welcome, the question answered "No", the question answered "Yes".
    EXPECT_EQ(DialogueEpisodes(run.frames).size(), 3u);
}

TEST(DemoGame, ThePackedCopyPlaysToItsTitleMenu) {
    EngineTree tree("packed", DemoLayout());
    DemoRun run =
        Play(tree, "demo-packed", Keys({{1000, "press ENTER"}, {2500, "press ESCAPE"}}), 5);
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(run.standardError, "");
    ExpectTitle(run.frames, run.frames.size());
}

} // namespace
