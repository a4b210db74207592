// Natives for including scripts and ending the game.
#include "script/NativeFamilies.h"
#include "script/NativeSupport.h"
#include "shell/EngineServices.h"
#include "shell/GameFiles.h"

namespace {

// Evaluates scripts/<name> once per host; the name is compared without
// regard to case with the names linked before.
bool Link(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "Link"))
        return false;
    std::string name = ArgString(cx, args[0]);
    ScriptHost& host = HostOf(cx);
    for (const std::string& linked : host.linkedFiles)
        if (CompareNoCase(linked, name) == 0) {
            args.rval().setBoolean(true);
            return true;
        }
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

const JSFunctionSpec SystemNatives[] = {
    JS_FN("Link", Link, 1, 0),
    JS_FN("Exit", Exit, 0, 0),
    JS_FN("ExitMessage", ExitMessage, 1, 0),
    JS_FS_END,
};

} // namespace

bool DefineSystemNatives(JSContext* cx, JS::HandleObject global) {
    return JS_DefineFunctions(cx, global, SystemNatives);
}
