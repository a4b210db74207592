#pragma once
// What the engine tells the page, as the worker's postMessage (docs/web.md,
// "The player"): frames, the caption, message boxes.
#include "common/Color.h"

#include <string>

namespace talvex::web {

// {t:'frame', width, height, pixels}: a copy of the pixels, transferred.
void PostFrame(const RGBA* pixels, int width, int height);
// {t:'title', text}
void PostTitle(const std::string& text);
// {t:'message', title, text}
void PostMessageBox(const std::string& title, const std::string& text);
// {t:'message', title: '', text, exit: true}: the game's exit message.
void PostExitMessage(const std::string& text);

} // namespace talvex::web
