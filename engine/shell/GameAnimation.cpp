// The Game's animation operation: plays anim/<name> until a key is pressed.
#include "graphics/FlicPlayer.h"
#include "shell/Game.h"

namespace talvex::shell {

bool Game::PlayAnimation(const std::string& name) {
    if (graphics::PlayFlic(files_.OpenScriptFile("anim/" + name)))
        return true;
    ExitWithMessage("Could not load animation '" + name + "'");
    return false;
}

} // namespace talvex::shell
