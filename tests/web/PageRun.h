#pragma once
// Runs a game in the web player in headless Chromium and reads what the
// page reports (its test mode): tests/web/run-page serves the staged player
// (build/web/player), the game and the test's own files on the loopback
// with the headers that isolate the page, opens it in Chromium under a
// profile folder of the run's own, and ends Chromium by its pid.
#include <map>
#include <string>
#include <vector>

namespace talvex::test {

// The page's test configuration (config.json).
struct PageConfig {
    std::map<std::string, std::string> environment;
    // Files written into the worker's file system before the engine starts:
    // its path there -> the file's contents (served to the page from the
    // run's folder).
    std::map<std::string, std::string> extraFiles;
    // Folders of the worker's file system whose files come back in the report.
    std::vector<std::string> collect;
    // The page's stop button is pressed this long after the first frame; 0: never.
    int stopAfterMs = 0;
    // Key and mouse events the page dispatches after the first frame, as a
    // JSON array (docs/web.md, "Test mode"); empty: none.
    std::string events;
    // Whether the server sends the cross-origin isolation headers.
    bool isolationHeaders = true;
};

struct PageMessage {
    std::string title, text;
};

struct PageReport {
    bool arrived = false; // the page posted its report in time
    std::string failure;  // why not: run-page's words and Chromium's log
    int exitCode = -1;    // -1 when the page had none (the stop button ended the worker)
    bool stopped = false; // ended by the stop button
    std::vector<PageMessage> messages;
    std::string standardError, standardOutput;
    std::map<std::string, std::string> files; // collected: path -> bytes
    std::vector<std::string> saves;           // save files the page holds
    std::string canvas;                       // a PNG of what the page's canvas showed at the end
};

// Where the web player is staged (build/web/player, or TALVEX_WEB_PLAYER
// when set), and whether it is there.
std::string PlayerDir();
bool PlayerStaged();

// Each Open is one Chromium run on the page; runs of one PageRun share the
// profile folder (what the page keeps in IndexedDB survives from run to run).
class PageRun {
public:
    // The served games come from `gamesDir` (a run tree's games/); the run's
    // files (config, extra files, report, logs) go to `folder`, the profile
    // to `folder`/profile. `player` is the page's folder.
    PageRun(const std::string& folder, const std::string& gamesDir,
            const std::string& player = PlayerDir());

    PageReport Open(const std::string& game, const PageConfig& config, int timeoutSeconds = 120);

    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
    std::string gamesDir_;
    std::string player_;
    int runs_ = 0;
    int port_ = 0; // every run's server, so that the runs share the page's origin
};

// The collected files below `folder` named frame-NNNNNN.png, by number.
std::map<int, std::string> CollectedFrames(const PageReport& report, const std::string& folder);

std::string DecodeBase64(const std::string& text);

// Process ids of the processes whose command line names `profile` as their
// profile folder (Chromium's browser and its helpers).
std::vector<int> ProcessesOfProfile(const std::string& profile);

} // namespace talvex::test
