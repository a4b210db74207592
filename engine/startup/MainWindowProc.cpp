#include "startup/MainWindowProc.h"

#include "graphics/Screenshot.h"
#include "graphics/VideoDriver.h"
#include "input/Input.h"
#include "platform/VirtualKeys.h"
#include "startup/Messages.h"

void MainWindowProc(const Message& message) {
    switch (message.type) {
    case MessageType::Paint:
        RepaintVideoWindow();
        break;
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
            EndAtOnce();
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
        EndAtOnce();
    }
}
