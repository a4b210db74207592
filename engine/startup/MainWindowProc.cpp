#include "startup/MainWindowProc.h"

#include "graphics/Screenshot.h"
#include "graphics/VideoDriver.h"
#include "input/Input.h"
#include "platform/VirtualKeys.h"
#include "startup/Subsystems.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Alt+F4 and the window manager's close request: release everything and
// end at once, without any game or script clean-up.
[[noreturn]] void ExitAtOnce() {
    ReleaseSubsystems();
    std::fflush(nullptr);
    // At once: no destructors of statics run behind a game still in progress.
    std::_Exit(0);
}

} // namespace

void MainWindowProc(const Message& message) {
    switch (message.type) {
    case MessageType::Paint:
        break; // the driver presents the picture
    case MessageType::KeyDown:
        // The picture is taken once per press, and the key reaches the game too.
        if (message.code == vk::F12 && !message.repeat && IsScreenshotKeyEnabled())
            TakeScreenshot();
        OnKeyDown(message.code);
        break;
    case MessageType::KeyUp:
        OnKeyUp(message.code);
        break;
    case MessageType::SysKeyDown:
        if (message.code == vk::F4)
            ExitAtOnce();
        if (message.code == vk::Return)
            ToggleVideoFullscreen();
        else
            OnKeyDown(message.code);
        break;
    case MessageType::MouseMove:
        OnMouseMove(message.x, message.y);
        break;
    case MessageType::MouseButtonDown:
        OnMouseButtonDown(message.code);
        break;
    case MessageType::MouseButtonUp:
        OnMouseButtonUp(message.code);
        break;
    case MessageType::Close:
        ExitAtOnce();
    }
}
