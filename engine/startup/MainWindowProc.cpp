/*
 * Routes window messages by type: painting goes to the video driver, keys and mouse to the input
 * code, and closing to the platform's immediate end. A few keys are handled here first, and only
 * some of those still reach the game. Messages.cpp installs this function as the pump's
 * dispatcher.
 */
#include "startup/MainWindowProc.h"

#include "graphics/Screenshot.h"
#include "graphics/VideoDriver.h"
#include "input/Input.h"
#include "platform/VirtualKeys.h"
#include "startup/Messages.h"

namespace talvex::startup {

void MainWindowProc(const platform::Message& message) {
    switch (message.type) {
    case platform::MessageType::Paint:
        graphics::RepaintVideoWindow();
        break;
    case platform::MessageType::KeyDown:
        // The picture is taken once per press, and the key reaches the game too.
        if (message.code == platform::vk::F12 && !message.repeat &&
            graphics::IsScreenshotKeyEnabled())
            graphics::TakeScreenshot();
        input::OnKeyDown(message.code);
        break;
    case platform::MessageType::KeyUp:
        input::OnKeyUp(message.code);
        break;
    case platform::MessageType::SysKeyDown:
        // In this message type F4 ends the engine as Close does, and Return switches full screen
        // without being passed to input; other keys arrive as ordinary key presses.
        if (message.code == platform::vk::F4)
            platform::EndAtOnce();
        if (message.code == platform::vk::Return)
            graphics::ToggleVideoFullscreen();
        else
            input::OnKeyDown(message.code);
        break;
    case platform::MessageType::MouseMove:
        input::OnMouseMove(message.x, message.y);
        break;
    case platform::MessageType::MouseButtonDown:
        input::OnMouseButtonDown(message.code);
        break;
    case platform::MessageType::MouseButtonUp:
        input::OnMouseButtonUp(message.code);
        break;
    case platform::MessageType::Close:
        platform::EndAtOnce();
    }
}

} // namespace talvex::startup
