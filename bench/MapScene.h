#pragma once
// The map scene drawn in this process: the scene's map and spritesets
// (SceneFiles.h) loaded by a map engine whose drawing goes to the headless
// driver, as the engine draws. The benchmark program times it against
// pixman; the scene timer (bench/scene/) times it alone, natively and in
// the web build.
#include "bench/SceneFiles.h"
#include "map/MapEngineState.h"
#include "support/DriverHost.h"

#include <memory>
#include <string>
#include <vector>

namespace talvex::bench {

struct SceneSize {
    int width;
    int height;
};

// One blit or mask of a frame drawn layer by layer.
struct SceneStep {
    video::Image image; // null for a mask
    int x, y;
    RGBA mask;
};

// The driver host, recording the frame's steps instead of drawing while
// `recording` is set.
class SceneHost : public test::DriverHost {
public:
    SceneHost() : DriverHost("bench-scene") {}
    void BlitImage(video::Image image, int x, int y) override;
    void ApplyColorMask(RGBA color) override;

    bool recording = false;
    std::vector<SceneStep> steps;
};

class MapScene {
public:
    // Loads the headless driver and the scene's map; Ready() tells whether
    // that worked, Error() why not.
    MapScene();
    bool Ready() const { return ready_; }
    const std::string& Error() const { return error_; }

    // The screen size, the camera off the grid and the persons spread over
    // the screen.
    void Prepare(SceneSize size);
    // True when the banded frame (RenderMap) has the bytes of the frame
    // drawn layer by layer.
    bool BandsAgree();
    // One frame as a game draws it with RenderMap.
    void Render() { engine_->RenderMap(); }
    // One frame drawn layer by layer, the reference.
    void RenderLayerByLayer();

    SceneHost& Host() { return host_; }

private:
    SceneHost host_;
    std::unique_ptr<map::MapEngineState> engine_;
    bool ready_ = false;
    std::string error_;
};

} // namespace talvex::bench
