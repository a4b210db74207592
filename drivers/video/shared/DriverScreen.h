#pragma once
// The screen of the loaded driver. The drawing entry points, the same in
// every driver, work on it; each driver adds InitVideoDriver,
// CloseVideoDriver and FlipScreen around it.
#include "drivers/video/compositor/Compositor.h"

namespace talvex::drivers {

Compositor& DriverScreen();

} // namespace talvex::drivers
