#pragma once
// Plays a FLIC animation centred on a black screen at the file's frame rate,
// looping until a key is pressed. A frame whose time has passed when it is
// decoded is skipped, never more than 10 in a row; an unchanged frame is not
// drawn again.
#include "common/Color.h"
#include "common/FileHandle.h"

#include <cstdint>

namespace talvex::graphics {

class FlicAnimation;

// What playback needs from the engine; the screen version is behind PlayFlic.
class FlicOutput {
public:
    virtual ~FlicOutput() = default;
    virtual uint32_t Now() = 0;
    // Called while a shown frame is held until its time is up.
    virtual void Wait() = 0;
    virtual bool KeyWaiting() = 0;
    virtual void TakeKey() = 0;
    virtual void Show(const RGBA* pixels, int width, int height) = 0;
};

// Runs the playback loop on an open animation until a key is waiting, then
// takes that key.
void RunFlicPlayback(FlicAnimation& animation, FlicOutput& output);

// Opens the animation from `file` and plays it on the screen; false when it
// does not open.
bool PlayFlic(FilePtr file);

} // namespace talvex::graphics
