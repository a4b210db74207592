// A whole map frame as a game draws it with RenderMap, against pixman
// compositing the same pixels in the same run: a 256 × 256 map of 16 × 16
// tiles, four layers (the ground opaque; in the others about a third of the
// pixels transparent, a third opaque, a third partly transparent), 200
// persons of 32 × 32 spread over the screen and on every layer, a colour
// mask (40, 80, 200, 128) and the camera off the tile grid. Ours goes
// through MapEngineState::RenderMap and the headless driver, in bands as in
// the engine and, for comparison, layer by layer; pixman draws the list of
// blits and masks the layer-by-layer frame makes.
#include "bench/BenchResults.h"
#include "bench/BenchTables.h"
#include "bench/MapScene.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <pixman.h>
#include <string>
#include <vector>

namespace talvex::bench {

namespace {

using Size = SceneSize;
const Size SceneSizes[] = {{320, 240}, {640, 480}, {1920, 1080}};
using Step = SceneStep;

struct PixmanDeleter {
    void operator()(pixman_image_t* i) const { pixman_image_unref(i); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, PixmanDeleter>;

// A premultiplied copy of a driver image, made outside the timing; opaque
// ones as x8b8g8r8, so pixman turns OVER into a copy.
struct PixmanPicture {
    std::vector<RGBA> pixels;
    PixmanImage image;
};

std::unique_ptr<PixmanPicture> PixmanCopy(video::Image source) {
    int w = video::GetImageWidth(source), h = video::GetImageHeight(source);
    auto picture = std::make_unique<PixmanPicture>();
    const RGBA* pixels = video::LockImage(source);
    picture->pixels.assign(pixels, pixels + static_cast<size_t>(w) * h);
    video::UnlockImage(source);
    bool opaque = true;
    for (RGBA& p : picture->pixels) {
        opaque = opaque && p.alpha == 255;
        p.red = static_cast<uint8_t>((p.red * p.alpha + 127) / 255);
        p.green = static_cast<uint8_t>((p.green * p.alpha + 127) / 255);
        p.blue = static_cast<uint8_t>((p.blue * p.alpha + 127) / 255);
    }
    picture->image.reset(
        pixman_image_create_bits(opaque ? PIXMAN_x8b8g8r8 : PIXMAN_a8b8g8r8, w, h,
                                 reinterpret_cast<uint32_t*>(picture->pixels.data()), w * 4));
    return picture;
}

// The scene, with pixman copies of the images its frames blit.
struct SceneWorld {
    MapScene scene;
    std::map<video::Image, std::unique_ptr<PixmanPicture>> pixman;

    // The steps of the layer-by-layer frame, with pixman copies of their
    // images.
    const std::vector<Step>& Steps() {
        SceneHost& host = scene.Host();
        host.steps.clear();
        host.recording = true;
        scene.RenderLayerByLayer();
        host.recording = false;
        for (const Step& step : host.steps)
            if (step.image && !pixman.count(step.image))
                pixman[step.image] = PixmanCopy(step.image);
        return host.steps;
    }
};

SceneWorld& World() {
    static SceneWorld world;
    return world;
}

void BenchOurs(benchmark::State& state, Size size, bool bands) {
    MapScene& scene = World().scene;
    if (!scene.Ready()) {
        state.SkipWithError(scene.Error().c_str());
        return;
    }
    scene.Prepare(size);
    if (!scene.BandsAgree()) {
        std::fprintf(stderr, "banded and layer-by-layer frames differ at %dx%d\n", size.width,
                     size.height);
        std::exit(1);
    }
    for (auto _ : state) {
        if (bands)
            scene.Render();
        else
            scene.RenderLayerByLayer();
    }
}

void BenchPixman(benchmark::State& state, Size size) {
    SceneWorld& world = World();
    if (!world.scene.Ready()) {
        state.SkipWithError(world.scene.Error().c_str());
        return;
    }
    world.scene.Prepare(size);
    const std::vector<Step>& steps = world.Steps();
    std::vector<RGBA> screen(static_cast<size_t>(size.width) * size.height);
    auto view = [&](pixman_format_code_t format) {
        return PixmanImage(pixman_image_create_bits(format, size.width, size.height,
                                                    reinterpret_cast<uint32_t*>(screen.data()),
                                                    size.width * 4));
    };
    PixmanImage target = view(PIXMAN_x8b8g8r8);
    // Masks view the screen as a8r8g8b8 with red and blue swapped in the
    // colour: pixman's fastest solid path.
    PixmanImage swapped = view(PIXMAN_a8r8g8b8);
    struct Draw {
        pixman_image_t* image;
        pixman_op_t op;
        bool mask;
        int x, y, width, height;
    };
    std::vector<PixmanImage> solids;
    std::vector<Draw> draws;
    for (const Step& step : steps) {
        if (step.image) {
            pixman_image_t* image = world.pixman[step.image]->image.get();
            draws.push_back(Draw{image, PIXMAN_OP_OVER, false, step.x, step.y,
                                 pixman_image_get_width(image), pixman_image_get_height(image)});
            continue;
        }
        if (step.mask.alpha == 0)
            continue;
        auto premultiply = [&](uint8_t c) {
            return static_cast<uint16_t>(((c * step.mask.alpha + 127) / 255) * 257);
        };
        pixman_color_t color{premultiply(step.mask.blue), premultiply(step.mask.green),
                             premultiply(step.mask.red),
                             static_cast<uint16_t>(step.mask.alpha * 257)};
        solids.emplace_back(pixman_image_create_solid_fill(&color));
        draws.push_back(Draw{solids.back().get(),
                             step.mask.alpha == 255 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, true, 0, 0,
                             size.width, size.height});
    }
    for (auto _ : state) {
        for (const Draw& d : draws)
            pixman_image_composite32(d.op, d.image, nullptr, d.mask ? swapped.get() : target.get(),
                                     0, 0, 0, 0, d.x, d.y, d.width, d.height);
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
}

std::string SceneName(Size s, const char* who) {
    return "map/scene/" + std::to_string(s.width) + "x" + std::to_string(s.height) + "/" + who;
}

} // namespace

void RegisterMapSceneBenchmarks() {
    for (Size s : SceneSizes) {
        benchmark::RegisterBenchmark(SceneName(s, "ours").c_str(), BenchOurs, s, true)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(SceneName(s, "layers").c_str(), BenchOurs, s, false)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(SceneName(s, "pixman").c_str(), BenchPixman, s)
            ->Unit(benchmark::kMicrosecond);
    }
}

void PrintMapSceneTable() {
    std::printf("\nMap scene (RenderMap of a 256 x 256 map, 4 layers, %d persons, colour mask, "
                "camera off the grid)\n"
                "  ours: in bands, as the engine draws; layers: layer by layer; memcpy: of one "
                "frame\n",
                PersonCount);
    std::printf("  %-9s %9s %9s %9s %9s %13s %13s\n", "size", "ours us", "layers us", "pixman us",
                "memcpy us", "pixman/ours", "ours/memcpy");
    for (Size s : SceneSizes) {
        std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
        double ours = BenchTime(SceneName(s, "ours"));
        double layers = BenchTime(SceneName(s, "layers"));
        double pixman = BenchTime(SceneName(s, "pixman"));
        double memcpy = BenchTime("compositor/memcpy/" + size + "/floor");
        if (ours <= 0)
            continue;
        std::printf("  %-9s %9.1f %9.1f %9.1f %9.1f %13.2f %13.2f\n", size.c_str(), ours / 1e3,
                    layers / 1e3, pixman / 1e3, memcpy / 1e3, pixman / ours,
                    memcpy > 0 ? ours / memcpy : 0.0);
    }
    std::printf("  goals: pixman/ours >= 3.0 at every size; ours/memcpy <= 8 at 1920x1080 and "
                "<= 15 at 320x240\n");
    double vector = BenchTime("machine/vector"), scalar = BenchTime("machine/scalar");
    if (vector > 0 && scalar > 0)
        std::printf("  the machine in this run: vector %.1f us, scalar %.1f us (fixed workloads; "
                    "compare runs by them)\n",
                    vector / 1e3, scalar / 1e3);
}

} // namespace talvex::bench
