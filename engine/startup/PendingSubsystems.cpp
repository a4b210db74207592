// Stand-ins for the subsystems that are not written yet: each part goes
// when the real one lands.
#include "audio/Audio.h"
#include "graphics/VideoDriver.h"
#include "input/Input.h"

// Audio: starts and does nothing.
bool InitAudio(PlatformWindow*, const EngineConfig&) {
    return true;
}
void CloseAudio() {}
bool AudioPlayMusic(const std::string&, FilePtr, long) {
    return false;
}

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
// No keys: a key counts as pressed at once, so exit messages do not wait.
bool RefreshInput() {
    return true;
}
bool IsAnyKeyPressed() {
    return true;
}
void WaitForNoKeyPressed() {}
void ClearQueuedKeys() {}
