#include "startup/MainWindowProc.h"

#include "graphics/Screenshot.h"
#include "graphics/VideoDriver.h"
#include "input/Input.h"
#include "platform/VirtualKeys.h"
#include "startup/Messages.h"

void MainWindowProc(const talvex::platform::Message& message) {
    switch (message.type) {
    case talvex::platform::MessageType::Paint:
        talvex::graphics::RepaintVideoWindow();
        break;
    case talvex::platform::MessageType::KeyDown:
        // The picture is taken once per press, and the key reaches the game too.
        if (message.code == talvex::platform::vk::F12 && !message.repeat &&
            talvex::graphics::IsScreenshotKeyEnabled())
            talvex::graphics::TakeScreenshot();
        talvex::input::OnKeyDown(message.code);
        break;
    case talvex::platform::MessageType::KeyUp:
        talvex::input::OnKeyUp(message.code);
        break;
    case talvex::platform::MessageType::SysKeyDown:
        if (message.code == talvex::platform::vk::F4)
            talvex::platform::EndAtOnce();
        if (message.code == talvex::platform::vk::Return)
            talvex::graphics::ToggleVideoFullscreen();
        else
            talvex::input::OnKeyDown(message.code);
        break;
    case talvex::platform::MessageType::MouseMove:
        talvex::input::OnMouseMove(message.x, message.y);
        break;
    case talvex::platform::MessageType::MouseButtonDown:
        talvex::input::OnMouseButtonDown(message.code);
        break;
    case talvex::platform::MessageType::MouseButtonUp:
        talvex::input::OnMouseButtonUp(message.code);
        break;
    case talvex::platform::MessageType::Close:
        talvex::platform::EndAtOnce();
    }
}
