// The Game's map-engine operations, forwarded to its map engine.
#include "map/GameMapHost.h"
#include "map/MapEngineState.h"
#include "shell/Game.h"

void Game::ResetMapEngineState() {
    mapEngine_.reset();
    // The map engine sets the flag only on Escape, which ends MapEngine but
    // not the game: a ChangeMap after it still loads its map.
    mapHost_ = std::make_unique<GameMapHost>(
        *this, [this] { return host_.get(); },
        [this](bool requested) {
            exitByEscape_ = requested && !exitRequested_;
            exitRequested_ = requested;
        },
        [this] { return exitRequested_ && !exitByEscape_; }, developmentMode_);
    mapEngine_ = std::make_unique<MapEngineState>(*mapHost_);
}

void Game::ClearColorMasks() {
    mapEngine_->ClearColorMasks();
}

void Game::EmptyParty() {
    mapEngine_->ClearParty();
}

// The map engine goes first: it gives its spritesets back before the host
// and its map script go.
void Game::DestroyMapEngineState() {
    mapEngine_.reset();
    mapHost_.reset();
}

SpritesetCache* Game::Spritesets() {
    return mapEngine_ ? &mapEngine_->Cache() : nullptr;
}

void Game::AddFrameHook(int interval, const std::string& name) {
    mapEngine_->AddFrameHook(interval, name);
}
void Game::RemoveFrameHook(const std::string& name) {
    mapEngine_->RemoveFrameHook(name);
}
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
Map* Game::CurrentMap() {
    return mapEngine_->CurrentMap();
}
void Game::BindKey(int key, const std::string& name) {
    mapEngine_->BindKey(key, name);
}
void Game::UnbindKey(int key) {
    mapEngine_->UnbindKey(key);
}
void Game::SetColorMask(RGBA color, int milliseconds) {
    mapEngine_->SetColorMask(color, milliseconds);
}
void Game::SetDoodadFrame(int frame) {
    mapEngine_->SetDoodadFrame(frame);
}
void Game::SetDoodadObstructive(bool obstructive) {
    mapEngine_->SetDoodadObstructive(obstructive);
}
void Game::ClearParty() {
    mapEngine_->ClearParty();
}
void Game::AddPartyCharacter(const std::string& spriteset) {
    mapEngine_->AddPartyCharacter(spriteset);
}
void Game::SetPersonMode(const std::string& name, int mode) {
    mapEngine_->SetPersonMode(name, mode);
}
void Game::QueueCommand(const std::string& name, int command, bool immediate) {
    mapEngine_->QueueCommand(name, command, immediate);
}
void Game::ClearCommandQueue(const std::string& name) {
    mapEngine_->ClearCommandQueue(name);
}

int Game::GetPartyX() {
    return mapEngine_->partyX;
}
int Game::GetPartyY() {
    return mapEngine_->partyY;
}
int Game::GetPartyLayer() {
    return mapEngine_->partyLayer;
}
void Game::SetPartyPosition(int x, int y, int layer) {
    mapEngine_->SetPartyPosition(x, y, layer);
}
int Game::GetPersonCount() {
    return mapEngine_->PersonCount();
}
bool Game::GetPerson(int index, PersonView& person) {
    return mapEngine_->GetPerson(index, person);
}
void Game::SetCameraPosition(int x, int y) {
    mapEngine_->SetCameraPosition(x, y);
}
void Game::FollowParty(bool on) {
    mapEngine_->FollowParty(on);
}
