#pragma once
// Keyboard, mouse and one joystick. The window procedure feeds events in;
// queries read a snapshot taken by RefreshInput. Keys are Windows
// virtual-key numbers inside, engine key codes (KEY_*) to scripts.
struct EngineConfig;
class PlatformWindow;

bool InitInput(PlatformWindow* window, const EngineConfig& config);
bool CloseInput();

void OnKeyDown(int virtualKey);
void OnKeyUp(int virtualKey);
void OnMouseMove(int x, int y);
void OnMouseButtonDown(int button);
void OnMouseButtonUp(int button);

bool RefreshInput();
bool IsKeyPressed(int code);
bool IsAnyKeyPressed();
void WaitForNoKeyPressed();
bool AreKeysLeft();
int GetQueuedKey();
void ClearQueuedKeys();
int MouseX();
int MouseY();
bool IsMouseButtonPressed(int button);
