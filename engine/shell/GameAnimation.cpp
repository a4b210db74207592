// The Game's animation operation: plays anim/<name> until a key is pressed.
#include "graphics/FlicPlayer.h"
#include "shell/Game.h"

bool Game::PlayAnimation(const std::string& name) {
    if (talvex::graphics::PlayFlic(files_.OpenScriptFile("anim/" + name)))
        return true;
    ExitWithMessage("Could not load animation '" + name + "'");
    return false;
}
