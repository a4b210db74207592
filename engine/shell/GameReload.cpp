// Development mode: F5 ends the running scripts, and the game is read again
// from its files (scripts, maps, images, package) and started again from
// its `game` function. Out of development mode F5 is an ordinary key.
#include "input/Input.h"
#include "script/ScriptHost.h"
#include "shell/Game.h"

#include <cstdio>

namespace talvex::shell {

// A press since the last look asks for a reload: the map engine ends (the
// exit flag), menus give up, and the script host's interrupt ends every
// running script.
void Game::PollReloadKey() {
    if (!developmentMode_ || reloadRequested_)
        return;
    uint32_t downs = input::KeyDownCount(ReloadKey);
    if (downs == reloadKeyDowns_)
        return;
    reloadKeyDowns_ = downs;
    reloadRequested_ = true;
    stoppingScripts_ = true;
    exitRequested_ = true;
    script::SetScriptsStopping(true);
}

bool Game::ShouldStopScripts() {
    PollReloadKey();
    return stoppingScripts_;
}

// Everything of the last run goes: its exit message, its map engine
// (party, hooks, bindings, spritesets) and the keys typed for it.
void Game::StartAgain() {
    reloadRequested_ = false;
    stoppingScripts_ = false;
    script::SetScriptsStopping(false);
    exitRequested_ = false;
    exitMessage_.clear();
    ResetMapEngineState();
    files_ = GameFiles();
    input::ClearQueuedKeys();
    reloadKeyDowns_ = input::KeyDownCount(ReloadKey);
    std::fprintf(stderr, "Reloading the game (F5)\n");
    std::fflush(stderr);
}

} // namespace talvex::shell
