#pragma once
// A game's game.inf: read from the game's folder (the current directory) as
// a plain file, never from the package, and opened like every file a game
// names (shell/GameFolder.h): a link only while it stays inside the folder,
// a regular file only.
#include "platform/IniFile.h"

namespace talvex::shell {

// The document; empty when there is none. A game.inf that is a link
// leading out of the folder is not read, and standard error says so when
// `report` is true.
platform::IniFile ReadGameInf(bool report = true);

} // namespace talvex::shell
