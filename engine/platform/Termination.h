#pragma once

namespace talvex::platform {

// SIGTERM and SIGHUP ask the engine to end as closing the window does (the
// written saves first), instead of killing it on the spot. The handler only
// raises a flag: the window's message queue turns it into a Close message,
// and a running script sees it at its next interrupt.
void WatchTerminationSignals();
bool IsTerminationRequested();

} // namespace talvex::platform
