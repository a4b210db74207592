/*
 * Loads ALSA's library and installs an empty error handler in it; repeated calls reuse the open
 * library.
 */
#include "audio/QuietSoundLibrary.h"

namespace talvex::audio {

namespace {

// ALSA's snd_lib_error_handler_t.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

} // namespace

void QuietSoundLibrary::Silence() {
    if (!library_.IsOpen() && !library_.Open("libasound.so.2"))
        return;
    auto setHandler =
        reinterpret_cast<SetAlsaErrorHandler>(library_.Symbol("snd_lib_error_set_handler"));
    // Without this symbol there is no way to set a handler, and ALSA's messages stay as they are.
    if (setHandler)
        setHandler(IgnoreAlsaError);
}

} // namespace talvex::audio
