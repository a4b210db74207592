/*
 * Turns each audio request into one message for the page. The four public functions all go through
 * talvex_post_audio, a JavaScript function, and mark a value they do not have with a null path or
 * a -1, which it then leaves out of the message.
 */
#include "web/audio/PagePost.h"

#include <emscripten.h>

namespace {

// The bytes are copied out of the module's memory into a buffer of their
// own, which is transferred to the page.
EM_JS(void, talvex_post_audio,
      (const char* operation, const char* path, const uint8_t* bytes, int size, int slot,
       int volume, int absolute),
      {
          var message = {t : 'audio', op : UTF8ToString(operation)};
          var transfer = [];
          if (path) {
              message.path = UTF8ToString(path);
              // Transferring detaches a buffer from its sender, so it has to be this copy and not
              // the memory behind HEAPU8.
              var buffer = HEAPU8.slice(bytes, bytes + size).buffer;
              message.bytes = buffer;
              transfer.push(buffer);
          }
          if (slot >= 0)
              message.slot = slot;
          if (volume >= 0)
              message.volume = volume;
          if (operation && UTF8ToString(operation) == 'sound')
              message.absolute = !!absolute;
          if (Module['talvexPost'])
              Module['talvexPost'](message, transfer);
          else if (typeof postMessage == 'function') // none under node
              postMessage(message, transfer);
      });

} // namespace

namespace talvex::audio {

// An empty path is still a non-null pointer, so the bytes are sent with it. The flag crosses into
// JavaScript as 0 or 1 and is turned back into a boolean there.
void PostSound(int slot, const std::string& path, const std::vector<uint8_t>& bytes, int volume,
               bool absolute) {
    talvex_post_audio("sound", path.c_str(), bytes.data(), static_cast<int>(bytes.size()), slot,
                      volume, absolute ? 1 : 0);
}

// Music has no ring slot, so -1 keeps that field out of the message.
void PostMusic(const std::string& path, const std::vector<uint8_t>& bytes, int volume) {
    talvex_post_audio("music", path.c_str(), bytes.data(), static_cast<int>(bytes.size()), -1,
                      volume, 0);
}

void PostOperation(const char* operation) {
    talvex_post_audio(operation, nullptr, nullptr, 0, -1, -1, 0);
}

// A volume of 0 is sent like any other; only a negative one would be left out.
void PostVolume(const char* operation, int volume) {
    talvex_post_audio(operation, nullptr, nullptr, 0, -1, volume, 0);
}

} // namespace talvex::audio
