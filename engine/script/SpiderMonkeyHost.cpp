// The SpiderMonkey host (SpiderMonkeyHost.h), the one script context of the
// running game, and what natives find through it (NativeSupport.h).
#include "script/SpiderMonkeyHost.h"

#include "platform/Clock.h"
#include "platform/HeapUse.h"
#include "platform/MessagePump.h"
#include "script/EngineServices.h"
#include "script/NativeFamilies.h"
#include "script/NativeSupport.h"
#include "script/ScriptConstants.h"
#include "script/ScriptMemory.h"
#include "script/ScriptRandom.h"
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
struct SpiderMonkeyHost::Environment {
    Environment(JSContext* cx, JSObject* object) : global(cx, object) {}
    JS::PersistentRootedObject global;
    int branchCounter = 0; // interrupts since the last collection
};

// The implementation's way to the host's own state.
struct HostAccess {
    static void Capture(SpiderMonkeyHost& host, const ScriptError& error) {
        host.CaptureError(error);
    }
    static std::unique_ptr<SpiderMonkeyHost::Environment>& EnvironmentOf(SpiderMonkeyHost& host) {
        return host.environment_;
    }
    static SpiderMonkeyHost::Environment* FindEnvironment(const SpiderMonkeyHost& host) {
        return host.environment_.get();
    }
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
    JSContext* cx = nullptr;
    EngineServices* services = nullptr; // the running game's
    bool stoppingScripts = false;       // see SetScriptsStopping
    std::unique_ptr<InterruptTicker> ticker;
    std::set<SpiderMonkeyHost*> hosts; // hosts that hold an environment
    // The host found last by a native, with the realm it was found for
    // (each host's global has a realm of its own); cleared whenever a host
    // loses its environment, so a realm never leads to a host that is gone.
    JS::Realm* lastRealm = nullptr;
    SpiderMonkeyHost* lastHost = nullptr;
    // What the natives of a host destroyed while its script still runs see:
    // a host that has stopped, so the rest of that script ends quietly.
    std::unique_ptr<SpiderMonkeyHost> detached;
    std::unique_ptr<GameMemory> memory; // the game's limit, made with the context
    int interruptsSinceCloseCheck = 0;
    uint32_t maxHeapBytes = DefaultMaxHeapBytes; // for contexts made from now on
    // The object every script environment of the game shares, in a realm of
    // its own made with the first environment; dropped with the context.
    std::unique_ptr<JS::PersistentRootedObject> shared;
    ScriptRandom random; // Math.random under the virtual clock
};

Runtime& TheRuntime() {
    static Runtime runtime;
    return runtime;
}

SpiderMonkeyHost* HostOfGlobal(JSObject* global) {
    if (!global || JS::GetClass(global) != &GlobalClass)
        return nullptr;
    return JS::GetMaybePtrFromReservedSlot<SpiderMonkeyHost>(global, HostSlot);
}

// The first error wins; a native's ReportError overwrites.
void CaptureError(SpiderMonkeyHost& host, const std::string& message, const std::string& file,
                  int line, const std::string& source, int tokenOffset) {
    HostAccess::Capture(host, ScriptError{message, file, line, source, tokenOffset});
}

void CaptureReport(SpiderMonkeyHost& host, const std::string& message,
                   const JSErrorReport* report) {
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
void CapturePendingException(JSContext* cx, SpiderMonkeyHost& host) {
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
    GameMemory* memory = TheRuntime().memory.get();
    OutOfMemorySite site = memory ? memory->TakeOutOfMemorySite() : OutOfMemorySite();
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
    EngineServices* services = runtime.services;
    if (services && services->ShouldStopScripts())
        return false;
    if (++runtime.interruptsSinceCloseCheck >= 8) {
        runtime.interruptsSinceCloseCheck = 0;
        platform::EndIfCloseRequested();
    }
    // A game full even after a collection ends with the out-of-memory
    // error at once (near its limit the collector would otherwise run on
    // almost every allocation, and the script crawl for minutes).
    if (runtime.memory && runtime.memory->Exhausted()) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    SpiderMonkeyHost* host = HostOfGlobal(JS::CurrentGlobalOrNull(cx));
    SpiderMonkeyHost::Environment* environment =
        host ? HostAccess::FindEnvironment(*host) : nullptr;
    if (environment && environment->branchCounter++ >= 256) {
        environment->branchCounter = 0;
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

void DropEnvironment(SpiderMonkeyHost& host) {
    Runtime& runtime = TheRuntime();
    std::unique_ptr<SpiderMonkeyHost::Environment>& environment = HostAccess::EnvironmentOf(host);
    if (!environment)
        return;
    runtime.hosts.erase(&host);
    runtime.lastRealm = nullptr;
    runtime.lastHost = nullptr;
    JS::SetReservedSlot(environment->global, HostSlot, JS::UndefinedValue());
    environment.reset();
}

// Math.random under the virtual clock: the game's seeded generator, the
// same in every host and every realm.
bool SeededMathRandom(JSContext*, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setDouble(GameRandom().Next());
    return true;
}

bool UseSeededRandom(JSContext* cx, JS::HandleObject global) {
    JS::RootedValue math(cx);
    if (!JS_GetProperty(cx, global, "Math", &math) || !math.isObject())
        return false;
    JS::RootedObject mathObject(cx, &math.toObject());
    return JS_DefineFunction(cx, mathObject, "random", SeededMathRandom, 0, 0) != nullptr;
}

// The global with the natives, Color and the constants.
bool MakeEnvironment(JSContext* cx, SpiderMonkeyHost& host) {
    JS::RealmOptions options;
    JS::RootedObject global(
        cx, JS_NewGlobalObject(cx, &GlobalClass, nullptr, JS::FireOnNewGlobalHook, options));
    if (!global)
        return false;
    JSAutoRealm realm(cx, global);
    JS::SetReservedSlot(global, HostSlot, JS::PrivateValue(&host));
    HostAccess::EnvironmentOf(host) = std::make_unique<SpiderMonkeyHost::Environment>(cx, global);
    TheRuntime().hosts.insert(&host);

    NativeScope scope{cx, global};
    if (!JS::InitRealmStandardClasses(cx) || !DefineNativeFamilies(scope) ||
        (platform::IsVirtualClock() && !UseSeededRandom(cx, global))) {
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

SpiderMonkeyHost::SpiderMonkeyHost() = default;

SpiderMonkeyHost::~SpiderMonkeyHost() {
    if (!environment_)
        return;
    JSContext* cx = TheRuntime().cx;
    if (!cx)
        return;
    DropEnvironment(*this);
    // Nothing holds the global now: collecting runs the finalizers of the
    // host's resource objects before the host is gone.
    JS_GC(cx);
}

std::unique_ptr<ScriptHost> MakeScriptHost() {
    return std::make_unique<SpiderMonkeyHost>();
}

bool InitScriptingWithHeapLimit(EngineServices* services, uint32_t maxHeapBytes) {
    Runtime& runtime = TheRuntime();
    if (runtime.cx)
        FinishScripting();
    runtime.services = services;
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
    runtime.memory = std::make_unique<GameMemory>(cx, maxHeapBytes);
    runtime.random = ScriptRandom();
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
    runtime.memory.reset();
    // Hosts outliving the context keep their fields but lose the script side.
    std::vector<SpiderMonkeyHost*> hosts(runtime.hosts.begin(), runtime.hosts.end());
    for (SpiderMonkeyHost* host : hosts)
        DropEnvironment(*host);
    runtime.detached.reset();
    if (runtime.cx)
        JS_DestroyContext(runtime.cx); // runs the last finalizers
    runtime.cx = nullptr;
    runtime.services = nullptr;
    return true;
}

EngineServices* RunningGameServices() {
    return TheRuntime().services;
}

bool IsScriptingReady() {
    return TheRuntime().cx != nullptr;
}

bool SpiderMonkeyHost::LoadAndRun(const std::string& path, FilePtr stream) {
    AddLinkedFile(path);
    Runtime& runtime = TheRuntime();
    JSContext* cx = runtime.cx;
    if (!cx || environment_)
        return false;
    if (!MakeEnvironment(cx, *this))
        return false;

    bool ran = false;
    {
        JS::RootedObject global(cx, environment_->global);
        JSAutoRealm realm(cx, global);
        if (stream) {
            EngineServices* services = runtime.services;
            uint32_t size = services ? services->Files().ScriptFileSize(path) : 0;
            std::u16string text = DecodeScriptSource(ReadScriptFile(stream.get(), size));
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
                CapturePendingException(cx, *this);
        } else {
            CaptureError(ScriptError{"File " + path + " not found", "", 0, "", 0});
        }
    }
    if (ran)
        return true;
    DropEnvironment(*this);
    JS_GC(cx);
    if (Stopped()) {
        if (EngineServices* services = runtime.services)
            services->ExitWithMessage(FormatScriptError(*this));
        return true;
    }
    return false;
}

bool SpiderMonkeyHost::CallFunction(const std::string& name) {
    Runtime& runtime = TheRuntime();
    JSContext* cx = runtime.cx;
    if (!cx || !environment_)
        return false;
    JS::RootedObject global(cx, environment_->global);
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
        CapturePendingException(cx, *this);
    EngineServices* services = runtime.services;
    if (Stopped() && services)
        services->ExitWithMessage(FormatScriptError(*this));
    return true;
}

void SetScriptsStopping(bool stopping) {
    TheRuntime().stoppingScripts = stopping;
}

bool ScriptsStopping() {
    return TheRuntime().stoppingScripts;
}

bool SpiderMonkeyHost::HasFunction(const std::string& name) {
    JSContext* cx = TheRuntime().cx;
    if (!cx || !environment_)
        return true;
    JS::RootedObject global(cx, environment_->global);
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

void SpiderMonkeyHost::CallerPlace(std::string& file, int& line) const {
    JSContext* cx = TheRuntime().cx;
    JS::AutoFilename name;
    unsigned number = 0;
    if (cx && JS::DescribeScriptedCaller(cx, &name, &number)) {
        file = name.get() ? name.get() : "";
        line = static_cast<int>(number);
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

// --- Native support ---------------------------------------------------------

ScriptHost& HostOf(JSContext* cx) {
    Runtime& runtime = TheRuntime();
    JS::Realm* realm = js::GetContextRealm(cx);
    if (realm && realm == runtime.lastRealm)
        return *runtime.lastHost;
    SpiderMonkeyHost* host = HostOfGlobal(JS::CurrentGlobalOrNull(cx));
    if (host) {
        runtime.lastRealm = realm;
        runtime.lastHost = host;
        return *host;
    }
    if (!runtime.detached) {
        runtime.detached = std::make_unique<SpiderMonkeyHost>();
        CaptureError(*runtime.detached, "", "", 0, "", 0);
    }
    return *runtime.detached;
}

ScriptRandom& GameRandom() {
    return TheRuntime().random;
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

bool DefineSharedObject(NativeScope& scope, const char* name) {
    JS::RootedObject shared(scope.cx, SharedObject(scope.cx));
    return shared && JS_DefineProperty(scope.cx, scope.global, name, shared, 0);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

JSObject* HostGlobal(const ScriptHost& host) {
    const auto* spiderMonkey = dynamic_cast<const SpiderMonkeyHost*>(&host);
    SpiderMonkeyHost::Environment* environment =
        spiderMonkey ? HostAccess::FindEnvironment(*spiderMonkey) : nullptr;
    return environment ? environment->global.get() : nullptr;
}

bool EvaluateScriptText(JSContext* cx, const std::string& fileName, const std::string& source,
                        JS::MutableHandleValue result) {
    return Evaluate(cx, DecodeScriptSource(source), fileName, result);
}

} // namespace talvex::script
