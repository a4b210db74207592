#pragma once
// Frames for the page. The page draws at most once per display refresh, and
// under the virtual clock the engine may present thousands of frames a
// second, so a frame is posted at once only when the one before went at
// least a refresh ago; otherwise it is kept, and the engine's next wait or
// present posts the newest kept one when it is due. A frame kept when the
// engine ends is posted by the worker's exit (talvex_post_kept_frame).
#include "common/Color.h"

namespace talvex::web {

// Called for every presented frame with the driver's screen.
void PresentToPage(const RGBA* pixels, int width, int height);
// Posts the kept frame if it is due (every wait calls this).
void PostKeptFrameIfDue();

} // namespace talvex::web
