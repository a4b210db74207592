// Natives for including scripts, ending the game, the clock and waits,
// sounds and music, and the keyboard and mouse.
#include "audio/Audio.h"
#include "common/CompareNoCase.h"
#include "input/Input.h"
#include "platform/Clock.h"
#include "platform/MessagePump.h"
#include "script/EngineServices.h"
#include "script/NativeBinding.h"
#include "script/NativeFamilies.h"
#include "script/ScriptText.h"

namespace talvex::script {

namespace {

// Evaluates scripts/<name> once per host; the name is compared without
// regard to case with the names linked before and with the main script.
void Link(NativeCall& call, const std::string& name) {
    ScriptHost& host = call.Host();
    // The main script's entry carries its folder; naming it links nothing
    // again either.
    for (const std::string& linked : host.LinkedFiles())
        if (CompareNoCase(linked, name) == 0 || CompareNoCase(linked, "scripts/" + name) == 0)
            return call.Return(true); // the result stays undefined
    // Remembered first, so a file that fails is not tried again.
    host.AddLinkedFile(name);

    std::string path = "scripts/" + name;
    FilePtr file = Files().OpenScriptFile(path);
    if (!file)
        return call.Fail();
    std::string source = ReadScriptFile(file.get(), Files().ScriptFileSize(path));
    file.reset();
    call.Return(EvaluateLinkedScript(call, name, source));
}

// Both end the calling script at once; called from a hook, a binding or a
// map script they end the game script too, at its next native call.
void Exit(NativeCall& call) {
    Services().ExitGame();
    Services().EndGameScript();
    call.Fail();
}

void ExitMessage(NativeCall& call, const std::string& text) {
    Services().ExitWithMessage(text);
    Services().EndGameScript();
    call.Fail();
}

// Opens <folder>/<name> through the game's files; a missing file is
// handed on as none with size 0, which the audio module reports as false.
struct GameFile {
    std::string path;
    FilePtr file;
    long size = 0;
};
GameFile OpenForAudio(const std::string& folder, const std::string& name) {
    GameFile opened;
    opened.path = folder + name;
    opened.file = Files().OpenScriptFile(opened.path);
    if (opened.file)
        opened.size = static_cast<long>(Files().ScriptFileSize(opened.path));
    return opened;
}

void ChangeMusic(NativeCall&, const std::string& name) {
    GameFile music = OpenForAudio("music/", name);
    audio::AudioPlayMusic(music.path, std::move(music.file), music.size);
}

void PlaySound(NativeCall&, const std::string& name) {
    GameFile sound = OpenForAudio("sounds/", name);
    audio::AudioPlaySound(sound.path, std::move(sound.file), sound.size);
}

void PlaySoundAbsolute(NativeCall&, const std::string& name, int volume) {
    GameFile sound = OpenForAudio("sounds/", name);
    audio::AudioPlaySoundAbsolute(sound.path, volume, std::move(sound.file), sound.size);
}

int GetSoundVolume(NativeCall&) {
    return audio::AudioGetSoundVolume();
}

void SetSoundVolume(NativeCall&, int volume) {
    audio::AudioSetSoundVolume(volume);
}

int GetMusicVolume(NativeCall&) {
    return audio::AudioGetMusicVolume();
}

void SetMusicVolume(NativeCall&, int volume) {
    audio::AudioSetMusicVolume(volume);
}

// Script integers keep 31 bits: the clock's low 31 bits, read as signed.
int32_t ScriptInteger(uint32_t value) {
    return static_cast<int32_t>(value << 1) >> 1;
}

int GetTime(NativeCall&) {
    return ScriptInteger(platform::GetMilliseconds());
}

// Waits in slices of at most a millisecond, pumping messages between clock
// reads. A negative wait returns at once.
void Delay(NativeCall&, int milliseconds) {
    const uint32_t start = platform::GetMilliseconds();
    while (milliseconds > 0 &&
           platform::GetMilliseconds() - start < static_cast<uint32_t>(milliseconds)) {
        platform::DispatchPendingMessages();
        platform::WaitSlice();
    }
}

bool AnyKeyPressed(NativeCall&) {
    input::RefreshInput();
    return input::IsAnyKeyPressed();
}

bool KeyPressed(NativeCall&, int code) {
    input::RefreshInput();
    return input::IsKeyPressed(code);
}

int GetMouseX(NativeCall&) {
    input::RefreshInput();
    return input::MouseX();
}

int GetMouseY(NativeCall&) {
    input::RefreshInput();
    return input::MouseY();
}

bool MouseButtonPressed(NativeCall&, int button) {
    input::RefreshInput();
    return input::IsMouseButtonPressed(button);
}

void ClearKeyQueue(NativeCall&) {
    input::ClearQueuedKeys();
}

// 1 or 0 as a number, not a boolean.
int KeysLeft(NativeCall&) {
    return input::AreKeysLeft() ? 1 : 0;
}

// Waits for a key when none is queued. The press counts as the script's:
// an Escape read here does not also end a running map engine.
int GetKey(NativeCall&) {
    return input::ReceiveQueuedKey();
}

const NativeSpec SystemNatives[] = {
    TALVEX_NATIVE("Link", Link, Frame::Any),
    TALVEX_NATIVE("Exit", Exit, Frame::Any),
    TALVEX_NATIVE("ExitMessage", ExitMessage, Frame::Any),
    TALVEX_NATIVE("ChangeMusic", ChangeMusic, Frame::Any),
    TALVEX_NATIVE("PlaySound", PlaySound, Frame::Any),
    TALVEX_NATIVE("PlaySoundAbsolute", PlaySoundAbsolute, Frame::Any),
    TALVEX_NATIVE("GetSoundVolume", GetSoundVolume, Frame::Any),
    TALVEX_NATIVE("SetSoundVolume", SetSoundVolume, Frame::Any),
    TALVEX_NATIVE("GetMusicVolume", GetMusicVolume, Frame::Any),
    TALVEX_NATIVE("SetMusicVolume", SetMusicVolume, Frame::Any),
    TALVEX_NATIVE("GetTime", GetTime, Frame::Any),
    TALVEX_NATIVE("Delay", Delay, Frame::Any),
    TALVEX_NATIVE("AnyKeyPressed", AnyKeyPressed, Frame::Any),
    TALVEX_NATIVE("KeyPressed", KeyPressed, Frame::Any),
    TALVEX_NATIVE("GetMouseX", GetMouseX, Frame::Any),
    TALVEX_NATIVE("GetMouseY", GetMouseY, Frame::Any),
    TALVEX_NATIVE("MouseButtonPressed", MouseButtonPressed, Frame::Any),
    TALVEX_NATIVE("ClearKeyQueue", ClearKeyQueue, Frame::Any),
    TALVEX_NATIVE("KeysLeft", KeysLeft, Frame::Any),
    TALVEX_NATIVE("GetKey", GetKey, Frame::Any),
    TALVEX_NATIVES_END,
};

} // namespace

bool DefineSystemNatives(NativeScope& scope) {
    return DefineNatives(scope, SystemNatives);
}

} // namespace talvex::script
