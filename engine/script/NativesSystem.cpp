// Natives for including scripts, ending the game, the clock and waits,
// sounds and music, and the keyboard and mouse.
#include "audio/Audio.h"
#include "input/Input.h"
#include "platform/Clock.h"
#include "platform/MessagePump.h"
#include "script/NativeFamilies.h"
#include "script/NativeSupport.h"
#include "shell/EngineServices.h"
#include "shell/GameFiles.h"

namespace {

// Evaluates scripts/<name> once per host; the name is compared without
// regard to case with the names linked before and with the main script.
bool Link(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "Link"))
        return false;
    std::string name = ArgString(cx, args[0]);
    ScriptHost& host = HostOf(cx);
    // The main script's entry carries its folder; naming it links nothing
    // again either.
    for (const std::string& linked : host.linkedFiles)
        if (CompareNoCase(linked, name) == 0 || CompareNoCase(linked, "scripts/" + name) == 0)
            return true; // the result stays undefined
    // Remembered first, so a file that fails is not tried again.
    host.linkedFiles.push_back(name);

    std::string path = "scripts/" + name;
    FilePtr file = Files().OpenScriptFile(path);
    if (!file)
        return false;
    uint32_t size = Files().ScriptFileSize(path);
    std::string source;
    char buffer[65536];
    while (source.size() < size) {
        size_t got = std::fread(buffer, 1, std::min<size_t>(sizeof buffer, size - source.size()),
                                file.get());
        if (got == 0)
            break;
        source.append(buffer, got);
    }
    file.reset();
    return EvaluateScriptText(cx, name, source, args.rval());
}

bool Exit(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    RequireArgs(cx, args, 0, "Exit");
    Services().ExitGame();
    return false;
}

bool ExitMessage(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "ExitMessage"))
        return false;
    Services().ExitWithMessage(ArgString(cx, args[0]));
    return false;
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

bool ChangeMusic(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "ChangeMusic"))
        return false;
    GameFile music = OpenForAudio("music/", ArgString(cx, args[0]));
    AudioPlayMusic(music.path, std::move(music.file), music.size);
    return Finish(cx);
}

bool PlaySound(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "PlaySound"))
        return false;
    GameFile sound = OpenForAudio("sounds/", ArgString(cx, args[0]));
    AudioPlaySound(sound.path, std::move(sound.file), sound.size);
    return Finish(cx);
}

bool PlaySoundAbsolute(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 2, "PlaySoundAbsolute"))
        return false;
    GameFile sound = OpenForAudio("sounds/", ArgString(cx, args[0]));
    const int volume = ArgInt(cx, args[1]);
    AudioPlaySoundAbsolute(sound.path, volume, std::move(sound.file), sound.size);
    return Finish(cx);
}

bool GetSoundVolume(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    RequireArgs(cx, args, 0, "GetSoundVolume");
    args.rval().setInt32(AudioGetSoundVolume());
    return Finish(cx);
}

bool SetSoundVolume(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "SetSoundVolume"))
        return false;
    AudioSetSoundVolume(ArgInt(cx, args[0]));
    return Finish(cx);
}

bool GetMusicVolume(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    RequireArgs(cx, args, 0, "GetMusicVolume");
    args.rval().setInt32(AudioGetMusicVolume());
    return Finish(cx);
}

bool SetMusicVolume(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "SetMusicVolume"))
        return false;
    AudioSetMusicVolume(ArgInt(cx, args[0]));
    return Finish(cx);
}

// Script integers keep 31 bits: the clock's low 31 bits, read as signed.
int32_t ScriptInteger(uint32_t value) {
    return static_cast<int32_t>(value << 1) >> 1;
}

bool GetTime(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    RequireArgs(cx, args, 0, "GetTime");
    args.rval().setInt32(ScriptInteger(GetMilliseconds()));
    return Finish(cx);
}

// Waits in slices of at most a millisecond, pumping messages between clock
// reads. A negative wait returns at once.
bool Delay(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "Delay"))
        return false;
    const int milliseconds = ArgInt(cx, args[0]);
    const uint32_t start = GetMilliseconds();
    while (milliseconds > 0 && GetMilliseconds() - start < static_cast<uint32_t>(milliseconds)) {
        DispatchPendingMessages();
        WaitSlice();
    }
    return Finish(cx);
}

bool AnyKeyPressed(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    RequireArgs(cx, args, 0, "AnyKeyPressed");
    RefreshInput();
    args.rval().setBoolean(IsAnyKeyPressed());
    return Finish(cx);
}

bool KeyPressed(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "KeyPressed"))
        return false;
    const int code = ArgInt(cx, args[0]);
    RefreshInput();
    args.rval().setBoolean(IsKeyPressed(code));
    return Finish(cx);
}

bool GetMouseX(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    RequireArgs(cx, args, 0, "GetMouseX");
    RefreshInput();
    args.rval().setInt32(MouseX());
    return Finish(cx);
}

bool GetMouseY(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    RequireArgs(cx, args, 0, "GetMouseY");
    RefreshInput();
    args.rval().setInt32(MouseY());
    return Finish(cx);
}

bool MouseButtonPressed(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "MouseButtonPressed"))
        return false;
    const int button = ArgInt(cx, args[0]);
    RefreshInput();
    args.rval().setBoolean(IsMouseButtonPressed(button));
    return Finish(cx);
}

bool ClearKeyQueue(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    RequireArgs(cx, args, 0, "ClearKeyQueue");
    ClearQueuedKeys();
    return Finish(cx);
}

// 1 or 0 as a number, not a boolean.
bool KeysLeft(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    RequireArgs(cx, args, 0, "KeysLeft");
    args.rval().setInt32(AreKeysLeft() ? 1 : 0);
    return Finish(cx);
}

// Waits for a key when none is queued.
bool GetKey(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    RequireArgs(cx, args, 0, "GetKey");
    args.rval().setInt32(GetQueuedKey());
    return Finish(cx);
}

const JSFunctionSpec SystemNatives[] = {
    JS_FN("Link", Link, 1, 0),
    JS_FN("Exit", Exit, 0, 0),
    JS_FN("ExitMessage", ExitMessage, 1, 0),
    JS_FN("ChangeMusic", ChangeMusic, 1, 0),
    JS_FN("PlaySound", PlaySound, 1, 0),
    JS_FN("PlaySoundAbsolute", PlaySoundAbsolute, 2, 0),
    JS_FN("GetSoundVolume", GetSoundVolume, 0, 0),
    JS_FN("SetSoundVolume", SetSoundVolume, 1, 0),
    JS_FN("GetMusicVolume", GetMusicVolume, 0, 0),
    JS_FN("SetMusicVolume", SetMusicVolume, 1, 0),
    JS_FN("GetTime", GetTime, 0, 0),
    JS_FN("Delay", Delay, 1, 0),
    JS_FN("AnyKeyPressed", AnyKeyPressed, 0, 0),
    JS_FN("KeyPressed", KeyPressed, 1, 0),
    JS_FN("GetMouseX", GetMouseX, 0, 0),
    JS_FN("GetMouseY", GetMouseY, 0, 0),
    JS_FN("MouseButtonPressed", MouseButtonPressed, 1, 0),
    JS_FN("ClearKeyQueue", ClearKeyQueue, 0, 0),
    JS_FN("KeysLeft", KeysLeft, 0, 0),
    JS_FN("GetKey", GetKey, 0, 0),
    JS_FS_END,
};

} // namespace

bool DefineSystemNatives(JSContext* cx, JS::HandleObject global) {
    return JS_DefineFunctions(cx, global, SystemNatives);
}
