// The Game's animation operation. Until FLIC playback is built, a script
// that asks for an animation ends the game with a message.
#include "shell/Game.h"

bool Game::PlayAnimation(const std::string&) {
    ExitWithMessage("Error: PlayAnimation is not yet built");
    return false;
}
