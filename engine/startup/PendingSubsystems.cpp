// Stand-ins for the subsystems that are not written yet: each part goes
// when the real one lands.
#include "graphics/VideoDriver.h"
#include "startup/Launch.h"

// Launcher: presents one black frame and returns.
void RunLauncher(int, char**) {
    video::ApplyColorMask(OpaqueBlack);
    PresentFrame();
}
