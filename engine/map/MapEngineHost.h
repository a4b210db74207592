#pragma once
// Everything the map engine asks of the world around it: the game's exit
// flag and messages, game files, the game and map scripts, music, the screen,
// input, the clock and driver images. It is the map engine's only way out of
// engine/map. The game supplies the real one (shell/GameMapHost); tests
// supply their own.
#include "common/Color.h"
#include "common/FileHandle.h"
#include "common/Rect.h"
#include "common/Result.h"
#include "drivers/video/VideoDriverApi.h"
#include "input/KeyCodes.h" // the key codes hosts are asked about
#include "map/ImageMaker.h"

#include <cstdint>
#include <string>
#include <vector>

namespace talvex::map {

// A Tiled map converted into the bytes of an .rmp map, and the files it
// was read from.
struct TiledMapBytes {
    std::vector<uint8_t> rmp;
    std::vector<std::string> sources;
};

class MapEngineHost : public ImageMaker {
public:
    virtual ~MapEngineHost() = default;

    virtual void ExitWithMessage(const std::string& text) = 0;
    // A mistake in the game's data that the engine works around; for the
    // game's author, on standard error ("warning: " and the text).
    virtual void Warn(const std::string& text) { (void)text; }
    virtual bool IsExitRequested() = 0;
    // The map engine clears the flag when MapEngine starts and sets it on
    // Escape.
    virtual void SetExitRequested(bool requested) = 0;
    // Whether the game is ending: the flag is set, and not only by Escape
    // in MapEngine (which ends the loop but not the game).
    virtual bool IsGameEnding() = 0;

    // Files named by game data ("maps/...", "spritesets/...").
    virtual FilePtr OpenFile(const std::string& path) = 0;
    virtual long FileSize(const std::string& path) = 0;

    virtual void CallGameFunction(const std::string& name) = 0;
    // Warns once per script and name when the game script (or the map
    // script) has no function `name`; `use` says what the name was given to.
    // A missing function is still ignored when the time comes to call it.
    virtual void CheckGameFunction(const std::string& name, const std::string& use) = 0;
    virtual void CheckMapFunction(const std::string& name, const std::string& use) = 0;
    // Makes the map script and runs `path`; false (and no map script) when
    // it could not be loaded.
    virtual bool StartMapScript(const std::string& path) = 0;
    virtual bool HasMapScript() = 0;
    virtual void CallMapFunction(const std::string& name) = 0;
    virtual void EndMapScript() = 0;

    virtual void PlayMusic(const std::string& path) = 0;

    virtual int ScreenWidth() = 0;
    virtual int ScreenHeight() = 0;
    virtual void BlitImage(video::Image image, int x, int y) = 0;
    // BlitImage of each entry in order.
    virtual void BlitImages(const video::ImageBlit* blits, int count) {
        for (int i = 0; i < count; ++i)
            BlitImage(blits[i].image, blits[i].x, blits[i].y);
    }
    virtual void ApplyColorMask(RGBA color) = 0;
    // Drawing the map in screen bands needs the clipping rectangle and a
    // colour mask over a rectangle (cut to the screen only, like
    // ApplyColorMask). A host that cannot mask a rectangle answers false, and
    // frames are drawn layer by layer over the whole screen.
    virtual bool CanMaskRectangles() { return false; }
    virtual void ApplyColorMaskToRectangle(const Rect&, RGBA) {}
    virtual Rect ClippingRectangle() { return Rect{}; }
    virtual void SetClippingRectangle(const Rect&) {}
    virtual void PresentFrame() = 0;
    virtual void FadeOut(int milliseconds) = 0;
    virtual void FadeIn(int milliseconds) = 0;
    // Draws `text` with the game's font: opaque black at (1, 1), then
    // opaque white at (0, 0).
    virtual void DrawFrameRate(const std::string& text) = 0;

    virtual void RefreshInput() = 0;
    virtual bool IsKeyPressed(int key) = 0;
    virtual bool AreKeysLeft() = 0;
    virtual int GetQueuedKey() = 0;
    // Key-down events of `key` since input started: a press is seen even
    // when the key is up again before the next look.
    virtual uint32_t KeyDownCount(int key) {
        (void)key;
        return 0;
    }
    // Whether the last press of `key` typed a key that a script read from
    // the queue (GetKey, a menu); keys dropped from it do not count.
    virtual bool WasLastPressReceived(int key) {
        (void)key;
        return false;
    }
    // Takes the oldest `key` from the key queue, leaving the others in
    // order; false when none is waiting.
    virtual bool TakeQueuedKey(int key) {
        (void)key;
        return false;
    }

    // Development mode: maps whose files change while they run are read
    // again. FileStamp changes whenever the file at `path` changes; empty
    // for a file that is not on disk (or not watched).
    virtual bool IsDevelopmentMode() { return false; }
    virtual std::string FileStamp(const std::string& path) {
        (void)path;
        return {};
    }

    // Converts the Tiled map at `path` ("maps/town.tmj") into the bytes of
    // an .rmp map, as mapimport would write it, with every file it read; or
    // the converter's reason for refusing it.
    virtual Result<TiledMapBytes> ImportTiledMap(const std::string& path) {
        (void)path;
        return Failure{"Tiled maps are not read here"};
    }

    virtual uint32_t Milliseconds() = 0;
    // Waits about a millisecond between clock reads.
    virtual void WaitSlice() = 0;
};

} // namespace talvex::map
