// Saves committed the engine's two ways (one file at once, common/OutputFile;
// many together, common/OutputFileBatch), and one the way the game's save
// writer names it (an existing file of another case, stale temporaries of an
// interrupted save removed first), run in a worker by the saves page
// (saves.html). What the page should be told, in order, is printed between
// them; the last save is left unfinished, as by a game stopped while writing.
#include "common/FileDescriptor.h"
#include "common/OutputFile.h"
#include "common/OutputFileBatch.h"
#include "platform/IniFile.h"
#include "shell/SaveFolderListing.h"

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace talvex;

namespace {

void Say(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
}

bool Write(const std::string& path, const std::string& text) {
    return WriteWholeFile(path, std::vector<unsigned char>(text.begin(), text.end()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const std::string game = argv[1];
    const std::string save = game + "/save";

    // The engine makes the save folder when it is missing.
    mkdir(save.c_str(), 0777);

    // What the page stored last time, put back before main.
    if (FILE* restored = std::fopen((save + "/restored.sav").c_str(), "rb")) {
        char text[64] = {};
        std::fread(text, 1, sizeof text - 1, restored);
        std::fclose(restored);
        std::printf("restored %s\n", text);
        std::fflush(stdout);
    }

    Write(save + "/first.sav", "one");
    Write(save + "/first.sav", "two");
    Write(game + "/notes.txt", "no save");

    mkdir((save + "/sub").c_str(), 0777);
    FileDescriptor folder(open((save + "/sub").c_str(), O_RDONLY | O_DIRECTORY));
    OutputFileBatch batch;
    int error = 0;
    batch.Add(folder.Get(), "a.sav", "alpha", error);
    batch.Add(folder.Get(), "b.sav", "beta", error);
    Say("committing");
    batch.Commit([](size_t, int) { Say("batch failed"); });

    unlink((save + "/gone.sav").c_str());

    // "case.sav" when the folder holds "Case.SAV" (restored) and a temporary
    // an interrupted save of it left.
    if (FILE* stale = std::fopen((save + "/Case.SAV.tmp-AbC123").c_str(), "wb"))
        std::fclose(stale);
    FileDescriptor saveFolder(open(save.c_str(), O_RDONLY | O_DIRECTORY));
    shell::SaveFolderListing listing;
    const std::string name = listing.EntryName(saveFolder.Get(), "case.sav");
    listing.RemoveStaleTemporaries(saveFolder.Get(), name);
    platform::IniFile document;
    platform::SetString(document, "hero", "name", "Ada");
    if (!platform::Save(document, saveFolder.Get(), name, error))
        Say("save failed");
    struct stat info;
    if (stat((save + "/Case.SAV.tmp-AbC123").c_str(), &info) == 0)
        Say("the stale temporary is still there");

    OutputFile unfinished;
    unfinished.Open(save + "/unfinished.sav");
    unfinished.Write("half", 4);
    Say("ready");
    // Stopped from outside, as the page's stop button stops a game.
    volatile bool running = true;
    while (running) {
    }
    return 0;
}
