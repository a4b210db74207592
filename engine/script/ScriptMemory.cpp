/*
 * Holds a running game to its memory limit by measuring how far the allocator's count and the
 * collected heap together have grown past a baseline. The engine's allocations ask through Admit,
 * the interrupt callback through Exhausted, and both collect garbage before they give up. Each
 * collection also renews the ceiling handed to the platform's allocator. Separately, the
 * out-of-memory callback records a script line, which is taken once.
 */
#include "script/ScriptMemory.h"

#include "platform/HeapUse.h"

#include <cstdint>
#include <cstring>
#include <js/GCAPI.h>
#include <js/HeapAPI.h>
#include <js/MemoryCallbacks.h>
#include <jsapi.h>

namespace talvex::script {

namespace {

// Called at the place that ran out, before the stack unwinds.
void OnOutOfMemory(JSContext* cx, void* data) {
    JS::AutoFilename file;
    unsigned line = 0;
    GameMemory::RecordedSite& site = *static_cast<GameMemory::RecordedSite*>(data);
    site.known = JS::DescribeScriptedCaller(cx, &file, &line);
    if (!site.known)
        return;
    // strncpy leaves no terminator when the name fills the field, so the next line sets one.
    std::strncpy(site.file, file.get() ? file.get() : "", sizeof site.file - 1);
    site.file[sizeof site.file - 1] = '\0';
    site.line = line;
}

} // namespace

GameMemory::GameMemory(JSContext* cx, size_t limitBytes)
    : cx_(cx), full_(limitBytes / 10 * 9), baseline_(InUse()), thread_(std::this_thread::get_id()) {
    JS::SetOutOfMemoryCallback(cx_, OnOutOfMemory, &site_);
    UpdateCeiling();
    InstallMemoryGate(this);
}

GameMemory::~GameMemory() {
    InstallMemoryGate(nullptr);
    platform::SetScriptAllocationCeiling(SIZE_MAX);
    JS::SetOutOfMemoryCallback(cx_, nullptr, nullptr);
}

bool GameMemory::Admit(size_t bytes) {
    // Tried first because it needs no collection, which another thread or a busy heap could not
    // run.
    if (Fits(bytes))
        return true;
    if (std::this_thread::get_id() != thread_ || JS::RuntimeHeapIsBusy())
        return false;
    Collect();
    return Fits(bytes);
}

bool GameMemory::Exhausted() {
    UpdateCeiling();
    if (Fits(0))
        return false;
    Collect();
    return !Fits(0);
}

size_t GameMemory::InUse() const {
    return platform::HeapBytesInUse() + JS_GetGCParameter(cx_, JSGC_BYTES);
}

size_t GameMemory::Used() const {
    size_t now = InUse();
    return now > baseline_ ? now - baseline_ : 0;
}

bool GameMemory::Fits(size_t bytes) const {
    size_t used = Used();
    // Comparing with the remainder avoids overflow in a sum: with 90 allowed and 80 used, 10 fits
    // and 11 does not.
    return used <= full_ && bytes <= full_ - used;
}

void GameMemory::Collect() {
    JS_GC(cx_);
    UpdateCeiling();
}

// The allocator's count at which the game is full, for the script
// engine's large allocations; the collected heap is taken as it is now.
void GameMemory::UpdateCeiling() {
    size_t collected = JS_GetGCParameter(cx_, JSGC_BYTES);
    size_t ceiling = baseline_ + full_;
    platform::SetScriptAllocationCeiling(ceiling > collected ? ceiling - collected : 0);
}

OutOfMemorySite GameMemory::TakeOutOfMemorySite() {
    OutOfMemorySite site;
    if (site_.known) {
        site.known = true;
        site.file = site_.file;
        site.line = static_cast<int>(site_.line);
    }
    // Cleared so that a later error is not given this place.
    site_ = RecordedSite();
    return site;
}

} // namespace talvex::script
