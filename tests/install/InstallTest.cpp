// The build's installed layout (cmake --install into a scratch DESTDIR), the
// Debian package, and a game bundle unpacked and played, each run the way a
// player meets it: the real programs, headless, from another folder.
#include "common/FileHandle.h"
#include "install/InstallShell.h"
#include "support/FullFileSystem.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace talvex::test;

namespace {

namespace fs = std::filesystem;

const fs::path Build = fs::path(TALVEX_DIST_DIR).parent_path();

// A game that counts its runs in a save file, after waiting for a key when
// `waitForKey` (so a playback can press F12 first).
void AddCountingGame(const fs::path& folder, const std::string& name, bool waitForKey = false) {
    WriteText(folder / "game.inf", "name=" + name + "\nscript=main.js\n");
    WriteText(folder / "scripts" / "main.js",
              std::string("function game() {\n") + (waitForKey ? "    GetKey();\n" : "") +
                  "    var f = OpenFile('runs');\n"
                  "    f.write('count', f.read('count', 0) + 1);\n}\n");
}

// Takes the owner's right to write `folder` away while it lives, and gives
// it back, so the scratch folder stays removable by whoever ran the test.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(fs::path folder) : folder_(std::move(folder)) {
        fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::remove);
    }
    ~ReadOnlyFolder() {
        std::error_code error;
        fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::add, error);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    fs::path folder_;
};

// Environment for headless runs without a display.
const char* const Headless =
    "env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy TALVEX_CLOCK=virtual ";

} // namespace

TEST(Install, LayoutOnThePathWithXdgSettingsGamesSavesAndScreenshots) {
    const fs::path root = Scratch("installed");
    const fs::path destdir = root / "dest";
    ASSERT_EQ(0, Shell("DESTDIR='" + destdir.string() + "' cmake --install '" + Build.string() +
                       "' --prefix /opt/talvex"));
    const fs::path prefix = destdir / "opt" / "talvex";
    for (const char* file :
         {"bin/talvex", "bin/talvex-config", "bin/talvex-bundle", "bin/tpkpack", "bin/mapimport",
          "bin/spriteimport", "lib/talvex/video/software.so", "lib/talvex/video/headless.so",
          "share/talvex/engine.ini", "share/talvex/system/system.ini",
          "share/talvex/system/system.rfn", "share/talvex/games/demo/game.inf",
          "share/applications/talvex.desktop", "share/icons/hicolor/64x64/apps/talvex.png"})
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    // The run tree's own list of source game folders is not installed.
    EXPECT_FALSE(fs::exists(prefix / "share/talvex/system/game-folders.txt"));
    EXPECT_FALSE(fs::exists(prefix / "share/talvex/system/video"));
    const std::string desktop = ReadText(prefix / "share/applications/talvex.desktop");
    EXPECT_NE(std::string::npos, desktop.find("\nExec=talvex\n")) << desktop;
    EXPECT_NE(std::string::npos, desktop.find("\nIcon=talvex\n")) << desktop;

    // The player: a home of their own, and (when the test runs as root) no
    // right to write the shared games, as on a real installation.
    const fs::path home = root / "home";
    const fs::path data = home / "data";
    const fs::path config = home / "config";
    fs::create_directories(home);
    AddCountingGame(prefix / "share/talvex/games/shared", "Shared Game");
    std::string player;
    std::optional<ReadOnlyFolder> sharedGames;
    if (geteuid() == 0) {
        ASSERT_EQ(0, Shell("chown -R 65534:65534 '" + home.string() + "'"));
        player = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    } else {
        sharedGames.emplace(prefix / "share/talvex/games/shared");
    }
    const std::string environment = std::string(Headless) + "HOME='" + home.string() +
                                    "' XDG_CONFIG_HOME='" + config.string() + "' XDG_DATA_HOME='" +
                                    data.string() + "' ";
    const std::string bin = (prefix / "bin").string();

    std::string output;
    ASSERT_EQ(0, Shell("cd / && " + environment + player + "'" + bin + "/talvex-config' --defaults",
                       &output))
        << output;
    EXPECT_NE(std::string::npos,
              ReadText(config / "talvex/engine.ini").find("[Video]\nDriver=software.so\n"));
    ASSERT_EQ(0, Shell(player + "sh -c \"printf '[Video]\\nDriver=headless.so\\n' > '" +
                       (config / "talvex/engine.ini").string() + "'\""));

    // A shared game whose folder the player cannot write saves in the XDG
    // data folder, and reads that save back the next time.
    for (int run = 1; run <= 2; ++run) {
        ASSERT_EQ(0, Shell("cd / && " + environment + player + "'" + bin + "/talvex' -game shared",
                           &output))
            << output;
        EXPECT_EQ("count=" + std::to_string(run) + "\n\n",
                  ReadText(data / "talvex/saves/shared/runs"));
    }
    EXPECT_FALSE(fs::exists(prefix / "share/talvex/games/shared/save"));

    // The start-up made the player's games folder; a game there saves in its
    // own folder, and F12 puts its picture among the player's data.
    ASSERT_TRUE(fs::is_directory(data / "talvex/games"));
    AddCountingGame(data / "talvex/games/mine", "My Game", true);
    if (!player.empty()) {
        ASSERT_EQ(0, Shell("chown -R 65534:65534 '" + data.string() + "'"));
    }
    WriteText(home / "keys.txt", "500 press F12\n");
    ASSERT_EQ(0, Shell("cd / && " + environment + "TALVEX_INPUT='" + (home / "keys.txt").string() +
                           "' " + player + "'" + bin + "/talvex' -game mine",
                       &output))
        << output;
    EXPECT_EQ("count=1\n\n", ReadText(data / "talvex/games/mine/save/runs"));
    EXPECT_NE(std::string::npos,
              output.find("screenshot written to " + data.string() + "/talvex/screenshots/mine-"))
        << output;
}

TEST(Install, DebianPackageHoldsTheLayoutAndNamesTheRuntimeLibraries) {
    const fs::path root = Scratch("deb");
    std::string output;
    ASSERT_EQ(
        0, Shell("cd '" + Build.string() + "' && cpack -G DEB -B '" + root.string() + "'", &output))
        << output;
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(root))
        if (entry.path().extension() == ".deb")
            deb = entry.path();
    ASSERT_FALSE(deb.empty()) << output;
    EXPECT_EQ("talvex_0.1.0_amd64.deb", deb.filename().string());

    std::string contents;
    ASSERT_EQ(0, Shell("dpkg-deb --contents '" + deb.string() + "'", &contents));
    for (const char* file :
         {"./usr/bin/talvex\n", "./usr/bin/talvex-config\n", "./usr/bin/tpkpack\n",
          "./usr/lib/talvex/video/software.so\n", "./usr/share/talvex/system/system.ini\n",
          "./usr/share/talvex/games/demo/game.inf\n", "./usr/share/applications/talvex.desktop\n"})
        EXPECT_NE(std::string::npos, contents.find(file)) << file;

    std::string depends;
    ASSERT_EQ(0, Shell("dpkg-deb --field '" + deb.string() + "' Depends", &depends));
    for (const char* library :
         {"libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libmozjs-102-0", "libpng16-16", "libc6"})
        EXPECT_NE(std::string::npos, depends.find(library)) << depends;
}

TEST(Bundle, UnpackedAnywhereItPlaysItsGameFromThePackage) {
    const fs::path root = Scratch("bundle");
    AddCountingGame(root / "src" / "quest", "Quest");
    WriteText(root / "src" / "quest" / "save" / "runs",
              "count=41\n"); // the author's own, not shipped
    std::string output;
    ASSERT_EQ(0, Shell("cd '" + root.string() +
                           "' && '" TALVEX_DIST_DIR "/talvex-bundle' src/quest quest.tar.gz",
                       &output))
        << output;

    const fs::path unpacked = root / "elsewhere";
    fs::create_directories(unpacked);
    ASSERT_EQ(0, Shell("tar -C '" + unpacked.string() + "' -xzf '" +
                       (root / "quest.tar.gz").string() + "'"));
    const fs::path top = unpacked / "quest";
    for (const char* file :
         {"play", "engine", "config.exe", "engine.ini", "system/system.ini", "system/system.rfn",
          "system/video/software.so", "system/video/headless.so", "games/quest/game.inf",
          "games/quest/quest.tpk"})
        EXPECT_TRUE(fs::is_regular_file(top / file)) << file;
    // The game travels as its package only.
    EXPECT_FALSE(fs::exists(top / "games/quest/scripts"));
    EXPECT_FALSE(fs::exists(top / "games/quest/save"));
    EXPECT_FALSE(fs::exists(top / "system/game-folders.txt"));
    EXPECT_NE(std::string::npos, ReadText(top / "engine.ini").find("Driver=software.so\n"));

    // Headless, started from another folder.
    WriteText(top / "engine.ini", "[Video]\nDriver=headless.so\n");
    for (int run = 1; run <= 2; ++run) {
        ASSERT_EQ(0, Shell("cd / && " + std::string(Headless) + "'" + (top / "play").string() + "'",
                           &output))
            << output;
        EXPECT_EQ("count=" + std::to_string(run) + "\n\n", ReadText(top / "games/quest/save/runs"));
    }

    EXPECT_EQ(2, Shell("'" TALVEX_DIST_DIR "/talvex-bundle' only-one-argument", &output));
    EXPECT_NE(std::string::npos, output.find("Usage: talvex-bundle GAMEDIR OUT.tar.gz"));
    EXPECT_EQ(
        1, Shell("'" TALVEX_DIST_DIR "/talvex-bundle' '" + root.string() + "' x.tar.gz", &output));
    EXPECT_NE(std::string::npos, output.find("has no game.inf")) << output;
}

TEST(Bundle, AFailedBundleLeavesTheOldArchiveAndLinksAreReplacedNotFollowed) {
    const fs::path root = Scratch("bundle-failures");
    AddCountingGame(root / "src" / "quest", "Quest");
    const std::string bundle =
        "cd '" + root.string() + "' && '" TALVEX_DIST_DIR "/talvex-bundle' src/quest ";
    std::string output;

    // A link at the output's name: the archive takes the link's place.
    WriteText(root / "victim.txt", "not an archive");
    fs::create_symlink(root / "victim.txt", root / "linked.tar.gz");
    ASSERT_EQ(0, Shell(bundle + "linked.tar.gz", &output)) << output;
    EXPECT_TRUE(ReadText(root / "victim.txt") == "not an archive") << "written through the link";
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(root / "linked.tar.gz")));
    EXPECT_EQ(0, Shell("tar -tzf '" + (root / "linked.tar.gz").string() + "' quest/play"));

    // A folder that is missing, or mounted read-only (which holds for root too).
    EXPECT_EQ(1, Shell(bundle + "missing/quest.tar.gz", &output));
    EXPECT_NE(
        output.find("talvex-bundle: cannot write into the folder " + root.string() + "/missing"),
        std::string::npos)
        << output;
    fs::create_directories(root / "readonly");
    if (mount("tmpfs", (root / "readonly").c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0) {
        EXPECT_EQ(1, Shell(bundle + "readonly/quest.tar.gz", &output));
        EXPECT_NE(output.find("cannot write into the folder"), std::string::npos) << output;
        umount2((root / "readonly").c_str(), MNT_DETACH);
    }

    // A full disk: the earlier archive stays as it was, nothing else is left.
    FullFileSystem disk((root / "full").string());
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason();
    WriteText(root / "full" / "quest.tar.gz", "the earlier archive");
    disk.Fill();
    EXPECT_EQ(1, Shell(bundle + "full/quest.tar.gz", &output));
    EXPECT_NE(output.find("talvex-bundle: no space left on the disk of " + root.string() +
                          "/full; full/quest.tar.gz is unchanged"),
              std::string::npos)
        << output;
    EXPECT_TRUE(ReadText(root / "full" / "quest.tar.gz") == "the earlier archive")
        << "the earlier archive was replaced";
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(root / "full"))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"filler", "quest.tar.gz"}));
}
