/*
 * Passes subsystem starts and ends to SDL under one shared mutex.
 */
#include "platform/SdlSubsystems.h"

#include <SDL.h>
#include <mutex>

namespace talvex::platform {

namespace {

// Created on first use, which C++ makes safe even when two threads arrive together.
std::mutex& SubsystemMutex() {
    static std::mutex mutex;
    return mutex;
}

} // namespace

bool StartSdlSubsystem(uint32_t flags) {
    std::lock_guard<std::mutex> lock(SubsystemMutex());
    return SDL_InitSubSystem(flags) == 0;
}

void EndSdlSubsystem(uint32_t flags) {
    std::lock_guard<std::mutex> lock(SubsystemMutex());
    SDL_QuitSubSystem(flags);
}

} // namespace talvex::platform
