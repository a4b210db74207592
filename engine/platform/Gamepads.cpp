/*
 * Turns controller events into key messages through two levels of bookkeeping. Each controller
 * remembers which of its inputs are held and the key each one pressed, while a count per key,
 * shared by all controllers, decides when a message is due. Press and Release are the steps that
 * keep the two in agreement, and sticks, buttons and unplugging all go through them.
 */
#include "platform/Gamepads.h"

#include "platform/Joystick.h"
#include "platform/SdlSubsystems.h"
#include "platform/VirtualKeys.h"

#include <SDL.h>
#include <array>
#include <map>

namespace talvex::platform {

namespace {

// What a held controller input stands for: a button, or one side of a stick axis.
constexpr int AxisSource = 100;

struct Controller {
    SDL_GameController* handle = nullptr;
    std::map<int, int> held; // source -> virtual key
};

// While started, holders[k] equals the number of held entries with key k over all controllers.
// Virtual keys index the array directly, so they must lie below 256.
struct GamepadState {
    bool started = false;
    std::map<SDL_JoystickID, Controller> controllers;
    std::array<int, 256> holders{}; // per virtual key: sources holding it down
};

GamepadState& State() {
    static GamepadState state;
    return state;
}

// Gives 0 for a button without a key, which Press ignores. Two buttons may share a key, as A and
// Start do.
int ButtonKey(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return vk::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return vk::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return vk::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return vk::Right;
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_START:
        return vk::Return;
    case SDL_CONTROLLER_BUTTON_B:
        return vk::Escape;
    case SDL_CONTROLLER_BUTTON_X:
        return vk::Space;
    case SDL_CONTROLLER_BUTTON_Y:
        return vk::Shift;
    default:
        return 0;
    }
}

Message KeyMessage(MessageType type, int virtualKey) {
    Message message;
    message.type = type;
    message.code = virtualKey;
    return message;
}

// A source already held is not counted again. With A and then Start pressed, the count for Return
// goes 0, 1, 2 and only the first sends a key down; the key up comes when the second of them is
// released.
void Press(Controller& controller, int source, int virtualKey, std::vector<Message>& messages) {
    if (virtualKey == 0 || !controller.held.emplace(source, virtualKey).second)
        return;
    if (State().holders[virtualKey]++ == 0)
        messages.push_back(KeyMessage(MessageType::KeyDown, virtualKey));
}

void Release(Controller& controller, int source, std::vector<Message>& messages) {
    auto held = controller.held.find(source);
    if (held == controller.held.end())
        return;
    // The key comes from the entry made at the press, so the count lowered is the one that was
    // raised. A source that never pressed a key has no entry and ends above.
    const int virtualKey = held->second;
    controller.held.erase(held);
    if (--State().holders[virtualKey] == 0)
        messages.push_back(KeyMessage(MessageType::KeyUp, virtualKey));
}

void ReleaseAll(Controller& controller, std::vector<Message>& messages) {
    // Release erases the entry it is given, so the loop takes the first one afresh each time
    // instead of keeping an iterator.
    while (!controller.held.empty())
        Release(controller, controller.held.begin()->first, messages);
}

// One stick axis as two sources, low side and high side, with the dead zone
// the joystick uses.
void MoveAxis(Controller& controller, int axis, int position, std::vector<Message>& messages) {
    const bool horizontal = axis == SDL_CONTROLLER_AXIS_LEFTX;
    // Sources from 100 up stay clear of the button numbers, which share the held map. The left
    // stick's axes are 0 and 1, so horizontal uses 100 and 101, vertical 102 and 103.
    const int lowSource = AxisSource + 2 * axis;
    const int highSource = lowSource + 1;
    const int direction = AxisDirection(position, -32768, 32767);
    // Releases come before presses, so a stick thrown from left to right sends Left up before
    // Right down. Motion that stays on one side sends nothing, since Press finds the source held.
    if (direction != -1)
        Release(controller, lowSource, messages);
    if (direction != 1)
        Release(controller, highSource, messages);
    if (direction == -1)
        Press(controller, lowSource, horizontal ? vk::Left : vk::Up, messages);
    if (direction == 1)
        Press(controller, highSource, horizontal ? vk::Right : vk::Down, messages);
}

void Open(int deviceIndex) {
    GamepadState& state = State();
    // Devices are opened by index, but later events name them by instance id, so the id is the
    // map's key. It also stops a controller announced twice from being opened twice.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || state.controllers.count(id) || !SDL_IsGameController(deviceIndex))
        return;
    if (SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex))
        state.controllers[id].handle = handle;
}

void Close(SDL_JoystickID id, std::vector<Message>& messages) {
    GamepadState& state = State();
    auto found = state.controllers.find(id);
    if (found == state.controllers.end())
        return;
    // Must come before the erase: the held map is the only record of which counts this controller
    // raised, and without it those keys would stay down.
    ReleaseAll(found->second, messages);
    SDL_GameControllerClose(found->second.handle);
    state.controllers.erase(found);
}

} // namespace

bool StartGamepads() {
    GamepadState& state = State();
    // A repeated start takes no second hold on the subsystem, so the single end in StopGamepads
    // balances it. After a failure `started` stays false and a later call tries again.
    if (state.started)
        return true;
    if (!StartSdlSubsystem(SDL_INIT_GAMECONTROLLER))
        return false;
    state.started = true;
    return true;
}

void StopGamepads() {
    GamepadState& state = State();
    if (!state.started)
        return;
    for (auto& entry : state.controllers)
        SDL_GameControllerClose(entry.second.handle);
    state.controllers.clear();
    // The held entries that would have counted these down went with the controllers, so the counts
    // must restart from zero too.
    state.holders.fill(0);
    EndSdlSubsystem(SDL_INIT_GAMECONTROLLER);
    state.started = false;
}

bool GamepadEventToMessages(const SDL_Event& event, std::vector<Message>& messages) {
    GamepadState& state = State();
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // Here `which` is a device index; in the removal event and the input events below it is
        // the instance id.
        if (state.started)
            Open(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        Close(event.cdevice.which, messages);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        auto found = state.controllers.find(event.cbutton.which);
        // Events from a controller that was not opened still count as handled, but give no
        // messages.
        if (found == state.controllers.end())
            return true;
        if (event.type == SDL_CONTROLLERBUTTONDOWN)
            Press(found->second, event.cbutton.button, ButtonKey(event.cbutton.button), messages);
        else
            Release(found->second, event.cbutton.button, messages);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        auto found = state.controllers.find(event.caxis.which);
        if (found != state.controllers.end() && (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ||
                                                 event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY))
            MoveAxis(found->second, event.caxis.axis, event.caxis.value, messages);
        return true;
    }
    default:
        return false;
    }
}

} // namespace talvex::platform
