#pragma once
// Turning an image file straight into a driver image.
#include "common/FileHandle.h"
#include "graphics/VideoDriver.h"

namespace talvex::graphics {

// Decodes the file (closed in every case) and hands the pixels to the
// driver; nullptr when there is no file or it does not decode.
video::Image LoadDriverImage(FilePtr file);
// The same, stretched to width × height first.
video::Image LoadDriverImageScaled(FilePtr file, int width, int height);

} // namespace talvex::graphics
