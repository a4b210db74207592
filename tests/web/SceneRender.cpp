// web_scenes OUTPUT [DRIVER_FOLDER]: renders fixed scenes through the
// headless driver and writes each screen to OUTPUT ("name width height\n"
// and the RGBA bytes). The same program is built natively and for the web;
// `make test-web` runs both and compares the files byte for byte. The scenes
// come from a generator of our own, so the C++ libraries' distributions
// (which differ between the two builds) play no part.
#include "common/MapWriter.h"
#include "common/OutputFile.h"
#include "common/Spriteset.h"
#include "graphics/VideoDriver.h"
#include "graphics/VideoSettings.h"
#include "map/MapEngineHost.h"
#include "map/MapEngineState.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace talvex;
using namespace talvex::graphics;

namespace {

// The same numbers on every machine and C++ library.
class Generator {
public:
    // The seed must not be zero: every step in Next is a shift and an XOR, so a zero state would
    // stay zero and each draw would give 0.
    explicit Generator(uint32_t seed) : state_(seed) {}
    // Each call moves the one shared state on, so the number and order of draws fix everything
    // that follows. An extra draw anywhere changes all later pictures, positions and scenes.
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Both ends are included and low must not exceed high. In(-40, 100) takes Next() modulo 141,
    // which gives 0 to 140, and adds -40.
    int In(int low, int high) { return low + static_cast<int>(Next() % (high - low + 1)); }
    uint8_t Byte() { return static_cast<uint8_t>(Next() >> 24); }

private:
    uint32_t state_;
};

// Opaque, transparent, soft, hard-edged (select) or mixed pixels.
std::vector<RGBA> Picture(Generator& random, int width, int height, int kind) {
    std::vector<RGBA> pixels(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i) {
        RGBA& p = pixels[i];
        // The values in a braced list are evaluated from left to right, so these three draws come
        // in the same order from every compiler. Transparent pixels keep their random colour too.
        p = RGBA{random.Byte(), random.Byte(), random.Byte(), 255};
        switch (kind) {
        case 0:
            break;
        case 1:
            p.alpha = 0;
            break;
        case 2:
            p.alpha = random.Byte();
            break;
        case 3:
            // Runs of five pixels, counted through the whole picture and not per row: at width 16,
            // pixels 10 to 14 are opaque and 15 to 19 transparent, so that run goes on into the
            // second row.
            p.alpha = (i / 5) % 2 ? 0 : 255;
            break;
        default: {
            // One extra draw picks clear, opaque or soft; only the soft pixel takes another for
            // its alpha.
            int k = random.In(0, 2);
            p.alpha = k == 0 ? 0 : k == 1 ? 255 : random.Byte();
        }
        }
    }
    return pixels;
}

// Copies the whole current screen, row after row, into memory of its own, so the result outlives
// both the grabbed image and the driver. It is empty when the image cannot be locked.
std::vector<RGBA> Screen() {
    const int w = ScreenWidth(), h = ScreenHeight();
    std::vector<RGBA> pixels;
    ImageHandle grab(video::GrabImage(0, 0, w, h));
    if (const RGBA* p = video::LockImage(grab.get())) {
        pixels.assign(p, p + static_cast<size_t>(w) * h);
        video::UnlockImage(grab.get());
    }
    return pixels;
}

// Covers the screen with opaque noise, so that blends have a varied background and no pixel
// depends on what was there before. The noise has the current screen's size, so a change of
// resolution must come first; the clip is the full screen afterwards.
void Fill(Generator& random) {
    std::vector<RGBA> noise = Picture(random, ScreenWidth(), ScreenHeight(), 0);
    video::SetClippingRectangle(0, 0, ScreenWidth(), ScreenHeight());
    video::DirectBlit(0, 0, ScreenWidth(), ScreenHeight(), noise.data(), 1);
}

// Blits of every kind of image at random places, clipped, in batches,
// masks over the screen and over rectangles.
void BlendScene(Generator& random) {
    SwitchResolution(97, 61);
    Fill(random);
    const int sizes[][2] = {{16, 16}, {32, 32}, {7, 5}, {40, 33}, {8, 1}, {1, 9}, {64, 17}};
    std::vector<video::Image> images;
    // Seven sizes and five kinds have no common factor, so 35 images hold each pairing exactly
    // once. The batch case below draws its index from 0 to 34 and must change with this count.
    for (int i = 0; i < 35; ++i) {
        const int* size = sizes[i % 7];
        std::vector<RGBA> pixels = Picture(random, size[0], size[1], i % 5);
        images.push_back(video::CreateImage(size[0], size[1], pixels.data()));
    }
    for (int step = 0; step < 600; ++step) {
        // Drawn in order into locals: the order in which a call's arguments
        // are evaluated differs between compilers.
        const int kind = random.In(0, 9);
        // All four values and the colour are drawn whether or not the chosen case uses them, so
        // each step takes nine numbers, and only a batch takes more.
        int v[4];
        for (int& value : v)
            value = random.In(-40, 100);
        const RGBA color{random.Byte(), random.Byte(), random.Byte(),
                         static_cast<uint8_t>(random.In(1, 254))};
        switch (kind) {
        case 0:
            // The origin may lie off the screen, from -20 to 50 and -13 to 33, and the size may be
            // zero: v[2] = -40 gives a width of 0. The clip stays for the steps after it.
            video::SetClippingRectangle(v[0] / 2, v[1] / 3, v[2] + 40, v[3] / 2 + 20);
            break;
        case 1:
            video::ApplyColorMask(color);
            break;
        case 2:
            // The third and fourth values run from -20 to 50 and from -13 to 33, so zero and
            // negative ones occur. Red serves as alpha here, which lets in 0 and 255, the two
            // values the drawn alpha leaves out.
            video::ApplyColorMaskToRectangle(v[0], v[1] / 2, v[2] / 2, v[3] / 3,
                                             RGBA{color.red, color.green, color.blue, color.red});
            break;
        case 3: {
            std::vector<video::ImageBlit> blits;
            for (int n = random.In(1, 20); n > 0; --n)
                blits.push_back(video::ImageBlit{images[random.In(0, 34)], random.In(-40, 100),
                                                 random.In(-30, 64)});
            video::BlitImages(blits.data(), static_cast<int>(blits.size()));
            break;
        }
        default:
            // Kinds 4 to 9 come here, six steps in ten on average. Adding 40 brings v[0] to 0 to
            // 140 before the cast, since a negative number would become a huge index.
            video::BlitImage(images[static_cast<size_t>(v[0] + 40) % images.size()], v[1],
                             v[2] / 2);
        }
    }
    for (video::Image image : images)
        video::DestroyImage(image);
}

// Files from one folder, drawing through the driver; no scripts, sound or input.
class SceneHost : public map::MapEngineHost {
public:
    explicit SceneHost(std::string root) : root_(std::move(root)) {}
    // Only notes the exit and returns to the engine; the process goes on, and main finds a failed
    // load by asking IsMapLoaded.
    void ExitWithMessage(const std::string& text) override {
        std::fprintf(stderr, "web_scenes: %s\n", text.c_str());
        exit_ = true;
    }
    bool IsExitRequested() override { return exit_; }
    void SetExitRequested(bool requested) override { exit_ = requested; }
    bool IsGameEnding() override { return exit_; }
    FilePtr OpenFile(const std::string& path) override {
        return FilePtr(std::fopen((root_ + "/" + path).c_str(), "rb"));
    }
    long FileSize(const std::string& path) override {
        struct stat info;
        return stat((root_ + "/" + path).c_str(), &info) == 0 ? static_cast<long>(info.st_size)
                                                              : -1;
    }
    void CallGameFunction(const std::string&) override {}
    void CheckGameFunction(const std::string&, const std::string&) override {}
    void CheckMapFunction(const std::string&, const std::string&) override {}
    bool StartMapScript(const std::string&) override { return false; }
    bool HasMapScript() override { return false; }
    void CallMapFunction(const std::string&) override {}
    void EndMapScript() override {}
    void PlayMusic(const std::string&) override {}
    // The namespace is needed: an unqualified ScreenWidth() would find this method and call itself
    // without end.
    int ScreenWidth() override { return graphics::ScreenWidth(); }
    int ScreenHeight() override { return graphics::ScreenHeight(); }
    void BlitImage(video::Image image, int x, int y) override { video::BlitImage(image, x, y); }
    void BlitImages(const video::ImageBlit* blits, int count) override {
        video::BlitImages(blits, count);
    }
    void ApplyColorMask(RGBA color) override { video::ApplyColorMask(color); }
    bool CanMaskRectangles() override { return video::CanMaskRectangles(); }
    void ApplyColorMaskToRectangle(const Rect& area, RGBA color) override {
        video::ApplyColorMaskToRectangle(area, color);
    }
    Rect ClippingRectangle() override { return video::ClippingRectangle(); }
    void SetClippingRectangle(const Rect& clip) override { video::SetClippingRectangle(clip); }
    // Nothing needs presenting, as main reads the drawn screen itself through Screen.
    void PresentFrame() override {}
    void FadeOut(int) override {}
    void FadeIn(int) override {}
    void DrawFrameRate(const std::string&) override {}
    void RefreshInput() override {}
    bool IsKeyPressed(int) override { return false; }
    bool AreKeysLeft() override { return false; }
    int GetQueuedKey() override { return 0; }
    // Time moves only when WaitSlice is called, one millisecond a call. It thus never depends on
    // the machine's speed, and a loop that waits for a later time still ends.
    uint32_t Milliseconds() override { return clock_; }
    void WaitSlice() override { ++clock_; }
    video::Image CreateImage(int w, int h, const RGBA* pixels) override {
        return video::CreateImage(w, h, pixels);
    }
    void DestroyImage(video::Image image) override { video::DestroyImage(image); }

private:
    std::string root_;
    bool exit_ = false;
    uint32_t clock_ = 0;
};

// Stops at the first step that fails, so Commit is reached only after all bytes were written.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    OutputFile file;
    return file.Open(path) && file.Write(bytes.data(), bytes.size()) && file.Commit();
}

// A test map of three layers (opaque ground, hard-edged and soft tiles
// above), persons and a doodad with soft sprites, 16 × 16 tiles.
bool WriteTestMap(const std::string& root, Generator& random) {
    // The results are not checked: the folders may be left from an earlier run, and without them
    // the writes below fail. mkdir makes one level only, so root must exist already.
    mkdir((root + "/maps").c_str(), 0755);
    mkdir((root + "/spritesets").c_str(), 0755);
    Spriteset spriteset;
    spriteset.SetFrameSize(16, 32);
    spriteset.SetBase(SpritesetBase{0, 16, 15, 31});
    spriteset.Directions().resize(8);
    for (auto& direction : spriteset.Directions()) {
        direction.emplace_back(16, 32, 4);
        std::vector<RGBA> pixels = Picture(random, 16, 32, 4);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 16; ++x)
                direction.back().At(x, y) = pixels[static_cast<size_t>(y) * 16 + x];
    }
    if (!spriteset.Save(root + "/spritesets/walker.rss"))
        return false;

    MapData map;
    map.tileset.tileWidth = map.tileset.tileHeight = 16;
    for (int t = 0; t < 12; ++t) {
        MapTileData tile;
        // Tile 0 is transparent, 1 to 3 opaque, 4 to 7 hard-edged and 8 to 11 soft. The layer
        // cells below pick their tiles by these ranges.
        tile.pixels = Picture(random, 16, 16, t == 0 ? 1 : t < 4 ? 0 : t < 8 ? 3 : 2);
        tile.obstruction.assign(16 * 16, 0);
        map.tileset.tiles.push_back(tile);
    }
    for (int l = 0; l < 3; ++l) {
        MapLayerData layer;
        layer.name = "layer" + std::to_string(l);
        // The layers shrink upwards: 40 by 30 tiles, then 33 by 25, then 26 by 20.
        layer.width = 40 - 7 * l;
        layer.height = 30 - 5 * l;
        for (int i = 0; i < layer.width * layer.height; ++i)
            layer.cells.push_back(l == 0            ? random.In(1, 3)
                                  : random.In(0, 3) ? 0
                                                    : random.In(4, 11));
        map.layers.push_back(layer);
    }
    for (int p = 0; p < 12; ++p) {
        MapEntityData entity;
        // Entities 3, 7 and 11 are doodads, the other nine persons. Their places lie within the
        // ground's 640 by 480 pixels but may fall outside the smaller upper layers.
        entity.kind = p % 4 == 3 ? MapEntityData::Doodad : MapEntityData::Person;
        entity.x = random.In(0, 600);
        entity.y = random.In(0, 460);
        entity.layer = random.In(0, 2);
        entity.name = "p" + std::to_string(p);
        entity.spriteset = "walker.rss";
        map.entities.push_back(entity);
    }
    auto encoded = EncodeMap(map);
    if (!encoded) {
        std::fprintf(stderr, "web_scenes: %s\n", encoded.Error().c_str());
        return false;
    }
    return WriteBytes(root + "/maps/scene.rmp", *encoded);
}

struct Frame {
    std::string name;
    int width, height;
    std::vector<RGBA> pixels;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: web_scenes OUTPUT [DRIVER_FOLDER]\n");
        return 2;
    }
    const std::string output = argv[1];
    VideoSettings settings;
    settings.driver = "headless.so";
    settings.driverDirectory = argc > 2 ? argv[2] : "system/video";
    if (!LoadVideoDriver(nullptr, settings)) {
        std::fprintf(stderr, "web_scenes: the headless driver did not load\n");
        return 1;
    }
    std::vector<Frame> frames;
    // Takes the size and pixels of the screen as it is at the call, so it must run before the next
    // change of resolution.
    auto keep = [&](const std::string& name) {
        frames.push_back(Frame{name, ScreenWidth(), ScreenHeight(), Screen()});
    };
    // One generator serves all the scenes in turn, so a change to BlendScene's draws also changes
    // the map scenes.
    Generator random(28);
    BlendScene(random);
    keep("blends");

    const std::string root = output + ".game";
    mkdir(root.c_str(), 0755);
    if (!WriteTestMap(root, random))
        return 1;
    {
        // The inner block ends the engine before the host it refers to, and both before the driver
        // is unloaded, since DestroyImage calls into the driver.
        SceneHost host(root);
        map::MapEngineState engine(host);
        engine.ChangeMap("scene.rmp");
        if (!engine.IsMapLoaded()) {
            std::fprintf(stderr, "web_scenes: the test map did not load\n");
            return 1;
        }
        // The last camera position lies outside the 640 by 480 pixel ground, and the third screen
        // is exactly as large as that ground.
        const int cameras[][2] = {{0, 0}, {157, 93}, {333, 250}, {-20, 500}};
        const int screens[][2] = {{320, 240}, {333, 211}, {640, 480}, {64, 48}};
        for (int c = 0; c < 4; ++c) {
            SwitchResolution(screens[c][0], screens[c][1]);
            Fill(random);
            // Set on every turn, so that the third scene's mask does not carry over to the fourth.
            engine.View().SetColorMask(c == 2 ? RGBA{40, 10, 90, 120} : RGBA{0, 0, 0, 0}, 0);
            engine.View().SetCameraPosition(cameras[c][0], cameras[c][1]);
            engine.RenderMap();
            keep("map" + std::to_string(c));
        }
    }
    UnloadVideoDriver();

    std::vector<uint8_t> bytes;
    for (const Frame& frame : frames) {
        // The header's size tells how many pixel bytes follow: "map0 320 240" comes before 320 ×
        // 240 pixels of sizeof(RGBA) bytes each, with no separator before the next header.
        std::string head = frame.name + " " + std::to_string(frame.width) + " " +
                           std::to_string(frame.height) + "\n";
        bytes.insert(bytes.end(), head.begin(), head.end());
        const auto* raw = reinterpret_cast<const uint8_t*>(frame.pixels.data());
        bytes.insert(bytes.end(), raw, raw + frame.pixels.size() * sizeof(RGBA));
    }
    if (!WriteBytes(output, bytes)) {
        std::fprintf(stderr, "web_scenes: cannot write %s\n", output.c_str());
        return 1;
    }
    std::printf("web_scenes: %zu scenes, %zu bytes\n", frames.size(), bytes.size());
    return 0;
}
