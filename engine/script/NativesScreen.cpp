// Natives for the screen, images, text and windows: thin conversions over
// the driver, the game's current font and window style, and the fades.
#include "graphics/Fades.h"
#include "graphics/Font.h"
#include "graphics/FrameLimit.h"
#include "graphics/VideoDriver.h"
#include "graphics/WindowStyle.h"
#include "platform/Clock.h"
#include "script/EngineServices.h"
#include "script/ImageObject.h"
#include "script/NativeBinding.h"
#include "script/NativeFamilies.h"

#include <optional>

namespace talvex::script {

namespace {

// Gives scripts the screen: flipping and frame rate, images, text, windows and fades. The frame
// timing lives in the calling ScriptHost, while the font and window style belong to the game and
// are looked up through Services() on each call, so SetFont or SetWindowStyle affects whatever is
// drawn or measured next. Text box options pass through TextBoxOptionsOf for both drawing and
// wrapping, which keeps the two in step. ScreenNatives also marks which natives are skipped on
// dropped frames, and DefineScreenNatives registers it together with the shape natives.
void FlipScreen(NativeCall& call) {
    ScriptHost& host = call.Host();
    graphics::FrameTiming timing = host.Timing();
    // FlipFrame gets its clock, its short wait and the presenting step as functions, and works on
    // the local copy of the timing.
    graphics::FlipFrame(timing, graphics::FrameClock{platform::GetMilliseconds,
                                                     [] { platform::WaitSlice(1); },
                                                     graphics::PresentFrame});
    // Without this store the host would keep the timing from before the flip, and the next flip
    // would start from stale values.
    host.SetTiming(timing);
}

void SetClippingRectangle(NativeCall&, int x, int y, int width, int height) {
    video::SetClippingRectangle(x, y, width, height);
}

void ApplyColorMask(NativeCall&, RGBA color) {
    video::ApplyColorMask(color);
}

// The rate belongs to the calling host, not to the whole game. The current time goes in with it so
// that pacing counts from this call, and the changed copy must be stored back to take effect.
void SetFrameRate(NativeCall& call, int rate) {
    ScriptHost& host = call.Host();
    graphics::FrameTiming timing = host.Timing();
    graphics::StartFrameRate(timing, rate, platform::GetMilliseconds());
    host.SetTiming(timing);
}

int GetFrameRate(NativeCall& call) {
    return call.Host().FrameRate();
}

int GetScreenWidth(NativeCall&) {
    return graphics::ScreenWidth();
}

int GetScreenHeight(NativeCall&) {
    return graphics::ScreenHeight();
}

// Clears even while frames are skipped.
void ClearScreen(NativeCall&) {
    graphics::ScreenClear();
}

// A file that does not load has already become the game's exit message;
// the script still gets an object (holding no image) and goes on.
ScriptObject LoadImage(NativeCall& call, const std::string& name) {
    return NewImageObject(call, graphics::ImageHandle(Services().LoadImage(name)),
                          ImageObjectKind::Loaded);
}

// Works only while the calling host's frame rate is 0. Otherwise the game gets an exit message and
// the call fails, unlike LoadImage, where the script goes on after an error.
ScriptObject GrabImage(NativeCall& call, int x, int y, int width, int height) {
    if (call.Host().FrameRate() != 0) {
        Services().ExitWithMessage(
            "GrabImage() should never be called if SetFrameRate() is non-zero");
        // Fail is what reports the error to the script; the empty object after it only satisfies
        // the return type.
        call.Fail();
        return {};
    }
    return NewImageObject(call, graphics::ImageHandle(video::GrabImage(x, y, width, height)),
                          ImageObjectKind::Grabbed);
}

void SetFont(NativeCall&, const std::string& name) {
    Services().SetFont(name);
}

int GetFontHeight(NativeCall&) {
    return Services().GetFont().Height();
}

// The colour is set on the current font object, so it stays in force for later DrawText and
// DrawTextBox calls that use that font.
void SetTextColor(NativeCall&, RGBA color) {
    Services().GetFont().SetColor(color);
}

void DrawText(NativeCall&, int x, int y, const std::u32string& text) {
    Services().GetFont().DrawText(x, y, text);
}

// A text box's options object: `align` ("left", "center" or "centre",
// "right"), `lineHeight` (the line step) and `breakWords`. No options for
// anything that is not an object; a property that cannot be read keeps
// its default.
std::optional<graphics::TextBoxOptions> TextBoxOptionsOf(NativeCall& call,
                                                         const std::optional<ScriptValue>& value) {
    // Covers both an omitted argument and one of the wrong type; neither stops the script.
    if (!value || !IsObject(*value))
        return std::nullopt;
    graphics::TextBoxOptions options;
    // The match is exact and respects case, so "left", "Center" or an unknown word all leave the
    // default alignment.
    if (std::optional<std::string> align = StringProperty(call, *value, "align")) {
        if (*align == "center" || *align == "centre")
            options.align = graphics::TextBoxOptions::Align::Center;
        else if (*align == "right")
            options.align = graphics::TextBoxOptions::Align::Right;
    }
    // Only presence is tested, so a lineHeight of 0 is stored as 0 instead of falling back to the
    // default.
    if (std::optional<int> lineHeight = IntProperty(call, *value, "lineHeight"))
        options.lineStep = *lineHeight;
    // Here too the condition asks whether the property was read: breakWords set to false enters
    // the branch and stores false.
    if (std::optional<bool> breakWords = BoolProperty(call, *value, "breakWords"))
        options.breakWords = *breakWords;
    return options;
}

void DrawTextBox(NativeCall& call, int x, int y, int width, int height, int offset,
                 const std::u32string& text, std::optional<ScriptValue> optionsValue) {
    std::optional<graphics::TextBoxOptions> options = TextBoxOptionsOf(call, optionsValue);
    // The pointer leads into the local optional, so it is valid only during this call; a null
    // pointer tells the font that no options were given.
    Services().GetFont().DrawTextBox(x, y, width, height, offset, text,
                                     options ? &*options : nullptr);
}

// The lines DrawTextBox draws, as an array of texts.
ScriptObject WordWrapString(NativeCall& call, const std::u32string& text, int width,
                            std::optional<ScriptValue> optionsValue) {
    std::optional<graphics::TextBoxOptions> options = TextBoxOptionsOf(call, optionsValue);
    // Same font and same option reading as DrawTextBox, so the lines match a box only if width,
    // options and current font are the same in both calls.
    std::vector<std::u32string> lines =
        Services().GetFont().TextBoxLines(width, text, options ? &*options : nullptr);
    return NewTextArray(call, lines);
}

void SetWindowStyle(NativeCall&, const std::string& name) {
    Services().SetWindowStyle(name);
}

void DrawWindow(NativeCall&, int x, int y, int width, int height) {
    Services().GetWindowStyle().Draw(x, y, width, height);
}

// Measures with the font current at the time of the call, so a script should choose its font
// before laying out text.
int StringWidth(NativeCall&, const std::u32string& text) {
    return Services().GetFont().StringWidth(text);
}

void FadeIn(NativeCall&, int milliseconds) {
    graphics::ScreenFadeIn(milliseconds);
}

void FadeOut(NativeCall&, int milliseconds) {
    graphics::ScreenFadeOut(milliseconds);
}

void FadeToColor(NativeCall&, int milliseconds, RGBA color) {
    graphics::ScreenFadeToColor(milliseconds, color);
}

void FadeFromColor(NativeCall&, int milliseconds, RGBA color) {
    graphics::ScreenFadeFromColor(milliseconds, color);
}

// Only ApplyColorMask, DrawText, DrawTextBox and DrawWindow are Frame::Draws and so skipped on
// dropped frames. Natives that change state or return a value must stay Frame::Any: if
// SetTextColor were skipped, the next drawn frame would use the old colour.
const NativeSpec ScreenNatives[] = {
    TALVEX_NATIVE("FlipScreen", FlipScreen, Frame::Any),
    TALVEX_NATIVE("SetClippingRectangle", SetClippingRectangle, Frame::Any),
    TALVEX_NATIVE("ApplyColorMask", ApplyColorMask, Frame::Draws),
    TALVEX_NATIVE("SetFrameRate", SetFrameRate, Frame::Any),
    TALVEX_NATIVE("GetFrameRate", GetFrameRate, Frame::Any),
    TALVEX_NATIVE("GetScreenWidth", GetScreenWidth, Frame::Any),
    TALVEX_NATIVE("GetScreenHeight", GetScreenHeight, Frame::Any),
    TALVEX_NATIVE("ClearScreen", ClearScreen, Frame::Any),
    TALVEX_NATIVE("LoadImage", LoadImage, Frame::Any),
    TALVEX_NATIVE("GrabImage", GrabImage, Frame::Any),
    TALVEX_NATIVE("SetFont", SetFont, Frame::Any),
    TALVEX_NATIVE("GetFontHeight", GetFontHeight, Frame::Any),
    TALVEX_NATIVE("SetTextColor", SetTextColor, Frame::Any),
    TALVEX_NATIVE("DrawText", DrawText, Frame::Draws),
    TALVEX_NATIVE("DrawTextBox", DrawTextBox, Frame::Draws),
    TALVEX_NATIVE("SetWindowStyle", SetWindowStyle, Frame::Any),
    TALVEX_NATIVE("DrawWindow", DrawWindow, Frame::Draws),
    TALVEX_NATIVE("StringWidth", StringWidth, Frame::Any),
    TALVEX_NATIVE("WordWrapString", WordWrapString, Frame::Any),
    TALVEX_NATIVE("FadeIn", FadeIn, Frame::Any),
    TALVEX_NATIVE("FadeOut", FadeOut, Frame::Any),
    TALVEX_NATIVE("FadeToColor", FadeToColor, Frame::Any),
    TALVEX_NATIVE("FadeFromColor", FadeFromColor, Frame::Any),
    TALVEX_NATIVES_END,
};

} // namespace

bool DefineScreenNatives(NativeScope& scope) {
    // The shape natives are defined only after this table succeeds, and the result is true only if
    // both steps do.
    return DefineNatives(scope, ScreenNatives) && DefineShapeNatives(scope);
}

} // namespace talvex::script
