#pragma once
// The main window's procedure: what each window message does.
#include "platform/Window.h"

void MainWindowProc(const talvex::platform::Message& message);
