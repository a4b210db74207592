#pragma once
// ALSA prints its own errors on standard error, eight lines for each device
// it cannot open when there is no sound card. While this object lives those
// are silenced; audio start-up says in one line of its own that there is no
// sound output instead.
#include "platform/SharedLibrary.h"

namespace talvex::audio {

class QuietSoundLibrary {
public:
    // Loads ALSA (the library SDL loads too, so the setting reaches SDL's
    // use of it) and gives it an error handler that prints nothing. Does
    // nothing where ALSA is not installed.
    void Silence();
    void Release() { library_.Close(); }

private:
    platform::SharedLibrary library_;
};

} // namespace talvex::audio
