#include "script/ScriptHost.h"

#include "platform/HeapUse.h"
#include "platform/MessagePump.h"
#include "script/EngineServices.h"
#include "script/NativeFamilies.h"
#include "script/NativeSupport.h"
#include "script/ScriptConstants.h"
#include "script/ScriptMemory.h"
#include "script/ScriptText.h"

#include <condition_variable>
#include <cstdlib>
#include <js/CompilationAndEvaluation.h>
#include <js/ContextOptions.h>
#include <js/ErrorReport.h>
#include <js/Exception.h>
#include <js/GlobalObject.h>
#include <js/Initialization.h>
#include <js/Interrupt.h>
#include <js/PropertyDescriptor.h>
#include <js/Realm.h>
#include <js/SourceText.h>
#include <js/Warnings.h>
#include <jsapi.h>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace talvex::script {

// The script engine's side of a host. The global is rooted here for the
// host's life; the host pointer sits in the global's first application slot.
struct ScriptHost::Environment {
    Environment(JSContext* cx, JSObject* object) : global(cx, object) {}
    JS::PersistentRootedObject global;
};

namespace {

constexpr size_t HostSlot = 0;
// The heap may grow to this unless engine.ini says otherwise; the
// collector runs far earlier as it sees fit.
constexpr uint32_t DefaultMaxHeapBytes = 1024u * 1024 * 1024;
// Native stack the scripts may use before "too much recursion".
constexpr size_t NativeStackQuota = 1024 * 1024;
// How often the interrupt callback is asked for.
constexpr auto InterruptPeriod = std::chrono::milliseconds(4);

const JSClass GlobalClass = {
    "global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps, nullptr, nullptr, nullptr};
// The realm that holds the object all environments share; no script runs
// in it.
const JSClass SharedGlobalClass = {
    "shared", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps, nullptr, nullptr, nullptr};

// Asks the context for its interrupt callback at a steady pace, standing in
// for a callback on every backward branch. It only raises a flag; the
// callback itself runs on the engine thread inside the script engine.
class InterruptTicker {
public:
    explicit InterruptTicker(JSContext* cx) : thread_([this, cx] { Loop(cx); }) {}
    ~InterruptTicker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

private:
    void Loop(JSContext* cx) {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!wake_.wait_for(lock, InterruptPeriod, [this] { return stopping_; }))
            JS_RequestInterruptCallback(cx);
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

// The one script context of the running game.
struct Runtime {
    JSContext* cx = nullptr; // the running game's services are in CallState()
    std::unique_ptr<InterruptTicker> ticker;
    std::set<ScriptHost*> hosts; // hosts that hold an environment
    int interruptsSinceCloseCheck = 0;
    uint32_t maxHeapBytes = DefaultMaxHeapBytes; // for contexts made from now on
    // The object every script environment of the game shares, in a realm of
    // its own made with the first environment; dropped with the context.
    std::unique_ptr<JS::PersistentRootedObject> shared;
};

Runtime& TheRuntime() {
    static Runtime runtime;
    return runtime;
}

ScriptHost* HostOfGlobal(JSObject* global) {
    if (!global || JS::GetClass(global) != &GlobalClass)
        return nullptr;
    return JS::GetMaybePtrFromReservedSlot<ScriptHost>(global, HostSlot);
}

// The first error wins; a native's ReportScriptError overwrites.
void CaptureError(ScriptHost& host, const std::string& message, const std::string& file, int line,
                  const std::string& source, int tokenOffset) {
    if (host.stop)
        return;
    host.stop = true;
    host.errorMessage = message;
    host.errorFile = file;
    host.errorLine = line;
    host.errorSource = source;
    host.errorTokenOffset = tokenOffset;
}

void CaptureReport(ScriptHost& host, const std::string& message, const JSErrorReport* report) {
    std::string file = report && report->filename ? report->filename : "";
    int line = report ? static_cast<int>(report->lineno) : 0;
    std::string source;
    int offset = 0;
    if (report && report->linebuf()) {
        source = Utf16ToLatin1(report->linebuf(), report->linebufLength());
        // The line buffer ends with the line's own line break.
        while (!source.empty() && (source.back() == '\n' || source.back() == '\r'))
            source.pop_back();
        offset = static_cast<int>(report->tokenOffset());
    }
    CaptureError(host, message, file, line, source, offset);
}

// Warnings are not errors: the script engine warns about code that runs
// fine (unreachable code after a return, for one), and a game must not
// stop for it. They are dropped.
void OnWarning(JSContext*, JSErrorReport*) {}

// Takes the pending exception, if any, as the host's error.
void CapturePendingException(JSContext* cx, ScriptHost& host) {
    if (!JS_IsExceptionPending(cx))
        return;
    JS::ExceptionStack stack(cx);
    if (!JS::StealPendingExceptionStack(cx, &stack)) {
        JS_ClearPendingException(cx);
        CaptureError(host, "unknown error", "", 0, "", 0);
        return;
    }
    // An out-of-memory error carries no place of its own; the script engine
    // told where it ran out when it did.
    OutOfMemorySite site = TakeOutOfMemorySite();
    JS::ErrorReportBuilder builder(cx);
    if (!builder.init(cx, stack, JS::ErrorReportBuilder::WithSideEffects)) {
        JS_ClearPendingException(cx);
        CaptureError(host, "out of memory", site.file, site.line, "", 0);
        return;
    }
    std::string message = Utf8ToLatin1(builder.toStringResult().c_str());
    const JSErrorReport* report = builder.report();
    if (site.known && (!report || !report->filename) &&
        message.find("out of memory") != std::string::npos) {
        CaptureError(host, message, site.file, site.line, "", 0);
        return;
    }
    CaptureReport(host, message, report);
}

// Looks for a close request on every 8th call (about every 32 ms), so a
// script that never returns still ends when the window is closed or a
// termination signal comes; ends every running script at once when the
// game asks for it (returning false terminates the script without an
// exception it could catch); collects garbage on every 257th call for the
// host that is running.
bool OnInterrupt(JSContext* cx) {
    platform::ScriptEngineScope engineCode(false);
    Runtime& runtime = TheRuntime();
    EngineServices* services = CallState().services;
    if (services && services->ShouldStopScripts())
        return false;
    if (++runtime.interruptsSinceCloseCheck >= 8) {
        runtime.interruptsSinceCloseCheck = 0;
        platform::EndIfCloseRequested();
    }
    // A game full even after a collection ends with the out-of-memory
    // error at once (near its limit the collector would otherwise run on
    // almost every allocation, and the script crawl for minutes).
    if (GameMemoryExhausted()) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    ScriptHost* host = HostOfGlobal(JS::CurrentGlobalOrNull(cx));
    if (host && host->branchCounter++ >= 256) {
        host->branchCounter = 0;
        JS_GC(cx);
    }
    return true;
}

bool Evaluate(JSContext* cx, const std::u16string& text, const std::string& fileName,
              JS::MutableHandleValue result) {
    platform::ScriptEngineScope running(true);
    JS::CompileOptions options(cx);
    options.setFileAndLine(fileName.c_str(), FirstScriptLine);
    JS::SourceText<char16_t> source;
    if (!source.init(cx, text.data(), text.size(), JS::SourceOwnership::Borrowed))
        return false;
    return JS::Evaluate(cx, options, source, result);
}

void DropEnvironment(ScriptHost& host) {
    Runtime& runtime = TheRuntime();
    if (!host.environment)
        return;
    runtime.hosts.erase(&host);
    NativeCallState& state = CallState();
    state.lastRealm = nullptr;
    state.lastHost = nullptr;
    JS::SetReservedSlot(host.environment->global, HostSlot, JS::UndefinedValue());
    host.environment.reset();
}

// A new host's environment: the global object, the natives, Color and the
// script constants.
bool MakeEnvironment(JSContext* cx, ScriptHost& host) {
    JS::RealmOptions options;
    JS::RootedObject global(
        cx, JS_NewGlobalObject(cx, &GlobalClass, nullptr, JS::FireOnNewGlobalHook, options));
    if (!global)
        return false;
    JSAutoRealm realm(cx, global);
    JS::SetReservedSlot(global, HostSlot, JS::PrivateValue(&host));
    host.environment = std::make_unique<ScriptHost::Environment>(cx, global);
    TheRuntime().hosts.insert(&host);

    if (!JS::InitRealmStandardClasses(cx) || !DefineSystemNatives(cx, global) ||
        !DefineScreenNatives(cx, global) || !DefineMapNatives(cx, global) ||
        !DefineSurfaceNatives(cx, global) || !DefineObjectNatives(cx, global) ||
        !DefineMapQueryNatives(cx, global) || !DefineConsoleNatives(cx, global) ||
        !DefinePersonNatives(cx, global) || !DefineSharedNatives(cx, global)) {
        JS_ClearPendingException(cx);
        DropEnvironment(host);
        return false;
    }

    JS::RootedValue ignored(cx);
    if (!Evaluate(cx, DecodeScriptSource(ColorPrelude), "", &ignored))
        JS_ClearPendingException(cx);
    for (const ScriptConstant& constant : ScriptConstants()) {
        std::string text = "this." + constant.name + " = " + constant.value;
        if (!Evaluate(cx, DecodeScriptSource(text), "", &ignored))
            JS_ClearPendingException(cx);
    }
    return true;
}

std::string ReadStream(FilePtr stream, uint32_t size) {
    std::string bytes;
    char buffer[65536];
    while (bytes.size() < size) {
        size_t want = std::min<size_t>(sizeof buffer, size - bytes.size());
        size_t got = std::fread(buffer, 1, want, stream.get());
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    return bytes;
}

// The script engine's process-wide state is made once and torn down at
// exit, after the last context is gone (a fatal exit mid-game leaves it).
void ShutDownScriptEngine() {
    if (!TheRuntime().cx)
        JS_ShutDown();
}

bool StartScriptEngine() {
    if (!JS_Init())
        return false;
    std::atexit(ShutDownScriptEngine);
    return true;
}

} // namespace

ScriptHost::ScriptHost() = default;

ScriptHost::~ScriptHost() {
    JSContext* cx = TheRuntime().cx;
    if (!environment || !cx)
        return;
    DropEnvironment(*this);
    // Nothing holds the global now: collecting runs the finalizers of the
    // host's resource objects before the host is gone.
    JS_GC(cx);
}

bool InitScriptingWithHeapLimit(EngineServices* services, uint32_t maxHeapBytes) {
    Runtime& runtime = TheRuntime();
    if (runtime.cx)
        FinishScripting();
    CallState().services = services;
    static bool engineReady = StartScriptEngine();
    if (!engineReady)
        return false;
    JSContext* cx = JS_NewContext(maxHeapBytes);
    if (!cx)
        return false;
    if (!JS::InitSelfHostedCode(cx)) {
        JS_DestroyContext(cx);
        return false;
    }
    JS_SetNativeStackQuota(cx, NativeStackQuota);
    // WebAssembly memories are mapped by the script engine itself, past the
    // allocator a game's memory limit counts; games are scripts, so the
    // WebAssembly object is left out of their globals.
    JS::ContextOptionsRef(cx).setWasm(false);
    JS::SetWarningReporter(cx, OnWarning);
    JS_AddInterruptCallback(cx, OnInterrupt);
    StartGameMemory(cx, maxHeapBytes);
    runtime.cx = cx;
    runtime.ticker = std::make_unique<InterruptTicker>(cx);
    return true;
}

bool InitScripting(EngineServices* services) {
    return InitScriptingWithHeapLimit(services, TheRuntime().maxHeapBytes);
}

void SetScriptHeapLimit(uint32_t maxHeapBytes) {
    TheRuntime().maxHeapBytes = maxHeapBytes;
}

bool FinishScripting() {
    Runtime& runtime = TheRuntime();
    runtime.ticker.reset();
    runtime.shared.reset();
    StopGameMemory();
    // Hosts outliving the context keep their fields but lose the script side.
    std::vector<ScriptHost*> hosts(runtime.hosts.begin(), runtime.hosts.end());
    for (ScriptHost* host : hosts)
        DropEnvironment(*host);
    if (runtime.cx)
        JS_DestroyContext(runtime.cx); // runs the last finalizers
    runtime.cx = nullptr;
    CallState().services = nullptr;
    return true;
}

EngineServices* RunningGameServices() {
    return CallState().services;
}

bool IsScriptingReady() {
    return TheRuntime().cx != nullptr;
}

bool LoadAndRun(ScriptHost& host, const std::string& path, FilePtr stream) {
    host.linkedFiles.push_back(path);
    Runtime& runtime = TheRuntime();
    JSContext* cx = runtime.cx;
    if (!cx || host.environment)
        return false;
    if (!MakeEnvironment(cx, host))
        return false;

    bool ran = false;
    {
        JS::RootedObject global(cx, host.environment->global);
        JSAutoRealm realm(cx, global);
        if (stream) {
            EngineServices* services = CallState().services;
            uint32_t size = services ? services->Files().ScriptFileSize(path) : 0;
            std::u16string text = DecodeScriptSource(ReadStream(std::move(stream), size));
            platform::ScriptEngineScope running(true);
            JS::CompileOptions options(cx);
            options.setFileAndLine(path.c_str(), FirstScriptLine);
            JS::SourceText<char16_t> source;
            JS::RootedScript script(cx);
            if (source.init(cx, text.data(), text.size(), JS::SourceOwnership::Borrowed))
                script = JS::Compile(cx, options, source);
            if (script) {
                JS::RootedValue result(cx);
                ran = JS_ExecuteScript(cx, script, &result);
            }
            if (!ran)
                CapturePendingException(cx, host);
        } else {
            CaptureError(host, "File " + path + " not found", "", 0, "", 0);
        }
    }
    if (ran)
        return true;
    DropEnvironment(host);
    JS_GC(cx);
    if (host.stop) {
        if (EngineServices* services = CallState().services)
            services->ExitWithMessage(FormatScriptError(host));
        return true;
    }
    return false;
}

bool CallFunction(ScriptHost& host, const std::string& name) {
    Runtime& runtime = TheRuntime();
    JSContext* cx = runtime.cx;
    if (!cx || !host.environment)
        return false;
    JS::RootedObject global(cx, host.environment->global);
    JSAutoRealm realm(cx, global);
    JS::RootedValue function(cx);
    if (!JS_GetProperty(cx, global, name.c_str(), &function)) {
        JS_ClearPendingException(cx);
        return false;
    }
    if (function.isUndefined())
        return false;
    JS::RootedValue result(cx);
    bool called;
    {
        platform::ScriptEngineScope running(true);
        called = JS_CallFunctionValue(cx, global, function, JS::HandleValueArray::empty(), &result);
    }
    if (!called)
        CapturePendingException(cx, host);
    EngineServices* services = CallState().services;
    if (host.stop && services)
        services->ExitWithMessage(FormatScriptError(host));
    return true;
}

void SetScriptsStopping(bool stopping) {
    CallState().stoppingScripts = stopping;
}

bool HasFunction(ScriptHost& host, const std::string& name) {
    JSContext* cx = TheRuntime().cx;
    if (!cx || !host.environment)
        return true;
    JS::RootedObject global(cx, host.environment->global);
    JSAutoRealm realm(cx, global);
    JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> descriptor(cx);
    JS::RootedObject holder(cx);
    if (!JS_GetPropertyDescriptor(cx, global, name.c_str(), &descriptor, &holder)) {
        JS_ClearPendingException(cx);
        return true;
    }
    if (descriptor.isNothing())
        return false;
    const JS::PropertyDescriptor& found = *descriptor;
    return !found.hasValue() || !found.value().isUndefined();
}

// A native's report names the script line that called it, so the author
// can find the call; without a script running, file and line stay empty.
void ReportScriptError(ScriptHost& host, const std::string& text) {
    host.stop = true;
    host.errorMessage = text;
    host.errorFile.clear();
    host.errorLine = 0;
    host.errorSource.clear();
    host.errorTokenOffset = 0;
    JSContext* cx = TheRuntime().cx;
    JS::AutoFilename file;
    unsigned line = 0;
    if (cx && JS::DescribeScriptedCaller(cx, &file, &line)) {
        host.errorFile = file.get() ? file.get() : "";
        host.errorLine = static_cast<int>(line);
    }
}

std::string RunningScriptPosition() {
    JSContext* cx = TheRuntime().cx;
    JS::AutoFilename file;
    unsigned line = 0;
    if (!cx || !JS::DescribeScriptedCaller(cx, &file, &line) || !file.get())
        return "";
    std::string name = file.get();
    // Linked files are compiled under their bare name.
    if (name.compare(0, 8, "scripts/") != 0)
        name = "scripts/" + name;
    return name + ":" + std::to_string(line + 1 - FirstScriptLine);
}

std::string FormatScriptError(const ScriptHost& host) {
    return "Script error in '" + host.errorFile + "', line: " + std::to_string(host.errorLine) +
           "\n\n" + host.errorMessage + "\n" + host.errorSource + "\n";
}

// --- Native support ---------------------------------------------------------

ScriptHost& FindHost(JSContext* cx) {
    ScriptHost* host = HostOfGlobal(JS::CurrentGlobalOrNull(cx));
    if (host) {
        NativeCallState& state = CallState();
        state.lastRealm = js::GetContextRealm(cx);
        state.lastHost = host;
        return *host;
    }
    // A host destroyed while its script still runs: its natives see a host
    // that has stopped, so the rest of that script ends quietly.
    static ScriptHost detached;
    detached.stop = true;
    return detached;
}

void NoRunningGame() {
    std::abort();
}

ScriptFiles& Files() {
    return Services().Files();
}

JSContext* ScriptContext() {
    return TheRuntime().cx;
}

// (GCC 12 takes the stack root's registration for a dangling pointer.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
namespace {

// The shared object as the current realm sees it; null when out of memory.
JSObject* SharedObject(JSContext* cx) {
    Runtime& runtime = TheRuntime();
    if (!runtime.shared) {
        // In a realm of its own, so that it keeps no script environment
        // alive; only what scripts store in it does.
        JS::RealmOptions options;
        JS::RootedObject global(cx, JS_NewGlobalObject(cx, &SharedGlobalClass, nullptr,
                                                       JS::DontFireOnNewGlobalHook, options));
        if (!global)
            return nullptr;
        JSAutoRealm realm(cx, global);
        JS::RootedObject made(cx, JS_NewPlainObject(cx));
        if (!made)
            return nullptr;
        runtime.shared = std::make_unique<JS::PersistentRootedObject>(cx, made);
    }
    JS::RootedObject shared(cx, *runtime.shared);
    if (!JS_WrapObject(cx, &shared))
        return nullptr;
    return shared;
}

} // namespace

bool DefineSharedObject(JSContext* cx, JS::HandleObject global, const char* name) {
    JS::RootedObject shared(cx, SharedObject(cx));
    return shared && JS_DefineProperty(cx, global, name, shared, 0);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

JSObject* HostGlobal(const ScriptHost& host) {
    return host.environment ? host.environment->global.get() : nullptr;
}

bool EvaluateScriptText(JSContext* cx, const std::string& fileName, const std::string& source,
                        JS::MutableHandleValue result) {
    return Evaluate(cx, DecodeScriptSource(source), fileName, result);
}

} // namespace talvex::script
