#pragma once
// Turning an image file straight into a driver image.
#include "common/FileHandle.h"
#include "graphics/VideoDriver.h"

// Decodes the file (closed in every case) and hands the pixels to the
// driver; nullptr when there is no file or it does not decode.
talvex::video::Image LoadDriverImage(talvex::FilePtr file);
// The same, stretched to width × height first.
talvex::video::Image LoadDriverImageScaled(talvex::FilePtr file, int width, int height);
