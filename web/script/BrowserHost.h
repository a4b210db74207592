#pragma once
// The script host in the browser: the page's own JavaScript engine (the
// worker's) runs the game's scripts (host.js). Each host is a number in
// that runtime, with global bindings of its own.
#include "script/ScriptHost.h"

namespace talvex::script {

class BrowserHost final : public ScriptHost {
public:
    BrowserHost();
    // Deletes the resources of the host's script objects (a save file's
    // among them) and takes its bindings out of the global.
    ~BrowserHost() override;

    bool LoadAndRun(const std::string& path, FilePtr stream) override;
    bool CallFunction(const std::string& name) override;
    bool HasFunction(const std::string& name) override;

    int Number() const { return number_; }
    bool HasEnvironment() const { return environment_; }

    // Deletes the resources of its objects and forgets its bindings; the
    // host keeps its fields (its error among them).
    void ReleaseEnvironment();

private:
    friend struct BrowserHostAccess;
    void CallerPlace(std::string& file, int& line) const override;
    bool MakeEnvironment();

    int number_;
    bool environment_ = false;
};

} // namespace talvex::script
