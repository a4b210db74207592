#pragma once
// What the screen shows of the running map: the camera (following the party
// or held where a script put it), the frame drawn around it in screen bands
// (one band for the whole screen when the host cannot mask rectangles), and
// the colour mask over it that fades towards its target once per update.
// The map engine owns one; it reads the map and the sprites and changes
// neither.
#include "map/Map.h"
#include "map/MapEngineHost.h"
#include "map/MapSprites.h"

#include <cstdint>
#include <vector>

namespace talvex::map {

// One sprite to draw: its map position on screen, the offset of its base
// centre, its picture and the picture's size.
struct DrawEntry {
    int x = 0;
    int y = 0;
    int hx = 0;
    int hy = 0;
    video::Image image = nullptr;
    int width = 0;
    int height = 0;
};

class MapView {
public:
    MapView(MapEngineHost& host, const Map& map, const MapSprites& sprites);
    MapView(const MapView&) = delete;
    MapView& operator=(const MapView&) = delete;

    // The camera as set: the map point it looks at and whether it follows
    // the party.
    struct Camera {
        int32_t x = 0;
        int32_t y = 0;
        bool followsParty = false;
    };
    const Camera& CameraSetting() const { return camera_; }
    void SetCamera(const Camera& camera) { camera_ = camera; }
    // A camera placed by a script stays where it is put until
    // FollowParty(true) or the next map.
    void SetCameraPosition(int x, int y);
    void FollowParty(bool on);
    // Moves a following camera to the party.
    void TrackParty();
    // With centring on (here, or asked for by the map's file), a map
    // narrower or lower than the screen is drawn centred on it instead of
    // against its right or bottom edge.
    void SetCentering(bool on) { centering_ = on; }

    // Drawing arithmetic: the camera kept inside the party's layer, map
    // points on screen, the cells a frame visits (x, y a column and a row;
    // empty without a tile size).
    Point GetCamera() const;
    Point MapToScreen(int mx, int my) const;
    Rect VisibleCells() const;
    // The sprites standing on `layer` (hidden persons left out), on screen
    // or not, sorted by screen y (equal y keeps list order: party, persons,
    // doodads). A frame draws the same list less the sprites wholly off the
    // screen.
    std::vector<DrawEntry> SpritesOnLayer(int layer) const;

    // One frame, as if drawn layer by layer: the screen cleared, each
    // layer's tiles (when visible) and sprites, the colour mask. Its cost
    // follows what is on the screen, not the map or the sprites elsewhere.
    void RenderFrame();

    void SetColorMask(RGBA color, int milliseconds);
    // A new game starts without a colour mask.
    void ClearColorMasks();
    // One update's step of the mask towards its target.
    void UpdateColorMask();
    RGBA CurrentColorMask() const { return maskCurrent_; }

    // What frames keep from one to the next so as not to allocate anew:
    // per layer the sprites on screen, and the band drawing's tables.
    struct TileLook {
        video::Image image = nullptr;
        bool drawn = false;
        bool opaque = false;
    };
    struct FrameScratch {
        std::vector<std::vector<DrawEntry>> sprites;
        std::vector<uint32_t> near;
        std::vector<TileLook> tiles;
        std::vector<int> lowestDrawn;
        std::vector<video::ImageBlit> blits;
    };

private:
    // scratch_.sprites: per layer, the sprites whose picture meets the
    // screen, in SpritesOnLayer's order.
    void FindSpritesOnScreen();

    MapEngineHost& host_;
    const Map& map_;
    const MapSprites& sprites_;
    Camera camera_;
    bool centering_ = false;
    RGBA maskStart_{};
    RGBA maskCurrent_{};
    RGBA maskTarget_{};
    int32_t maskDuration_ = 0;
    int32_t maskElapsed_ = 0;
    FrameScratch scratch_;
};

} // namespace talvex::map
