#pragma once
// The script host on SpiderMonkey: one global object in its own realm on the
// one script context of the running game (InitScripting). Free of the
// script engine's headers, so the shell and the tests can own hosts; the
// script engine's side is the Environment, made by LoadAndRun.
#include "script/ScriptHost.h"

#include <memory>

namespace talvex::script {

class SpiderMonkeyHost final : public ScriptHost {
public:
    SpiderMonkeyHost();
    // Unroots the global and collects garbage, so the finalizers of the
    // host's resource objects (a save file among them) have run on return.
    ~SpiderMonkeyHost() override;

    bool LoadAndRun(const std::string& path, FilePtr stream) override;
    bool CallFunction(const std::string& name) override;
    bool HasFunction(const std::string& name) override;

    // The script engine's side, known only to SpiderMonkeyHost.cpp; none before
    // LoadAndRun made it.
    struct Environment;

private:
    friend struct HostAccess;
    void CallerPlace(std::string& file, int& line) const override;

    std::unique_ptr<Environment> environment_;
};

} // namespace talvex::script
