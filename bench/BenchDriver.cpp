/*
 * Makes a single attempt per process to load the headless driver from inside the run tree, and
 * gives every caller the stored outcome.
 */
#include "bench/BenchDriver.h"

#include "graphics/VideoDriver.h"
#include "startup/EngineConfig.h"

#include <unistd.h>

bool LoadBenchDriver(std::string& error) {
    static const std::string failure = [] {
        char cwd[4096];
        if (!getcwd(cwd, sizeof cwd) || chdir(TALVEX_DIST_DIR) != 0)
            return std::string("no run tree");
        EngineConfig config;
        config.driver = "headless.so";
        config.defaultWidth = 320;
        config.defaultHeight = 240;
        bool loaded = LoadVideoDriver(nullptr, config);
        // chdir stands first in the condition, so the old working directory is restored even when
        // loading failed.
        if (chdir(cwd) != 0 || !loaded)
            return std::string("the headless driver did not load");
        return std::string();
    }();
    error = failure;
    return failure.empty();
}
