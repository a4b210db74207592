// The C library of the web build has no syncfs(). The page's file system
// is memory that the page persists itself, so there is nothing to sync;
// failing as an unsupported call makes callers sync file by file instead,
// each of which succeeds.
#include <cerrno>

extern "C" int syncfs(int) {
    errno = ENOSYS;
    return -1;
}
