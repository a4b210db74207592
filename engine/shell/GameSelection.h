#pragma once
// The intro picture shown at start-up, the listing of the installed games
// and one pass of the game selection menu. The launcher owns the names and
// paths; a selection pass loads the system resources for itself and
// releases them before it returns.
#include "shell/SystemPaths.h"

#include <string>
#include <vector>

namespace talvex::shell {

class GameFiles;

// A directory under games/ with a display name from its game.inf.
struct GameEntry {
    std::string directory;
    std::string name;
};

// Shows the intro image (names relative to system/) with its sound, fading
// in, until a key is pressed, then fading out. Ends the program when the
// image or the sound cannot be loaded.
void ShowIntro(const GameFiles& files, const std::string& imageName, const std::string& soundName);

// The games in the current directory, sorted by display name without regard
// to case. Directories without a game.inf or with an empty name are left out.
std::vector<GameEntry> ListGames();
// The games of every folder, their directories as full paths, sorted; a
// folder name that an earlier folder holds already is left out.
std::vector<GameEntry> ListGamesIn(const std::vector<std::string>& folders);
void SortGames(std::vector<GameEntry>& games);

// One selection pass over the games of `folders`: the full path of the
// chosen game, or the empty text when the player cancelled or there is no
// game. Ends the program when a system resource cannot be loaded.
std::string SelectGame(const GameFiles& files, const SystemPaths& paths,
                       const std::vector<std::string>& folders);

// The banner's texts.
extern const char* const BannerTitle;
extern const char* const BannerVersion;
extern const char* const BannerCredit;

} // namespace talvex::shell
