// The Game's map-engine operations, forwarded to its map engine.
#include "map/MapEngineState.h"
#include "shell/Game.h"
#include "shell/GameMapHost.h"

namespace talvex::shell {

// Builds a fresh map engine and host, dropping the old pair. The font must exist by now, as it is
// dereferenced here. The links capture this Game, so they hold only while it stays alive at the
// same address.
void Game::ResetMapEngineState() {
    // The old engine works through the old host, so it must go before the assignment to mapHost_
    // below destroys that host.
    mapEngine_.reset();
    // The map engine sets the flag only on Escape, which ends MapEngine but
    // not the game: a ChangeMap after it still loads its map.
    GameMapLinks links;
    links.exitWithMessage = [this](const std::string& text) { ExitWithMessage(text); };
    links.isExitRequested = [this] { return IsExitRequested(); };
    links.setExitRequested = [this](bool requested) {
        // Computed before exitRequested_ changes, because it needs the old value. With no request
        // standing, true marks the exit as Escape's; if the game had already asked to exit, the
        // mark is false and the game still counts as ending. Passing false clears both flags.
        exitByEscape_ = requested && !exitRequested_;
        exitRequested_ = requested;
    };
    // After Escape alone, isExitRequested is true but this is false, which is how the map engine
    // tells leaving its loop from the end of the game.
    links.gameEnding = [this] { return exitRequested_ && !exitByEscape_; };
    // Reads host_ at the time of the call, so a script host made or replaced later is found, and
    // null is returned while there is none.
    links.gameScript = [this] { return host_.get(); };
    mapHost_ = std::make_unique<GameMapHost>(files_, *font_, std::move(links), developmentMode_);
    // Made last, since the engine is given a reference to the host.
    mapEngine_ = std::make_unique<map::MapEngineState>(*mapHost_);
}

// This and the other forwards that use mapEngine_ directly need ResetMapEngineState to have run,
// and must not be called after DestroyMapEngineState.
void Game::ClearColorMasks() {
    mapEngine_->View().ClearColorMasks();
}

void Game::EmptyParty() {
    mapEngine_->Sprites().ClearParty();
}

// The map engine goes first: it gives its spritesets back before the host
// and its map script go.
void Game::DestroyMapEngineState() {
    mapEngine_.reset();
    mapHost_.reset();
}

// Tests for the engine, so it may be called before one is made or after it is destroyed. The cache
// belongs to the engine: the pointer must not be kept across ResetMapEngineState or
// DestroyMapEngineState.
map::SpritesetCache* Game::Spritesets() {
    return mapEngine_ ? &mapEngine_->Sprites().Cache() : nullptr;
}

void Game::AddFrameHook(int interval, const std::string& name) {
    mapEngine_->AddFrameHook(interval, name);
}
void Game::RemoveFrameHook(const std::string& name) {
    mapEngine_->RemoveFrameHook(name);
}
// Escape ends this call with the exit flag set through the setExitRequested link, which also marks
// it as Escape's, so the game itself can go on.
void Game::MapEngine() {
    mapEngine_->MapEngine();
}
void Game::UpdateMap() {
    mapEngine_->UpdateMap();
}
void Game::RenderMap() {
    mapEngine_->RenderMap();
}
void Game::ChangeMap(const std::string& name) {
    mapEngine_->ChangeMap(name);
}
// The map stays in the engine's hands, so the pointer must not outlive the engine.
map::Map* Game::CurrentMap() {
    return mapEngine_->CurrentMap();
}
void Game::BindKey(int key, const std::string& name) {
    mapEngine_->BindKey(key, name);
}
void Game::UnbindKey(int key) {
    mapEngine_->UnbindKey(key);
}
void Game::SetColorMask(RGBA color, int milliseconds) {
    mapEngine_->View().SetColorMask(color, milliseconds);
}
void Game::SetDoodadFrame(int frame) {
    mapEngine_->Sprites().SetDoodadFrame(frame);
}
void Game::SetDoodadObstructive(bool obstructive) {
    mapEngine_->Sprites().SetDoodadObstructive(obstructive);
}
// Does the same as EmptyParty: both reach ClearParty on the engine's sprites.
void Game::ClearParty() {
    mapEngine_->Sprites().ClearParty();
}
void Game::AddPartyCharacter(const std::string& spriteset) {
    mapEngine_->Sprites().AddPartyCharacter(spriteset);
}
void Game::SetPersonMode(const std::string& name, int mode) {
    mapEngine_->Sprites().SetPersonMode(name, mode);
}
void Game::QueueCommand(const std::string& name, int command, bool immediate) {
    mapEngine_->Sprites().QueueCommand(name, command, immediate);
}
void Game::ClearCommandQueue(const std::string& name) {
    mapEngine_->Sprites().ClearCommandQueue(name);
}

int Game::GetPartyX() {
    return mapEngine_->Sprites().PartyX();
}
int Game::GetPartyY() {
    return mapEngine_->Sprites().PartyY();
}
int Game::GetPartyLayer() {
    return mapEngine_->Sprites().PartyLayer();
}
// Goes through the engine itself, whereas the party getters above read straight from its sprites.
void Game::SetPartyPosition(int x, int y, int layer) {
    mapEngine_->SetPartyPosition(x, y, layer);
}
int Game::GetPersonCount() {
    return mapEngine_->Sprites().PersonCount();
}
// The result is handed over through person, and the return value is the one from the sprites, so
// callers should test it before using person.
bool Game::GetPerson(int index, map::PersonView& person) {
    return mapEngine_->Sprites().GetPerson(index, person);
}
void Game::SetMapCentering(bool on) {
    mapEngine_->View().SetCentering(on);
}
void Game::SetCameraPosition(int x, int y) {
    mapEngine_->View().SetCameraPosition(x, y);
}
void Game::FollowParty(bool on) {
    mapEngine_->View().FollowParty(on);
}

// Shares the engine's ChangeMap with the one-argument form above and adds the entrance.
void Game::ChangeMapAtEntrance(const std::string& name, const std::string& entrance) {
    mapEngine_->ChangeMap(name, entrance);
}
int Game::GetPartyDirection() {
    return mapEngine_->Sprites().PartyDirection();
}
void Game::SetPartyDirection(int direction) {
    mapEngine_->Sprites().SetPartyDirection(direction);
}
std::string Game::GetCurrentMap() {
    return mapEngine_->CurrentMapName();
}

bool Game::IsCommandQueueEmpty(const std::string& name) {
    return mapEngine_->Sprites().IsCommandQueueEmpty(name);
}
void Game::SetPersonPosition(const std::string& name, int x, int y, int layer) {
    mapEngine_->Sprites().SetPersonPosition(name, x, y, layer);
}
void Game::SetPersonDirection(const std::string& name, int direction) {
    mapEngine_->Sprites().SetPersonDirection(name, direction);
}
int Game::GetPersonIndex(const std::string& name) {
    return mapEngine_->Sprites().PersonIndex(name);
}
// Creation goes through the engine, while DestroyPerson and the other calls on a named person go
// directly to its sprites.
bool Game::CreatePerson(const std::string& name, const std::string& spriteset, int x, int y,
                        int layer) {
    return mapEngine_->CreatePerson(name, spriteset, x, y, layer);
}
bool Game::DestroyPerson(const std::string& name) {
    return mapEngine_->Sprites().DestroyPerson(name);
}
void Game::SetPersonVisible(const std::string& name, bool visible) {
    mapEngine_->Sprites().SetPersonVisible(name, visible);
}
// Only asks about the position given; the sprites' answer is passed back unchanged.
bool Game::IsPersonObstructed(const std::string& name, int x, int y, bool persons) {
    return mapEngine_->Sprites().IsPersonObstructed(name, x, y, persons);
}

} // namespace talvex::shell
