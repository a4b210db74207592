// Stand-ins for the subsystems that are not written yet: each part goes
// when the real one lands.
#include "audio/Audio.h"
#include "graphics/VideoDriver.h"
#include "input/Input.h"
#include "startup/Launch.h"

// Audio: starts and does nothing.
bool InitAudio(PlatformWindow*, const EngineConfig&) {
    return true;
}
void CloseAudio() {}

// Input: starts and ignores every event.
bool InitInput(PlatformWindow*, const EngineConfig&) {
    return true;
}
bool CloseInput() {
    return true;
}
void OnKeyDown(int) {}
void OnKeyUp(int) {}
void OnMouseMove(int, int) {}
void OnMouseButtonDown(int) {}
void OnMouseButtonUp(int) {}

// Launcher: presents one black frame and returns.
void RunLauncher(int, char**) {
    video::ApplyColorMask(OpaqueBlack);
    PresentFrame();
}
