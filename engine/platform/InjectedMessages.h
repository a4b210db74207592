#pragma once
// The queue of injected messages (input playback, tests, the page's events
// on the web) and the source that fills it, shared by every window system.
// InjectMessage and SetMessageSource (Window.h) feed it.
#include "platform/Window.h"

namespace talvex::platform {

// Runs the installed source, then takes the oldest injected message.
bool TakeInjectedMessage(Message& message);
// Runs the installed source, then says whether a Close is among the
// injected messages (which stay queued).
bool InjectedCloseWaiting();

} // namespace talvex::platform
