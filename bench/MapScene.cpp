/*
 * Sets up one map engine on a recording host and draws the same scene in two ways, through
 * RenderMap and layer by layer. The constructor loads the driver before the engine, and a failure
 * there leaves no engine, so Ready() must be checked before Prepare or any drawing. Prepare then
 * fixes the view that both ways draw.
 */
#include "bench/MapScene.h"

#include "mapengine/LayerByLayerFrame.h"

namespace talvex::bench {

void SceneHost::BlitImage(video::Image image, int x, int y) {
    if (recording)
        steps.push_back(SceneStep{image, x, y, RGBA{}});
    else
        test::DriverHost::BlitImage(image, x, y);
}

void SceneHost::ApplyColorMask(RGBA color) {
    if (recording)
        steps.push_back(SceneStep{nullptr, 0, 0, color});
    else
        test::DriverHost::ApplyColorMask(color);
}

MapScene::MapScene() {
    if (!test::LoadHeadlessDriver(error_))
        return;
    WriteBallSprites(host_.root);
    host_.Write("maps/scene.rmp", SceneMap().Build());
    engine_ = std::make_unique<map::MapEngineState>(host_);
    engine_->ChangeMap("scene.rmp");
    ready_ = engine_->IsMapLoaded();
    if (!ready_)
        error_ = host_.messages.empty() ? "the map did not load" : host_.messages.back();
    engine_->View().SetColorMask(SceneMask, 0);
}

void MapScene::Prepare(SceneSize size) {
    graphics::SwitchResolution(size.width, size.height);
    engine_->View().SetCameraPosition(MapSide * 8 + 5, MapSide * 8 + 11);
    std::mt19937 random(31);
    const map::MapView::Camera& camera = engine_->View().CameraSetting();
    for (int i = 0; i < engine_->Sprites().PersonCount(); ++i) {
        // Drawn into locals first: the order of a call's arguments differs
        // between compilers.
        int x = SceneDraw(random, -size.width / 2, size.width / 2 - 1);
        int y = SceneDraw(random, -size.height / 2, size.height / 2 - 1);
        engine_->Sprites().MovePerson(i, camera.x + x, camera.y + y);
    }
}

void MapScene::RenderLayerByLayer() {
    test::DrawLayerByLayer(host_, engine_->GetMap(), engine_->View());
}

bool MapScene::BandsAgree() {
    RenderLayerByLayer();
    std::vector<RGBA> layers = test::ScreenPixels();
    // Paints the whole screen magenta, so that a pixel the banded frame misses shows as a
    // difference instead of keeping the right colour from the first frame.
    video::ApplyColorMask(RGBA{255, 0, 255, 255});
    Render();
    return test::ScreenPixels() == layers;
}

} // namespace talvex::bench
