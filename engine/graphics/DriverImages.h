#pragma once
// Turning an image file straight into a driver image.
#include "common/FileHandle.h"
#include "graphics/VideoDriver.h"

// Decodes the file (closed in every case) and hands the pixels to the
// driver; nullptr when there is no file or it does not decode.
Image LoadDriverImage(FilePtr file);
// The same, stretched to width × height first.
Image LoadDriverImageScaled(FilePtr file, int width, int height);
