// Keyboard, mouse and joystick state. Events from the window procedure
// change the live key states; queries read the snapshot that RefreshInput
// takes, so all queries of one frame agree.
#include "input/Input.h"

#include "input/InputPlayback.h"
#include "input/InputSettings.h"
#include "input/KeyCodes.h"
#include "platform/Clock.h"
#include "platform/Gamepads.h"
#include "platform/Joystick.h"
#include "platform/MessagePump.h"
#include "platform/Window.h"

#include <array>
#include <cstdint>
#include <deque>

namespace talvex::input {

namespace {

// Size of the arrays indexed by virtual key, so valid keys are 0 to 255; OnKeyDown and OnKeyUp
// drop numbers outside that range before indexing.
constexpr int kKeyStates = 256;
constexpr int kMouseButtons = 3;

// A typed key and which press of it (its count in `downs`) typed it.
struct QueuedKey {
    int virtualKey;
    uint32_t press;
};

struct InputState {
    std::array<uint8_t, kKeyStates> live{};
    std::array<uint8_t, kKeyStates> snapshot{};
    std::deque<QueuedKey> queue;              // oldest first
    std::array<uint32_t, kKeyStates> downs{}; // key-down events per virtual key
    // Per virtual key, the number of the last press a script received
    // (ReceiveQueuedKey); 0 for none. Presses count from 1 in `downs`.
    std::array<uint32_t, kKeyStates> received{};
    int mouseX = 0;
    int mouseY = 0;
    std::array<uint8_t, kMouseButtons> buttons{};
    platform::JoystickDirections joystick;
    bool joystickEnabled = false;
    platform::PlatformWindow* window = nullptr;
};
InputState input;

bool InRange(int value, int count) {
    return value >= 0 && value < count;
}

void PumpMessages() {
    platform::DispatchPendingMessages();
}

} // namespace

namespace {

// The first joystick as arrow keys, when engine.ini asks for it; false
// (after telling the player) when it cannot be used.
bool OpenConfiguredJoystick(const InputSettings& config) {
    if (!config.joystick)
        return true;
    switch (platform::OpenJoystick()) {
    case platform::JoystickOpenResult::Opened:
        input.joystickEnabled = true;
        return true;
    case platform::JoystickOpenResult::NoDevices:
        platform::ShowMessageBox("InitInput()", "Joystick driver does not support any joysticks.  "
                                                "Disable joystick support in setup.exe");
        return false;
    case platform::JoystickOpenResult::NoneAnswers:
        platform::ShowMessageBox("InitInput()",
                                 "No joysticks detected.  Disable joystick support in setup.exe");
        return false;
    }
    return false;
}

} // namespace

bool InitInput(platform::PlatformWindow* window, const InputSettings& config) {
    // Must come before the joystick is opened, because it clears joystickEnabled along with old
    // key states, counts and queued keys.
    input = InputState{};
    input.window = window;
    // The order matters: when the playback file is bad, the joystick is never opened.
    if (!StartInputPlaybackFromEnvironment() || !OpenConfiguredJoystick(config))
        return false;
    // Controllers that cannot start are no reason to stop the engine: the
    // keyboard still works.
    if (config.gamepad)
        platform::StartGamepads();
    return true;
}

bool CloseInput() {
    platform::StopGamepads();
    platform::CloseJoystick();
    StopInputPlayback();
    // Stops RefreshInput from reading the closed joystick. Key states and the queue stay as they
    // are until the next InitInput.
    input.joystickEnabled = false;
    return true;
}

void OnKeyDown(int virtualKey) {
    if (!InRange(virtualKey, kKeyStates))
        return;
    input.live[virtualKey] = 1;
    ++input.downs[virtualKey];
    input.queue.push_back(QueuedKey{virtualKey, input.downs[virtualKey]});
}

// Clears the live state only. A key pressed and released between two refreshes never shows in the
// snapshot, but it stays in the queue and in downs.
void OnKeyUp(int virtualKey) {
    if (InRange(virtualKey, kKeyStates))
        input.live[virtualKey] = 0;
}

void OnMouseMove(int x, int y) {
    input.mouseX = x;
    input.mouseY = y;
}

void OnMouseButtonDown(int button) {
    if (InRange(button, kMouseButtons))
        input.buttons[button] = 1;
}

void OnMouseButtonUp(int button) {
    if (InRange(button, kMouseButtons))
        input.buttons[button] = 0;
}

// Dispatches first, so that events already waiting reach the live states before they are copied.
bool RefreshInput() {
    PumpMessages();
    input.snapshot = input.live;
    if (input.joystickEnabled)
        input.joystick = platform::ReadJoystick();
    return true;
}

namespace {

// Keys read the snapshot (and the joystick read with it), so pumping between
// the checks of one frame would change nothing.
bool IsKeyInSnapshot(int code) {
    if (input.joystickEnabled) {
        const platform::JoystickDirections& stick = input.joystick;
        if ((code == key::Up && stick.vertical == -1) ||
            (code == key::Right && stick.horizontal == 1) ||
            (code == key::Down && stick.vertical == 1) ||
            (code == key::Left && stick.horizontal == -1))
            return true;
    }
    const int virtualKey = KeyCodeTable(code);
    return virtualKey != 0 && input.snapshot[virtualKey] != 0;
}

} // namespace

// The dispatch changes live states only, so a loop polling this without RefreshInput keeps getting
// the same answer for a key.
bool IsKeyPressed(int code) {
    PumpMessages();
    return IsKeyInSnapshot(code);
}

bool IsAnyKeyPressed() {
    PumpMessages();
    for (int code = 0; code < kKeyStates; ++code)
        if (IsKeyInSnapshot(code))
            return true;
    return false;
}

void WaitForNoKeyPressed() {
    for (;;) {
        // The snapshot has to be renewed on each pass, or a key held at the start would keep the
        // loop running forever.
        RefreshInput();
        if (!IsAnyKeyPressed())
            return;
        platform::WaitSlice();
    }
}

bool AreKeysLeft() {
    PumpMessages();
    return !input.queue.empty();
}

namespace {

QueuedKey TakeOldestKey() {
    for (;;) {
        PumpMessages();
        if (!input.queue.empty())
            break;
        platform::WaitSlice();
    }
    const QueuedKey key = input.queue.front();
    input.queue.pop_front();
    return key;
}

} // namespace

int GetQueuedKey() {
    return KeyCodeForVirtualKey(TakeOldestKey().virtualKey);
}

int ReceiveQueuedKey() {
    const QueuedKey key = TakeOldestKey();
    input.received[key.virtualKey] = key.press;
    return KeyCodeForVirtualKey(key.virtualKey);
}

bool WasLastPressReceived(int code) {
    const int virtualKey = KeyCodeTable(code);
    return virtualKey != 0 && input.downs[virtualKey] != 0 &&
           input.received[virtualKey] == input.downs[virtualKey];
}

// GetQueuedKey never blocks here, since AreKeysLeft has just found a key. Keys that arrive while
// clearing are dropped too; live states and down counts stay.
void ClearQueuedKeys() {
    while (AreKeysLeft())
        GetQueuedKey();
}

uint32_t KeyDownCount(int code) {
    const int virtualKey = KeyCodeTable(code);
    return virtualKey != 0 ? input.downs[virtualKey] : 0;
}

bool TakeQueuedKey(int code) {
    PumpMessages();
    const int virtualKey = KeyCodeTable(code);
    for (auto it = input.queue.begin(); it != input.queue.end(); ++it) {
        if (virtualKey != 0 && it->virtualKey == virtualKey) {
            input.queue.erase(it);
            return true;
        }
    }
    return false;
}

// The unsigned difference survives a wrap of the clock: since 0xFFFFFFF8 and now 8 give 16 ms. A
// key that ends the wait stays queued for the caller.
void WaitFrameOrQueuedKey(uint32_t since, uint32_t frameTime) {
    while (platform::GetMilliseconds() - since < frameTime && !AreKeysLeft())
        platform::WaitSlice();
}

int MouseX() {
    return input.mouseX;
}
int MouseY() {
    return input.mouseY;
}

bool IsMouseButtonPressed(int button) {
    return InRange(button, kMouseButtons) && input.buttons[button] != 0;
}

} // namespace talvex::input
