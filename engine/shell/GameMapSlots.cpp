// The Game's map-engine operations and state. Until the map engine is
// built, a script that asks for it ends the game with a message; leaving
// the (absent) map and clearing the (empty) party do nothing.
#include "shell/Game.h"

namespace {
std::string NotYetBuilt(const char* operation) {
    return std::string("Error: ") + operation + " is not yet built";
}
} // namespace

void Game::ResetMapEngineState() {}
void Game::ClearColorMasks() {}
void Game::EmptyParty() {}
void Game::DestroyMapEngineState() {}

void Game::AddFrameHook(int, const std::string&) {
    ExitWithMessage(NotYetBuilt("AddFrameHook"));
}
void Game::RemoveFrameHook(const std::string&) {
    ExitWithMessage(NotYetBuilt("RemoveFrameHook"));
}
void Game::MapEngine() {
    ExitWithMessage(NotYetBuilt("MapEngine"));
}
void Game::UpdateMap() {
    ExitWithMessage(NotYetBuilt("UpdateMap"));
}
void Game::RenderMap() {
    ExitWithMessage(NotYetBuilt("RenderMap"));
}
void Game::ChangeMap(const std::string& name) {
    if (!name.empty())
        ExitWithMessage(NotYetBuilt("ChangeMap"));
}
Map* Game::CurrentMap() {
    return nullptr;
}
void Game::BindKey(int, const std::string&) {
    ExitWithMessage(NotYetBuilt("BindKey"));
}
void Game::UnbindKey(int) {
    ExitWithMessage(NotYetBuilt("UnbindKey"));
}
void Game::SetColorMask(RGBA, int) {
    ExitWithMessage(NotYetBuilt("SetColorMask"));
}
void Game::SetDoodadFrame(int) {
    ExitWithMessage(NotYetBuilt("SetDoodadFrame"));
}
void Game::SetDoodadObstructive(bool) {
    ExitWithMessage(NotYetBuilt("SetDoodadObstructive"));
}
void Game::ClearParty() {}
void Game::AddPartyCharacter(const std::string&) {
    ExitWithMessage(NotYetBuilt("AddPartyCharacter"));
}
void Game::SetPersonMode(const std::string&, int) {
    ExitWithMessage(NotYetBuilt("SetPersonMode"));
}
void Game::QueueCommand(const std::string&, int, bool) {
    ExitWithMessage(NotYetBuilt("QueueCommand"));
}
void Game::ClearCommandQueue(const std::string&) {
    ExitWithMessage(NotYetBuilt("ClearCommandQueue"));
}
