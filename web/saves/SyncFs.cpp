// syncfs for the web build, which the C library of emscripten declares but
// does not have: the engine's batch of saves (common/OutputFileBatch) syncs
// each file system once before it renames the files into place. MEMFS has no
// disk to wait for; a save reaches the page's storage when it is renamed
// into place (web/player/saveflush.js), so there is nothing to do but say
// whether `fd` is open.
#include <sys/stat.h>
#include <unistd.h>

extern "C" int syncfs(int fd) {
    struct stat info;
    return fstat(fd, &info) == 0 ? 0 : -1;
}
