/*
 * Turns game.inf in the current directory into an IniFile document, which stays empty when the
 * file is absent or cannot be opened.
 */
#include "shell/GameInf.h"

#include "shell/GameFolder.h"

#include <cstdio>
#include <sys/stat.h>

namespace talvex::shell {

platform::IniFile ReadGameInf(bool report) {
    platform::IniFile doc;
    // Only this name, as it always was: no case-blind look for another.
    struct stat info;
    // lstat describes the link itself, not its target, so the S_ISLNK test below can tell a
    // refused link from other failures.
    if (lstat("game.inf", &info) != 0)
        return doc;
    FileDescriptor file = OpenInsideGameFolder("game.inf");
    if (!file.Valid()) {
        if (report && S_ISLNK(info.st_mode))
            std::fprintf(stderr, "game.inf not read: it is a link that leads out of the game's "
                                 "folder (or to no file)\n");
        return doc;
    }
    FilePtr stream(fdopen(file.Get(), "rb"));
    if (stream)
        file.Release();
    platform::Load(doc, std::move(stream));
    return doc;
}

} // namespace talvex::shell
