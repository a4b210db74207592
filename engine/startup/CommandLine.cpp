/*
 * Turns a command line given as one text into arguments, looks for a request for help among
 * arguments already split, and builds the usage text. The three public functions share no state
 * and do not call each other. RunEngine asks AsksForHelp once the engine's paths are known, then
 * prints what EngineUsage makes of them. Nothing here reads or changes the file system.
 */
#include "startup/CommandLine.h"

#include "startup/EnginePaths.h"

#include <cctype>
#include <cstring>

namespace talvex::startup {

namespace {

bool IsBlank(char c) {
    // isspace is undefined for negative values, which a plain char holds for bytes above 127 where
    // char is signed, hence the cast.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

// Each round skips blanks and takes one argument, so -game "My Game" -dev gives -game, My Game and
// -dev. A pair of quotes with nothing between gives an empty argument. No blank is needed after a
// closing quote: "ab"cd gives ab and cd.
std::vector<std::string> SplitCommandLine(const std::string& text) {
    std::vector<std::string> arguments;
    size_t at = 0;
    const size_t end = text.size();
    for (;;) {
        while (at < end && IsBlank(text[at]))
            ++at;
        // Trailing blanks end here. Without this check the unquoted branch would add empty
        // arguments for ever, since it no longer advances at the end.
        if (at >= end)
            break;
        size_t start = at;
        if (text[at] == '"') {
            start = ++at;
            while (at < end && text[at] != '"')
                ++at;
            arguments.push_back(text.substr(start, at - start));
            // When the closing quote is missing, the scan has already stopped at the end and there
            // is nothing to step over.
            if (at < end)
                ++at; // the closing quote
        } else {
            while (at < end && !IsBlank(text[at]))
                ++at;
            arguments.push_back(text.substr(start, at - start));
        }
    }
    return arguments;
}

bool AsksForHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-game") == 0) {
            // With -game -h the -h is taken as a directory and the answer is false; with -game x
            // -h it is true. A -game in last place moves i past argc and the loop ends.
            ++i; // a game's directory, whatever its name
            continue;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    }
    return false;
}

namespace {

// An absolute path is returned as it stands; anything else, an empty path included, goes after the
// directory and a slash. Below("/opt/t", "games") gives /opt/t/games.
std::string Below(const std::string& directory, const std::string& path) {
    return !path.empty() && path[0] == '/' ? path : directory + "/" + path;
}

} // namespace

std::string EngineUsage(const settings::EnginePaths& paths, const std::string& workingDirectory,
                        const std::string& program) {
    std::string usage = "Usage: " + program +
                        " [-game DIRECTORY] [-dev]\n"
                        "       " +
                        program +
                        " --version\n"
                        "\n"
                        "Without options the engine shows its intro and a menu of the installed\n"
                        "games. -game DIRECTORY starts the game in that folder of the games\n"
                        "folders at once and ends the engine when the game ends.\n"
                        "-dev (or [Game] Dev=1 in the settings) is the development mode: F5\n"
                        "reloads the game from its files, and a map whose file changes is read\n"
                        "again while the map engine runs.\n"
                        "--version alone prints the version.\n"
                        "\n";
    if (!paths.installed)
        usage += "Started from a folder without system/, the engine works in its own\n"
                 "folder, as if it had been started there.\n\n";
    usage += "Settings: " + paths.configFile + "\n";
    // The fallback file is named only when there is one and it differs from the settings file
    // already shown.
    if (!paths.defaultConfigFile.empty() && paths.defaultConfigFile != paths.configFile)
        usage += "  (while it does not exist: " + paths.defaultConfigFile + ")\n";
    usage += "  (when it names no video driver, " + paths.configProgram +
             " is run to write it)\n"
             "Video drivers: " +
             Below(workingDirectory, paths.driverDirectory) +
             "/\n"
             "  ([Video] Driver names the file: software.so shows a window,\n"
             "  headless.so needs no display)\n"
             "Games, searched in this order:\n";
    for (const std::string& folder : paths.gameFolders)
        usage += "  " + Below(workingDirectory, folder) + "/\n";
    usage += "\n"
             "Environment:\n"
             "  TALVEX_CAPTURE_DIR=DIR    headless.so writes every presented frame to DIR\n"
             "                            as frame-000001.png, ...\n"
             "  TALVEX_CAPTURE_EVERY=N    only every Nth frame is written\n"
             "  TALVEX_CAPTURE_LIMIT=N    at most N frames a run are written (10000)\n"
             "  TALVEX_CLOCK=virtual      a clock that starts at 0 and moves only when the\n"
             "                            engine waits or presents, so runs repeat exactly\n"
             "  TALVEX_INPUT=FILE         plays key and mouse events from FILE, each at its\n"
             "                            time in milliseconds from the engine's start\n"
             "  TALVEX_MESSAGE_BOX=0      message boxes go to standard error only\n"
             "  XDG_CONFIG_HOME, XDG_DATA_HOME place an installed engine's settings, games\n"
             "  and saves; SDL_AUDIODRIVER, SDL_RENDER_DRIVER, SDL_VIDEODRIVER are SDL's.\n";
    return usage;
}

} // namespace talvex::startup
