#include "graphics/FlicPlayer.h"

#include "graphics/FlicAnimation.h"
#include "support/FlicTestFiles.h"

#include <gtest/gtest.h>
#include <string>

using namespace talvex;
using namespace talvex::graphics;
using namespace talvex::test;

using namespace flictest;

namespace {

// Records playback as a string: 'd' for every frame decoded (each decode is
// preceded by one key check), 'S' for every frame shown, 'k' when the key is
// taken. The clock moves by `clockStep` on every reading and by 1 on Wait.
class FakeOutput : public FlicOutput {
public:
    FakeOutput(int decodesBeforeKey, uint32_t clockStep)
        : decodesLeft_(decodesBeforeKey), clockStep_(clockStep) {}
    uint32_t Now() override {
        now_ += clockStep_;
        return now_;
    }
    void Wait() override {
        now_ += 1;
        ++waits;
    }
    bool KeyWaiting() override {
        if (decodesLeft_ == 0)
            return true;
        --decodesLeft_;
        log += 'd';
        return false;
    }
    void TakeKey() override { log += 'k'; }
    void Show(const RGBA* pixels, int width, int height) override {
        log += 'S';
        shownValues.push_back(pixels[0].red);
        EXPECT_EQ(1, width);
        EXPECT_EQ(1, height);
    }

    std::string log;
    std::vector<int> shownValues;
    int waits = 0;

private:
    int decodesLeft_;
    uint32_t clockStep_;
    uint32_t now_ = 0xFFFFFFF0u; // the clock wraps during playback
};

// A 1×1 animation of `frames` frames whose palette maps index i to red i.
Bytes CountingAnimation(int frames, uint32_t speed) {
    Bytes pal;
    Put16(pal, 1);
    pal.insert(pal.end(), {0, 0});
    for (int i = 0; i < 256; ++i)
        pal.insert(pal.end(), {uint8_t(i), 0, 0});
    std::vector<Bytes> list;
    for (int i = 1; i <= frames; ++i) {
        std::vector<Chunk> chunks;
        if (i == 1)
            chunks.push_back({Color256, pal});
        chunks.push_back({FliCopy, {uint8_t(i)}});
        list.push_back(Frame(chunks));
    }
    list.push_back(Frame({{FliCopy, {1}}})); // ring
    Header h;
    h.width = 1;
    h.height = 1;
    h.speed = speed;
    return File(h, list);
}

} // namespace

TEST(FlicPlayer, ShowsEveryFrameOnTimeAndTakesTheKey) {
    FlicAnimation a;
    ASSERT_TRUE(a.Open(TempFile(CountingAnimation(3, 5))));
    FakeOutput out(5, 0);
    RunFlicPlayback(a, out);
    EXPECT_EQ("dSdSdSdSdSk", out.log);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 1, 2}), out.shownValues);
    EXPECT_EQ(25, out.waits); // each frame is held for its 5 ms
}

TEST(FlicPlayer, UnchangedFramesAreNotDrawnAgain) {
    Header h;
    h.width = 1;
    h.height = 1;
    h.speed = 2;
    Bytes pal;
    Put16(pal, 1);
    pal.insert(pal.end(), {0, 1, 50, 0, 0});
    Bytes file = File(h, {Frame({{Color256, pal}, {Black, {}}}), Frame({}), Frame({})});
    FlicAnimation a;
    ASSERT_TRUE(a.Open(TempFile(file)));
    FakeOutput out(4, 0);
    RunFlicPlayback(a, out);
    EXPECT_EQ("dSdddk", out.log);
    EXPECT_EQ(8, out.waits);
}

TEST(FlicPlayer, SkipsAtMostTenFramesInARow) {
    FlicAnimation a;
    ASSERT_TRUE(a.Open(TempFile(CountingAnimation(30, 10))));
    // Every clock reading moves 100 ms on: decoding is always late.
    FakeOutput out(34, 100);
    RunFlicPlayback(a, out);
    EXPECT_EQ("ddddddddddd"
              "S"
              "ddddddddddd"
              "S"
              "ddddddddddd"
              "S"
              "d"
              "k",
              out.log);
    EXPECT_EQ((std::vector<int>{11, 22, 3}), out.shownValues);
}
