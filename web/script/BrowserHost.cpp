// The browser host (BrowserHost.h), the runtime of the running game, and
// the one dispatcher through which every native call reaches C++.
#include "web/script/BrowserHost.h"

#include "platform/Clock.h"
#include "script/EngineServices.h"
#include "script/NativeFamilies.h"
#include "script/NativeSupport.h"
#include "script/ScriptConstants.h"
#include "script/ScriptFiles.h"
#include "script/ScriptRandom.h"
#include "script/ScriptText.h"
#include "web/script/BrowserRuntime.h"

#include <emscripten.h>
#include <map>
#include <memory>
#include <vector>

namespace talvex::script {

namespace {

// --- The JavaScript side (host.js) -------------------------------------------

// clang-format off
EM_JS(void, tv_start, (int virtualClock), { TalvexScripts.start(virtualClock !== 0); });
EM_JS(void, tv_finish, (), { TalvexScripts.finish(); });
EM_JS(void, tv_new_host, (int host), { TalvexScripts.newHost(host); });
EM_JS(void, tv_drop_host, (int host), { TalvexScripts.dropHost(host); });
EM_JS(void, tv_enter, (int host), { TalvexScripts.enter(host); });
EM_JS(void, tv_evaluate_quietly, (const char* text), {
    TalvexScripts.evaluateQuietly(UTF8ToString(text));
});
// The text's byte address is halved to index HEAPU16, and length counts 16-bit units, not bytes.
// The text needs no terminator.
EM_JS(int, tv_run, (int host, const char* name, const char16_t* text, int length), {
    const units = HEAPU16.subarray(text >> 1, (text >> 1) + length);
    return TalvexScripts.run(host, UTF8ToString(name), new TextDecoder('utf-16le').decode(units));
});
EM_JS(int, tv_call, (int host, const char* name), {
    return TalvexScripts.call(host, UTF8ToString(name));
});
EM_JS(int, tv_has, (int host, const char* name), {
    return TalvexScripts.has(host, UTF8ToString(name)) ? 1 : 0;
});
EM_JS(int, tv_caller_place, (), { return TalvexScripts.callerPlace(); });
// Taking the text empties its slot, so it is put back for tv_copy_out to take once the caller has
// made room for it.
EM_JS(int, tv_out_length, (), { const t = TalvexScripts.takeOut(); TalvexScripts.setOut(t); return t.length; });
EM_JS(int, tv_error_text, (const char* field), {
    return TalvexScripts.errorText(UTF8ToString(field));
});
EM_JS(int, tv_error_number, (const char* field), {
    return TalvexScripts.errorNumber(UTF8ToString(field));
});
// Writes every unit of the waiting text and no terminator, so the buffer must have been sized from
// the length reported for that same text.
EM_JS(void, tv_copy_out, (char16_t* into), {
    const t = TalvexScripts.takeOut();
    for (let i = 0; i < t.length; ++i)
        HEAPU16[(into >> 1) + i] = t.charCodeAt(i);
});
// clang-format on

// --- The runtime ----------------------------------------------------------------

struct Runtime {
    bool ready = false;
    EngineServices* services = nullptr;
    // Neither starting nor finishing the runtime resets this; it changes only through
    // SetScriptsStopping.
    bool stoppingScripts = false;
    // Only counts up, even across FinishScripting, so a number kept from an earlier host does not
    // lead to a later one.
    int nextHost = 1;
    // The pointers are not owned. ReleaseEnvironment removes a host's entry and the destructor
    // calls it, so no entry outlives its host.
    std::map<int, BrowserHost*> hosts; // hosts that hold an environment
    // What natives of a host already destroyed see: a host that has stopped.
    std::unique_ptr<BrowserHost> detached;
    // Native tables' entries by number, as the runtime's functions call them.
    std::vector<const NativeSpec*> natives;
    // The reverse of natives: it lets NativeNumber give an entry it has met before the same number
    // again.
    std::map<const NativeSpec*, int> nativeNumbers;
    ScriptRandom random;
};

Runtime& TheRuntime() {
    static Runtime runtime;
    return runtime;
}

std::string Latin1Of(const std::u16string& text) {
    return Utf16ToLatin1(text.data(), text.size());
}

} // namespace

// Fetches the text the runtime holds ready, whose length the caller has just been told. For zero
// or less the result is empty and the JavaScript side is not asked.
std::u16string TakeRuntimeText(int length) {
    std::u16string text(static_cast<size_t>(length > 0 ? length : 0), u'\0');
    if (length > 0)
        tv_copy_out(text.data());
    return text;
}

// Works on whole characters, so a surrogate pair becomes one sequence of four bytes. For example
// U+00E9 takes the second branch: 0xC0 | 3 and 0x80 | 0x29 give the bytes C3 A9.
std::string Utf16ToUtf8(const std::u16string& text) {
    std::u32string characters = Utf16ToCharacters(text.data(), text.size());
    std::string bytes;
    for (char32_t c : characters) {
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (c < 0x800) {
            bytes += static_cast<char>(0xC0 | (c >> 6));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bytes += static_cast<char>(0xE0 | (c >> 12));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | (c >> 18));
            bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

// --- The host -------------------------------------------------------------------

BrowserHost::BrowserHost() : number_(TheRuntime().nextHost++) {}

BrowserHost::~BrowserHost() {
    ReleaseEnvironment();
}

// May be called repeatedly: after the first call the flag is down and nothing happens. The host's
// other fields stay, so a captured error can still be formatted afterwards.
void BrowserHost::ReleaseEnvironment() {
    if (!environment_)
        return;
    environment_ = false;
    TheRuntime().hosts.erase(number_);
    tv_drop_host(number_);
}

// The script side must exist before natives and constants can be defined in it. The flag and the
// map entry are set before the families are defined, so a failure there is undone by
// ReleaseEnvironment.
bool BrowserHost::MakeEnvironment() {
    Runtime& runtime = TheRuntime();
    tv_new_host(number_);
    environment_ = true;
    runtime.hosts[number_] = this;
    NativeScope scope{number_};
    if (!DefineNativeFamilies(scope)) {
        ReleaseEnvironment();
        return false;
    }
    tv_evaluate_quietly(ColorPrelude);
    // Each constant is set by evaluating an assignment to a property of this, so its value has to
    // be valid script text.
    for (const ScriptConstant& constant : ScriptConstants())
        tv_evaluate_quietly(("this." + constant.name + " = " + constant.value).c_str());
    return true;
}

namespace {

// The length comes back first and the text is then copied out, so one field must be fetched
// completely before the next is asked for.
std::u16string ErrorText(const char* field) {
    return TakeRuntimeText(tv_error_text(field));
}

// The error the runtime described last.
void TakeDescribedError(ScriptError& error) {
    // Message and source are turned into Latin-1, but the file name into UTF-8; keep the two apart
    // when adding a field.
    error.message = Latin1Of(ErrorText("message"));
    error.file = Utf16ToUtf8(ErrorText("file"));
    error.line = tv_error_number("line");
    error.source = Latin1Of(ErrorText("source"));
    error.tokenOffset = tv_error_number("offset");
}

} // namespace

// HostOfNumber, a free function, reaches a host's CaptureError through this.
struct BrowserHostAccess {
    static void Capture(BrowserHost& host, const ScriptError& error) { host.CaptureError(error); }
};

// True means that the script ran, or that it failed and left the host stopped, in which case the
// error goes to ExitWithMessage if there are services. False covers a runtime that is not ready, a
// host that already has an environment, and a failure that did not stop the host.
bool BrowserHost::LoadAndRun(const std::string& path, FilePtr stream) {
    // Done before any check, so the path is recorded even when the load is then refused.
    AddLinkedFile(path);
    Runtime& runtime = TheRuntime();
    if (!runtime.ready || environment_)
        return false;
    if (!MakeEnvironment())
        return false;
    bool ran = false;
    if (stream) {
        EngineServices* services = runtime.services;
        uint32_t size = services ? services->Files().ScriptFileSize(path) : 0;
        std::u16string text = DecodeScriptSource(ReadScriptFile(stream.get(), size));
        int outcome = tv_run(number_, path.c_str(), text.data(), static_cast<int>(text.size()));
        ran = outcome == 0;
        // Only outcome 1 comes with an error to fetch; any other outcome but 0 counts as not run,
        // with nothing captured here.
        if (outcome == 1) {
            ScriptError error;
            TakeDescribedError(error);
            CaptureError(error);
        }
    } else {
        CaptureError(ScriptError{"File " + path + " not found", "", 0, "", 0});
    }
    if (ran)
        return true;
    // A failed script leaves no environment behind, so the same host can be loaded again.
    ReleaseEnvironment();
    if (Stopped()) {
        if (EngineServices* services = runtime.services)
            services->ExitWithMessage(FormatScriptError(*this));
        return true;
    }
    return false;
}

// False means that no call was made for want of a runtime or environment, or that the runtime
// answered 3. A function that fails with an error still returns true, after the error is captured.
bool BrowserHost::CallFunction(const std::string& name) {
    Runtime& runtime = TheRuntime();
    if (!runtime.ready || !environment_)
        return false;
    int outcome = tv_call(number_, name.c_str());
    if (outcome == 3)
        return false;
    if (outcome == 1) {
        ScriptError error;
        TakeDescribedError(error);
        CaptureError(error);
    }
    // Asked whatever the outcome was, so a host that stopped without outcome 1 is reported too.
    if (Stopped() && runtime.services)
        runtime.services->ExitWithMessage(FormatScriptError(*this));
    return true;
}

// Without a ready runtime or an environment the answer is true, although CallFunction returns
// false in that state. A true result is therefore no promise that a call will succeed.
bool BrowserHost::HasFunction(const std::string& name) {
    if (!TheRuntime().ready || !environment_)
        return true;
    return tv_has(number_, name.c_str()) != 0;
}

// Leaves file and line as the caller set them when the runtime is not ready or names no place.
void BrowserHost::CallerPlace(std::string& file, int& line) const {
    if (!TheRuntime().ready)
        return;
    // Must come before the name is fetched: this call also leaves the file name as the text
    // waiting to be taken.
    int found = tv_caller_place();
    std::u16string name = TakeRuntimeText(tv_out_length());
    if (name.empty())
        return;
    file = Utf16ToUtf8(name);
    line = found;
}

std::string RunningScriptPosition() {
    if (!TheRuntime().ready)
        return "";
    int line = tv_caller_place();
    std::string name = Utf16ToUtf8(TakeRuntimeText(tv_out_length()));
    if (name.empty())
        return "";
    // Linked files are evaluated under their bare name.
    if (name.compare(0, 8, "scripts/") != 0)
        name = "scripts/" + name;
    // Lines are counted from FirstScriptLine, so a place on that very line in main.js gives
    // "scripts/main.js:1".
    return name + ":" + std::to_string(line + 1 - static_cast<int>(FirstScriptLine));
}

// --- What the shell and the natives call ------------------------------------------

std::unique_ptr<ScriptHost> MakeScriptHost() {
    return std::make_unique<BrowserHost>();
}

bool InitScriptingWithHeapLimit(EngineServices* services, uint32_t) {
    Runtime& runtime = TheRuntime();
    // Finishing comes before the new services are stored, because FinishScripting clears them.
    if (runtime.ready)
        FinishScripting();
    runtime.services = services;
    // Each start puts the generator back to its initial state, so numbers drawn in an earlier game
    // do not shift those of the next.
    runtime.random = ScriptRandom();
    tv_start(platform::IsVirtualClock() ? 1 : 0);
    runtime.ready = true;
    return true;
}

bool InitScripting(EngineServices* services) {
    return InitScriptingWithHeapLimit(services, 0);
}

// The page's JavaScript engine has its own limits; the worker's memory is
// the page's to bound.
void SetScriptHeapLimit(uint32_t) {}

bool FinishScripting() {
    Runtime& runtime = TheRuntime();
    // The hosts are copied out first because ReleaseEnvironment erases from the map, which would
    // invalidate the iterator of a loop over it.
    std::vector<BrowserHost*> hosts;
    for (auto& [number, host] : runtime.hosts)
        hosts.push_back(host);
    // Hosts outliving the runtime keep their fields but lose the script side.
    for (BrowserHost* host : hosts)
        host->ReleaseEnvironment();
    // Runs after every environment has been dropped. The native numbers are kept, so an entry has
    // the same number after a restart.
    tv_finish();
    runtime.detached.reset();
    runtime.ready = false;
    runtime.services = nullptr;
    return true;
}

bool IsScriptingReady() {
    return TheRuntime().ready;
}

EngineServices* RunningGameServices() {
    return TheRuntime().services;
}

void SetScriptsStopping(bool stopping) {
    TheRuntime().stoppingScripts = stopping;
}

bool ScriptsStopping() {
    return TheRuntime().stoppingScripts;
}

ScriptRandom& GameRandom() {
    return TheRuntime().random;
}

// Always yields a host, so a native called for a number no longer in the map still has one to work
// with.
ScriptHost& HostOfNumber(int number) {
    Runtime& runtime = TheRuntime();
    auto found = runtime.hosts.find(number);
    if (found != runtime.hosts.end())
        return *found->second;
    // Made on first need and kept until FinishScripting. Capturing an empty error is what marks it
    // as stopped; it never gets an environment, so it is not in the map.
    if (!runtime.detached) {
        runtime.detached = std::make_unique<BrowserHost>();
        BrowserHostAccess::Capture(*runtime.detached, ScriptError{});
    }
    return *runtime.detached;
}

// The number is the entry's index in natives, starting at 0. Entries are told apart by address and
// the pointer is kept, so a NativeSpec must stay where it is for as long as scripts may call it.
int NativeNumber(const NativeSpec* native) {
    Runtime& runtime = TheRuntime();
    auto found = runtime.nativeNumbers.find(native);
    if (found != runtime.nativeNumbers.end())
        return found->second;
    int number = static_cast<int>(runtime.natives.size());
    runtime.natives.push_back(native);
    runtime.nativeNumbers[native] = number;
    return number;
}

// Compares addresses instead of casting, so a host of another kind gives null, as does one without
// an environment.
BrowserHost* FindBrowserHost(const ScriptHost& host) {
    for (auto& [number, known] : TheRuntime().hosts)
        if (known == &host)
            return known;
    return nullptr;
}

} // namespace talvex::script

// The runtime's ways into C++.
extern "C" {

// The result 0 stands both for a number that was never given out and for a native that returned
// false.
EMSCRIPTEN_KEEPALIVE int tv_call_native(int number, int host, int base, int count) {
    using namespace talvex::script;
    Runtime& runtime = TheRuntime();
    if (number < 0 || static_cast<size_t>(number) >= runtime.natives.size())
        return 0;
    NativeCall call(host, base, static_cast<unsigned>(count));
    return runtime.natives[static_cast<size_t>(number)]->call(call) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void tv_destroy_resource(const talvex::script::ResourceType* type,
                                              void* resource) {
    if (type && resource)
        type->destroy(resource);
}

// Draws from the same generator GameRandom gives to C++ callers, so script and engine draws
// advance one sequence.
EMSCRIPTEN_KEEPALIVE double tv_random() {
    return talvex::script::GameRandom().Next();
}

} // extern "C"
