#pragma once
// Keyboard, mouse and one joystick. The window procedure feeds events in;
// queries read a snapshot taken by RefreshInput. Keys are Windows
// virtual-key numbers inside, engine key codes (KEY_*) to scripts.
#include <cstdint>

namespace talvex::platform {
class PlatformWindow;
} // namespace talvex::platform

namespace talvex::input {

struct InputSettings;

bool InitInput(platform::PlatformWindow* window, const InputSettings& config);
bool CloseInput();

void OnKeyDown(int virtualKey);
void OnKeyUp(int virtualKey);
void OnMouseMove(int x, int y);
void OnMouseButtonDown(int button);
void OnMouseButtonUp(int button);

bool RefreshInput();
bool IsKeyPressed(int code);
bool IsAnyKeyPressed();
void WaitForNoKeyPressed();
bool AreKeysLeft();
int GetQueuedKey();
// GetQueuedKey for a key a script reads (GetKey, a menu): the press that
// typed it counts as received by the script.
int ReceiveQueuedKey();
// Whether the last press of the engine key `code` typed a key that a script
// received (the key may still be held). Keys dropped from the queue
// (ClearQueuedKeys, GetQueuedKey) do not count.
bool WasLastPressReceived(int code);
void ClearQueuedKeys();
// Key-down events of the engine key `code` since input started (wrapping),
// so a press between two looks is not missed. Reads what the last message
// dispatch delivered; it dispatches nothing itself.
uint32_t KeyDownCount(int code);
// Takes the oldest queued key with the engine code `code`, leaving the rest
// in order; false when none is queued.
bool TakeQueuedKey(int code);
// Returns when `frameTime` ms have passed since `since` (a GetMilliseconds
// time) or a key is queued: the pace of screens that redraw while they wait
// for a key, so the wait costs next to no processor time.
constexpr uint32_t KeyWaitFrameTime = 16;
void WaitFrameOrQueuedKey(uint32_t since, uint32_t frameTime = KeyWaitFrameTime);
int MouseX();
int MouseY();
bool IsMouseButtonPressed(int button);

} // namespace talvex::input
