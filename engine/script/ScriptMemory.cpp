#include "script/ScriptMemory.h"

#include "common/MemoryGate.h"
#include "platform/HeapUse.h"

#include <cstdint>
#include <cstring>
#include <js/GCAPI.h>
#include <js/HeapAPI.h>
#include <js/MemoryCallbacks.h>
#include <jsapi.h>
#include <memory>
#include <thread>

namespace talvex::script {

namespace {

class GameMemory final : public MemoryGate {
public:
    GameMemory(JSContext* cx, size_t limitBytes)
        : cx_(cx), full_(limitBytes / 10 * 9), baseline_(InUse()),
          thread_(std::this_thread::get_id()) {
        UpdateCeiling();
    }

    // The engine's own allocations: admitted while they fit; a game that
    // would be full first has its garbage collected (dropped surfaces and
    // images free their pixels then), on the game's thread and outside a
    // collection only.
    bool Admit(size_t bytes) override {
        if (Fits(bytes))
            return true;
        if (std::this_thread::get_id() != thread_ || JS::RuntimeHeapIsBusy())
            return false;
        Collect();
        return Fits(bytes);
    }

    bool Exhausted() {
        UpdateCeiling();
        if (Fits(0))
            return false;
        Collect();
        return !Fits(0);
    }

private:
    size_t InUse() const { return platform::HeapBytesInUse() + JS_GetGCParameter(cx_, JSGC_BYTES); }
    size_t Used() const {
        size_t now = InUse();
        return now > baseline_ ? now - baseline_ : 0;
    }
    bool Fits(size_t bytes) const {
        size_t used = Used();
        return used <= full_ && bytes <= full_ - used;
    }
    void Collect() {
        JS_GC(cx_);
        UpdateCeiling();
    }
    // The allocator's count at which the game is full, for the script
    // engine's large allocations; the collected heap is taken as it is now.
    void UpdateCeiling() {
        size_t collected = JS_GetGCParameter(cx_, JSGC_BYTES);
        size_t ceiling = baseline_ + full_;
        platform::SetScriptAllocationCeiling(ceiling > collected ? ceiling - collected : 0);
    }

    JSContext* cx_;
    size_t full_;
    size_t baseline_;
    std::thread::id thread_;
};

std::unique_ptr<GameMemory>& Current() {
    static std::unique_ptr<GameMemory> current;
    return current;
}

// Filled inside the script engine's out-of-memory report, where nothing
// may allocate: fixed storage.
struct RecordedSite {
    bool known = false;
    char file[512] = {};
    unsigned line = 0;
};

RecordedSite& LastSite() {
    static RecordedSite site;
    return site;
}

// Called at the place that ran out, before the stack unwinds.
void OnOutOfMemory(JSContext* cx, void*) {
    JS::AutoFilename file;
    unsigned line = 0;
    RecordedSite& site = LastSite();
    site.known = JS::DescribeScriptedCaller(cx, &file, &line);
    if (!site.known)
        return;
    std::strncpy(site.file, file.get() ? file.get() : "", sizeof site.file - 1);
    site.file[sizeof site.file - 1] = '\0';
    site.line = line;
}

} // namespace

void StartGameMemory(JSContext* cx, size_t limitBytes) {
    StopGameMemory();
    LastSite() = RecordedSite();
    JS::SetOutOfMemoryCallback(cx, OnOutOfMemory, nullptr);
    Current() = std::make_unique<GameMemory>(cx, limitBytes);
    InstallMemoryGate(Current().get());
}

void StopGameMemory() {
    InstallMemoryGate(nullptr);
    platform::SetScriptAllocationCeiling(SIZE_MAX);
    Current().reset();
}

bool GameMemoryExhausted() {
    return Current() && Current()->Exhausted();
}

OutOfMemorySite TakeOutOfMemorySite() {
    RecordedSite& recorded = LastSite();
    OutOfMemorySite site;
    if (recorded.known) {
        site.known = true;
        site.file = recorded.file;
        site.line = static_cast<int>(recorded.line);
    }
    recorded = RecordedSite();
    return site;
}

} // namespace talvex::script
