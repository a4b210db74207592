#pragma once
// The main window's procedure: what each window message does.
#include "platform/Window.h"

namespace talvex::startup {

void MainWindowProc(const platform::Message& message);

} // namespace talvex::startup
