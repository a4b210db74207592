// Natives for the screen, images, text and windows: thin conversions over
// the driver, the game's current font and window style, and the fades.
#include "graphics/Fades.h"
#include "graphics/Font.h"
#include "graphics/FrameLimit.h"
#include "graphics/VideoDriver.h"
#include "graphics/WindowStyle.h"
#include "platform/Clock.h"
#include "script/ImageObjects.h"
#include "script/NativeFamilies.h"
#include "script/NativeSupport.h"
#include "shell/EngineServices.h"

namespace {

FrameTiming TimingOf(const ScriptHost& host) {
    return FrameTiming{host.frameRate, host.drawEnabled, host.skippedFrames, host.nextFrameTime};
}

void StoreTiming(ScriptHost& host, const FrameTiming& timing) {
    host.frameRate = timing.frameRate;
    host.drawEnabled = timing.drawEnabled;
    host.skippedFrames = timing.skippedFrames;
    host.nextFrameTime = timing.nextFrameTime;
}

bool FlipScreenNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    RequireArgs(cx, args, 0, "FlipScreen");
    ScriptHost& host = HostOf(cx);
    FrameTiming timing = TimingOf(host);
    FlipFrame(timing, FrameClock{GetMilliseconds, [] { WaitSlice(1); }, PresentFrame});
    StoreTiming(host, timing);
    return Finish(cx);
}

bool SetClippingRectangleNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 4, "SetClippingRectangle"))
        return false;
    video::SetClippingRectangle(ArgInt(cx, args[0]), ArgInt(cx, args[1]), ArgInt(cx, args[2]),
                                ArgInt(cx, args[3]));
    return Finish(cx);
}

bool ApplyColorMaskNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "ApplyColorMask"))
        return false;
    RGBA color = GetColorArgument(cx, args[0]);
    if (HostOf(cx).drawEnabled)
        video::ApplyColorMask(color);
    return Finish(cx);
}

bool SetFrameRateNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "SetFrameRate"))
        return false;
    int rate = ArgInt(cx, args[0]);
    ScriptHost& host = HostOf(cx);
    FrameTiming timing = TimingOf(host);
    StartFrameRate(timing, rate, GetMilliseconds());
    StoreTiming(host, timing);
    return Finish(cx);
}

bool GetFrameRateNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    RequireArgs(cx, args, 0, "GetFrameRate");
    args.rval().setInt32(HostOf(cx).frameRate);
    return Finish(cx);
}

bool GetScreenWidthNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    RequireArgs(cx, args, 0, "GetScreenWidth");
    args.rval().setInt32(ScreenWidth());
    return Finish(cx);
}

bool GetScreenHeightNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    RequireArgs(cx, args, 0, "GetScreenHeight");
    args.rval().setInt32(ScreenHeight());
    return Finish(cx);
}

// Clears even while frames are skipped.
bool ClearScreenNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    RequireArgs(cx, args, 0, "ClearScreen");
    ScreenClear();
    return Finish(cx);
}

// Sets the result to the new image object; false when it cannot be made.
bool ReturnImage(JSContext* cx, JS::CallArgs& args, Image image, ImageObjectKind kind) {
    JSObject* object = NewImageObject(cx, ImageHandle(image), kind);
    if (!object)
        return false;
    args.rval().setObject(*object);
    return Finish(cx);
}

// A file that does not load has already become the game's exit message;
// the script still gets an object (holding no image) and goes on.
bool LoadImageNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "LoadImage"))
        return false;
    std::string name = ArgString(cx, args[0]);
    return ReturnImage(cx, args, Services().LoadImage(name), ImageObjectKind::Loaded);
}

bool GrabImageNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 4, "GrabImage"))
        return false;
    int x = ArgInt(cx, args[0]);
    int y = ArgInt(cx, args[1]);
    int width = ArgInt(cx, args[2]);
    int height = ArgInt(cx, args[3]);
    if (HostOf(cx).frameRate != 0) {
        Services().ExitWithMessage(
            "GrabImage() should never be called if SetFrameRate() is non-zero");
        return false;
    }
    return ReturnImage(cx, args, video::GrabImage(x, y, width, height), ImageObjectKind::Grabbed);
}

bool SetFontNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "SetFont"))
        return false;
    Services().SetFont(ArgString(cx, args[0]));
    return Finish(cx);
}

bool GetFontHeightNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    RequireArgs(cx, args, 0, "GetFontHeight");
    args.rval().setInt32(Services().GetFont().Height());
    return Finish(cx);
}

bool SetTextColorNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "SetTextColor"))
        return false;
    Services().GetFont().SetColor(GetColorArgument(cx, args[0]));
    return Finish(cx);
}

bool DrawTextNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 3, "DrawText"))
        return false;
    int x = ArgInt(cx, args[0]);
    int y = ArgInt(cx, args[1]);
    std::string text = ArgString(cx, args[2]);
    if (HostOf(cx).drawEnabled)
        Services().GetFont().DrawText(x, y, text);
    return Finish(cx);
}

bool DrawTextBoxNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 6, "DrawTextBox"))
        return false;
    int x = ArgInt(cx, args[0]);
    int y = ArgInt(cx, args[1]);
    int width = ArgInt(cx, args[2]);
    int height = ArgInt(cx, args[3]);
    int offset = ArgInt(cx, args[4]);
    std::string text = ArgString(cx, args[5]);
    if (HostOf(cx).drawEnabled)
        Services().GetFont().DrawTextBox(x, y, width, height, offset, text);
    return Finish(cx);
}

bool SetWindowStyleNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "SetWindowStyle"))
        return false;
    Services().SetWindowStyle(ArgString(cx, args[0]));
    return Finish(cx);
}

bool DrawWindowNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 4, "DrawWindow"))
        return false;
    int x = ArgInt(cx, args[0]);
    int y = ArgInt(cx, args[1]);
    int width = ArgInt(cx, args[2]);
    int height = ArgInt(cx, args[3]);
    if (HostOf(cx).drawEnabled)
        Services().GetWindowStyle().Draw(x, y, width, height);
    return Finish(cx);
}

bool StringWidthNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "StringWidth"))
        return false;
    args.rval().setInt32(Services().GetFont().StringWidth(ArgString(cx, args[0])));
    return Finish(cx);
}

bool FadeInNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "FadeIn"))
        return false;
    ScreenFadeIn(ArgInt(cx, args[0]));
    return Finish(cx);
}

bool FadeOutNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "FadeOut"))
        return false;
    ScreenFadeOut(ArgInt(cx, args[0]));
    return Finish(cx);
}

bool FadeToColorNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 2, "FadeToColor"))
        return false;
    int milliseconds = ArgInt(cx, args[0]);
    ScreenFadeToColor(milliseconds, GetColorArgument(cx, args[1]));
    return Finish(cx);
}

bool FadeFromColorNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 2, "FadeFromColor"))
        return false;
    int milliseconds = ArgInt(cx, args[0]);
    ScreenFadeFromColor(milliseconds, GetColorArgument(cx, args[1]));
    return Finish(cx);
}

const JSFunctionSpec ScreenNatives[] = {
    JS_FN("FlipScreen", FlipScreenNative, 0, 0),
    JS_FN("SetClippingRectangle", SetClippingRectangleNative, 4, 0),
    JS_FN("ApplyColorMask", ApplyColorMaskNative, 1, 0),
    JS_FN("SetFrameRate", SetFrameRateNative, 1, 0),
    JS_FN("GetFrameRate", GetFrameRateNative, 0, 0),
    JS_FN("GetScreenWidth", GetScreenWidthNative, 0, 0),
    JS_FN("GetScreenHeight", GetScreenHeightNative, 0, 0),
    JS_FN("ClearScreen", ClearScreenNative, 0, 0),
    JS_FN("LoadImage", LoadImageNative, 1, 0),
    JS_FN("GrabImage", GrabImageNative, 4, 0),
    JS_FN("SetFont", SetFontNative, 1, 0),
    JS_FN("GetFontHeight", GetFontHeightNative, 0, 0),
    JS_FN("SetTextColor", SetTextColorNative, 1, 0),
    JS_FN("DrawText", DrawTextNative, 3, 0),
    JS_FN("DrawTextBox", DrawTextBoxNative, 6, 0),
    JS_FN("SetWindowStyle", SetWindowStyleNative, 1, 0),
    JS_FN("DrawWindow", DrawWindowNative, 4, 0),
    JS_FN("StringWidth", StringWidthNative, 1, 0),
    JS_FN("FadeIn", FadeInNative, 1, 0),
    JS_FN("FadeOut", FadeOutNative, 1, 0),
    JS_FN("FadeToColor", FadeToColorNative, 2, 0),
    JS_FN("FadeFromColor", FadeFromColorNative, 2, 0),
    JS_FS_END,
};

} // namespace

bool DefineScreenNatives(JSContext* cx, JS::HandleObject global) {
    return JS_DefineFunctions(cx, global, ScreenNatives);
}
