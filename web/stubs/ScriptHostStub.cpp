// A stand-in for the browser's script host until it is linked: every game
// script "fails" with one error saying so, which the game shows as its
// exit message. Only what the shell and start-up call is here.
#include "script/EngineServices.h"
#include "script/ScriptHost.h"
#include "script/ScriptSettings.h"

namespace talvex::script {

namespace {

struct StubState {
    EngineServices* services = nullptr;
    bool stopping = false;
};

StubState& State() {
    static StubState state;
    return state;
}

class StubHost : public ScriptHost {
public:
    bool LoadAndRun(const std::string& path, FilePtr) override {
        AddLinkedFile(path);
        CaptureError(ScriptError{"this build has no script host", path, 0, "", 0});
        return true;
    }
    bool CallFunction(const std::string&) override { return false; }
    bool HasFunction(const std::string&) override { return false; }

protected:
    void CallerPlace(std::string& file, int& line) const override {
        file.clear();
        line = 0;
    }
};

} // namespace

std::unique_ptr<ScriptHost> MakeScriptHost() {
    return std::make_unique<StubHost>();
}

bool InitScripting(EngineServices* services) {
    State().services = services;
    return true;
}

bool InitScriptingWithHeapLimit(EngineServices* services, uint32_t) {
    return InitScripting(services);
}

void SetScriptHeapLimit(uint32_t) {}

bool FinishScripting() {
    State().services = nullptr;
    return true;
}

bool IsScriptingReady() {
    return State().services != nullptr;
}

EngineServices* RunningGameServices() {
    return State().services;
}

void SetScriptsStopping(bool stopping) {
    State().stopping = stopping;
}

bool ScriptsStopping() {
    return State().stopping;
}

std::string RunningScriptPosition() {
    return std::string();
}

} // namespace talvex::script
