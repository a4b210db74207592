// talvex-bundle --web: the zip of static files a game site or any web
// server plays a game from, read back with Debian's unzip and tpkpack; and
// --serve, read over HTTP as a browser reads it. The web player folder is a
// small one of the test's own (TALVEX_WEB_PLAYER), so these run without the
// web build; the game is the run tree's demo.
#include "install/InstallShell.h"
#include "support/ChildProcess.h"
#include "support/FullFileSystem.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <set>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace talvex::test;

namespace {

namespace fs = std::filesystem;

const std::string Bundle = TALVEX_DIST_DIR "/talvex-bundle";
const fs::path Demo = fs::path(TALVEX_DIST_DIR) / "games" / "demo";

// A player folder as `make web` stages it: the page, its scripts, the
// engine and its files, one of them below a folder, and a game it was
// tried with.
fs::path MakePlayer(const fs::path& root) {
    const fs::path player = root / "player";
    WriteText(player / "index.html", "<!doctype html><title>player</title>\n");
    WriteText(player / "worker.js", "// worker\n");
    WriteText(player / "talvex.js", "// engine loader\n");
    WriteText(player / "talvex.wasm", std::string("\0asm\1\0\0\0", 8));
    WriteText(player / "extra" / "engine.ini", "[Video]\nDriver=headless.so\n");
    WriteText(player / "game.tpk", "the game the player was staged with");
    WriteText(player / "game.json", "{\"name\": \"tried\", \"package\": \"game.tpk\"}\n");
    return player;
}

// Every regular file below `folder`, relative to it.
std::set<std::string> FilesBelow(const fs::path& folder) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.insert(fs::relative(entry.path(), folder).string());
    return files;
}

// The whole response to one GET of `path` from 127.0.0.1:`port`, empty when
// nothing answered.
std::string HttpGet(int port, const std::string& path) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string response;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string request = "GET " + path + " HTTP/1.0\r\nHost: localhost\r\n\r\n";
        if (write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
            char buffer[65536];
            for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
                response.append(buffer, static_cast<size_t>(n));
        }
    }
    close(fd);
    return response;
}

} // namespace

TEST(WebBundle, TheZipHoldsThePlayerAndTheWholeGameAsItsPackage) {
    const fs::path root = Scratch("web-bundle");
    const fs::path player = MakePlayer(root);
    std::string output;
    ASSERT_EQ(0, Shell("cd '" + root.string() + "' && TALVEX_WEB_PLAYER='" + player.string() +
                           "' '" + Bundle + "' --web '" + Demo.string() + "' demo.zip",
                       &output))
        << output;
    EXPECT_NE(output.find("wrote demo.zip"), std::string::npos) << output;

    // Debian's unzip checks every member's CRC and unpacks the files at the
    // top of the zip, as a game site wants them.
    ASSERT_EQ(0, Shell("unzip -tq '" + (root / "demo.zip").string() + "'", &output)) << output;
    const fs::path site = root / "site";
    ASSERT_EQ(0, Shell("unzip -q '" + (root / "demo.zip").string() + "' -d '" + site.string() + "'",
                       &output))
        << output;
    EXPECT_EQ(FilesBelow(site),
              (std::set<std::string>{"index.html", "worker.js", "talvex.js", "talvex.wasm",
                                     "extra/engine.ini", "game.tpk", "game.json"}));
    for (const char* file : {"index.html", "talvex.wasm", "extra/engine.ini"})
        EXPECT_EQ(ReadText(player / file), ReadText(site / file)) << file;
    // The descriptor the page reads names the game by its folder (its saves
    // are kept by that name) and shows the title from game.inf.
    EXPECT_EQ(ReadText(site / "game.json"),
              "{\"name\": \"demo\", \"title\": \"Talvex Demo\", \"package\": \"game.tpk\"}\n");

    // The package is the game: tpkpack unpacks exactly the demo's files,
    // game.inf with them, and nothing of its saves.
    const fs::path unpacked = root / "unpacked";
    ASSERT_EQ(0, Shell("'" TALVEX_DIST_DIR "/tpkpack' --extract '" + unpacked.string() + "' '" +
                           (site / "game.tpk").string() + "'",
                       &output))
        << output;
    std::set<std::string> game = FilesBelow(Demo);
    for (auto file = game.begin(); file != game.end();)
        file = file->rfind("save/", 0) == 0 || *file == "demo.tpk" ? game.erase(file) : ++file;
    EXPECT_EQ(FilesBelow(unpacked), game);
    EXPECT_TRUE(game.count("game.inf"));
    for (const std::string& file : game)
        EXPECT_TRUE(ReadText(Demo / file) == ReadText(unpacked / file)) << file;
}

TEST(WebBundle, BadInputIsRefusedAndAFailedZipLeavesTheEarlierOne) {
    const fs::path root = Scratch("web-bundle-errors");
    const fs::path player = MakePlayer(root);
    WriteText(root / "nogame" / "readme.txt", "not a game\n");
    const std::string bundle = "cd '" + root.string() + "' && TALVEX_WEB_PLAYER='" +
                               player.string() + "' '" + Bundle + "' --web ";
    struct Case {
        std::string arguments;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"nogame out.zip", 1, "talvex-bundle: nogame has no game.inf"},
        {"'" + Demo.string() + "' missing/out.zip", 1,
         "talvex-bundle: cannot write into the folder " + root.string() + "/missing"},
        {"'" + Demo.string() + "'", 2, "Usage: talvex-bundle GAMEDIR OUT.tar.gz"},
        {"--serve '" + Demo.string() + "' out.zip", 2, "Usage:"},
        {"--port eighty --serve '" + Demo.string() + "'", 2,
         "talvex-bundle: --port takes a port number, not 'eighty'"},
    };
    std::string output;
    for (const Case& c : cases) {
        EXPECT_EQ(c.status, Shell(bundle + c.arguments, &output)) << c.arguments;
        EXPECT_NE(output.find(c.message), std::string::npos) << c.arguments << ": " << output;
    }
    EXPECT_EQ(2, Shell("'" + Bundle + "' --serve '" + Demo.string() + "'", &output));
    EXPECT_NE(output.find("--serve serves the web bundle; use it with --web"), std::string::npos)
        << output;

    // Without a built web player the message says how to build it.
    EXPECT_EQ(1, Shell("cd '" + root.string() + "' && TALVEX_WEB_PLAYER='" + root.string() +
                           "/none' '" + Bundle + "' --web '" + Demo.string() + "' out.zip",
                       &output));
    EXPECT_NE(output.find("talvex-bundle: the web player is not built (no " + root.string() +
                          "/none/index.html); 'make web' in the source tree builds it"),
              std::string::npos)
        << output;
    EXPECT_EQ(FilesBelow(root).count("out.zip"), 0u);

    // A full disk: the earlier zip stays as it was, nothing else is left.
    FullFileSystem disk((root / "full").string());
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason();
    WriteText(root / "full" / "demo.zip", "the earlier zip");
    disk.Fill();
    EXPECT_EQ(1, Shell(bundle + "'" + Demo.string() + "' full/demo.zip", &output));
    EXPECT_NE(output.find("talvex-bundle: no space left on the disk of " + root.string() +
                          "/full; full/demo.zip is unchanged"),
              std::string::npos)
        << output;
    EXPECT_TRUE(ReadText(root / "full" / "demo.zip") == "the earlier zip");
    EXPECT_EQ(FilesBelow(root / "full"), (std::set<std::string>{"demo.zip", "filler"}));
}

TEST(WebBundle, ServeSendsTheIsolationHeadersAndRemovesItsFolderWhenStopped) {
    const fs::path root = Scratch("web-serve");
    const fs::path player = MakePlayer(root);
    const fs::path temporary = root / "tmp";
    fs::create_directories(temporary);
    ChildEnvironment environment;
    environment.Set("TALVEX_WEB_PLAYER", player.string()).Set("TMPDIR", temporary.string());
    const fs::path log = root / "serve.txt";
    ChildProcess server(root.string(), {Bundle, "--web", "--serve", "--port", "0", Demo.string()},
                        environment, log.string());

    // It says where it serves.
    int port = 0;
    const std::string prefix = "serving demo at http://localhost:";
    for (int attempt = 0; attempt < 250 && port == 0 && server.Running(); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::string text = ReadText(log);
        const size_t at = text.find(prefix);
        if (at != std::string::npos && text.find("/ (Ctrl+C stops)", at) != std::string::npos)
            port = std::atoi(text.c_str() + at + prefix.size());
    }
    ASSERT_GT(port, 0) << ReadText(log);

    struct Case {
        std::string path;
        std::string type;
    };
    for (const Case& c :
         {Case{"/", "text/html"}, Case{"/talvex.wasm", "application/wasm"},
          Case{"/worker.js", "text/javascript"}, Case{"/game.tpk", "application/octet-stream"}}) {
        const std::string response = HttpGet(port, c.path);
        ASSERT_EQ(response.rfind("HTTP/1.0 200", 0), 0u) << c.path << ": " << response;
        const std::string head = response.substr(0, response.find("\r\n\r\n"));
        for (const std::string& header :
             {std::string("\r\nCross-Origin-Opener-Policy: same-origin\r\n"),
              std::string("\r\nCross-Origin-Embedder-Policy: require-corp\r\n"),
              "\r\nContent-type: " + c.type + "\r\n"})
            EXPECT_NE((head + "\r\n").find(header), std::string::npos) << c.path << ": " << head;
    }
    // The package served is the game's, not the one the player came with.
    const std::string package = HttpGet(port, "/game.tpk");
    EXPECT_EQ(package.find("the game the player was staged with"), std::string::npos);
    EXPECT_EQ(package.substr(package.find("\r\n\r\n") + 4, 4), ".tpk");

    // Another server on the same port is refused in words.
    std::string output;
    EXPECT_EQ(1, Shell("TALVEX_WEB_PLAYER='" + player.string() + "' TMPDIR='" + temporary.string() +
                           "' '" + Bundle + "' --web --serve --port " + std::to_string(port) +
                           " '" + Demo.string() + "'",
                       &output));
    EXPECT_NE(output.find("talvex-bundle: port " + std::to_string(port) +
                          " is in use; give another with --port N"),
              std::string::npos)
        << output;

    // Stopped by its pid, it leaves no folder behind.
    server.Stop();
    EXPECT_TRUE(fs::is_empty(temporary));
}

TEST(WebBundle, TheInstalledBundlerPacksThePlayerThatMakeInstallPutInShare) {
    const fs::path staged = fs::path(TALVEX_DIST_DIR).parent_path() / "web" / "player";
    if (!fs::is_regular_file(staged / "index.html"))
        GTEST_SKIP() << "no web player staged in " << staged << " (make web)";
    const fs::path root = Scratch("web-installed");
    std::string output;
    ASSERT_EQ(0, Shell("DESTDIR='" + (root / "dest").string() + "' cmake --install '" +
                           fs::path(TALVEX_DIST_DIR).parent_path().string() + "' --prefix /opt/t",
                       &output))
        << output;
    const fs::path prefix = root / "dest" / "opt" / "t";
    std::set<std::string> player = FilesBelow(staged);
    player.erase("game.tpk");
    EXPECT_EQ(FilesBelow(prefix / "share/talvex/web"), player);

    ASSERT_EQ(0, Shell("cd '" + root.string() + "' && env -u TALVEX_WEB_PLAYER '" +
                           (prefix / "bin/talvex-bundle").string() + "' --web '" +
                           (prefix / "share/talvex/games/demo").string() + "' demo.zip",
                       &output))
        << output;
    ASSERT_EQ(0, Shell("unzip -q '" + (root / "demo.zip").string() + "' -d '" +
                       (root / "site").string() + "'"));
    player.insert({"game.tpk", "game.json"});
    EXPECT_EQ(FilesBelow(root / "site"), player);
}
