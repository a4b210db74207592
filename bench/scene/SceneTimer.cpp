// map_scene_timer [WIDTHxHEIGHT] [FRAMES] [BATCHES]: times the benchmark's
// map scene (bench/MapScene.h) drawn with RenderMap, without Google
// Benchmark, so the same program runs natively and under node in the web
// build. Prints one line:
//   map/scene/640x480 median_us=130.2 min_us=127.9 frames=200 batches=15 checksum=...
// median and min of the batches' time per frame (wall clock), and a
// checksum of the frame, which is the same in both builds when they draw
// the same bytes.
#include "bench/MapScene.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace talvex;
using namespace talvex::bench;

namespace {

// FNV-1a over the screen's bytes.
uint64_t Checksum(const std::vector<RGBA>& pixels) {
    uint64_t hash = 1469598103934665603ull;
    for (const RGBA& p : pixels)
        for (uint8_t byte : {p.red, p.green, p.blue, p.alpha})
            hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

} // namespace

int main(int argc, char** argv) {
    SceneSize size{640, 480};
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &size.width, &size.height) != 2) {
        std::fprintf(stderr, "usage: map_scene_timer [WIDTHxHEIGHT] [FRAMES] [BATCHES]\n");
        return 2;
    }
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
    const int batches = argc > 3 ? std::max(1, std::atoi(argv[3])) : 15;

    MapScene scene;
    if (!scene.Ready()) {
        std::fprintf(stderr, "map_scene_timer: %s\n", scene.Error().c_str());
        return 1;
    }
    scene.Prepare(size);
    if (!scene.BandsAgree()) {
        std::fprintf(stderr, "map_scene_timer: banded and layer-by-layer frames differ\n");
        return 1;
    }
    const uint64_t checksum = Checksum(test::ScreenPixels());

    using Clock = std::chrono::steady_clock;
    for (int i = 0; i < frames; ++i) // warm-up: caches, the JIT of the web build
        scene.Render();
    std::vector<double> perFrame;
    for (int batch = 0; batch < batches; ++batch) {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < frames; ++i)
            scene.Render();
        std::chrono::duration<double, std::micro> took = Clock::now() - start;
        perFrame.push_back(took.count() / frames);
    }
    std::sort(perFrame.begin(), perFrame.end());
    std::printf("map/scene/%dx%d median_us=%.1f min_us=%.1f frames=%d batches=%d "
                "checksum=%016llx\n",
                size.width, size.height, perFrame[perFrame.size() / 2], perFrame.front(), frames,
                batches, static_cast<unsigned long long>(checksum));
    return 0;
}
