/*
 * Runs a game's page through the run-page script and turns the JSON it leaves behind into a
 * PageReport. Open writes a fresh run folder with the page's configuration, the game's file list
 * and extra files, waits for the script, then reads report.json from that same folder. The script
 * serves the work folder as /test/ and the games folder as /games/, so the addresses written into
 * the JSON have to match those two mounts. Runs of one PageRun share a port and a browser profile.
 */
#include "PageRun.h"

#include "support/FileContents.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace talvex::test {

namespace {

// Makes one shell word. A quote inside closes the string, adds an escaped quote and opens it
// again, so it's becomes 'it'\''s'.
std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Keeps the last count bytes. The dots that mark a cut come on top, so the result can be count + 3
// long.
std::string Tail(const std::string& text, size_t count) {
    return text.size() > count ? "..." + text.substr(text.size() - count) : text;
}

} // namespace

std::string PlayerDir() {
    // Another staging of the player (a bundle's folder) may stand in for the build's.
    const char* other = std::getenv("TALVEX_WEB_PLAYER");
    // A variable that is set but empty counts as unset.
    return other && *other ? other : TALVEX_WEB_PLAYER_DIR;
}

bool PlayerStaged() {
    return std::filesystem::exists(PlayerDir() + "/index.html");
}

std::string DecodeBase64(const std::string& text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        // Both the standard alphabet and the URL-safe one, with - and _, are accepted.
        if (c == '+' || c == '-')
            return 62;
        if (c == '/' || c == '_')
            return 63;
        return -1;
    };
    std::string bytes;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        int v = value(c);
        if (v < 0)
            continue; // padding, line breaks
        // Bits already emitted are never cleared. They shift off the top of the unsigned word, and
        // the 0xff mask below hides those still there.
        bits = bits << 6 | static_cast<uint32_t>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes += static_cast<char>(bits >> count & 0xff);
        }
    }
    return bytes;
}

namespace {

// A port free now on the loopback, for the runs of one PageRun: the page's
// saves are kept per origin, and a second run must be the same origin.
int FreeLoopbackPort() {
    // The address keeps port 0, which asks the system to choose a free port; getsockname then
    // tells which one it took. The result is 0 if any step fails.
    int socketFd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (socketFd >= 0 &&
        bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    // The socket has to be closed before the port is handed on, or it would still occupy it.
    if (socketFd >= 0)
        close(socketFd);
    return port;
}

} // namespace

PageRun::PageRun(const std::string& folder, const std::string& gamesDir, const std::string& player)
    : folder_(folder), gamesDir_(gamesDir), player_(player), port_(FreeLoopbackPort()) {
    std::filesystem::create_directories(folder_);
}

PageReport PageRun::Open(const std::string& game, const PageConfig& config, int timeoutSeconds) {
    std::string run = "run" + std::to_string(++runs_);
    std::string runDir = folder_ + "/" + run;
    // A report.json left by an earlier program run in the same folder would otherwise pass for
    // this run's answer. The profile lies outside the run folder, so it survives.
    std::filesystem::remove_all(runDir);
    std::filesystem::create_directories(runDir + "/files");

    nlohmann::json json;
    json["env"] = nlohmann::json::object();
    for (const auto& [name, value] : config.environment)
        json["env"][name] = value;
    json["extraFiles"] = nlohmann::json::object();
    int extra = 0;
    for (const auto& [path, contents] : config.extraFiles) {
        // Stored under a numbered name, because the page's path may contain folders. In the first
        // run "/talvex/input.txt" could become /test/run1/files/extra1.
        std::string name = "extra" + std::to_string(++extra);
        WriteText(runDir + "/files/" + name, contents);
        json["extraFiles"][path] = "/test/" + run + "/files/" + name;
    }
    json["collect"] = config.collect;
    json["report"] = "/report";
    if (config.stopAfterMs > 0)
        json["stopAfterMs"] = config.stopAfterMs;
    // The events are JSON text already. Malformed text throws here instead of giving a failed
    // report.
    if (!config.events.empty())
        json["events"] = nlohmann::json::parse(config.events);
    // The game as a folder listed in a descriptor; its save/ is the
    // player's own, which the page keeps in the browser.
    nlohmann::json descriptor;
    descriptor["name"] = game;
    descriptor["base"] = "/games/" + game + "/";
    descriptor["files"] = nlohmann::json::array();
    const std::filesystem::path folder = std::filesystem::path(gamesDir_) / game;
    std::vector<std::string> gameFiles;
    // A game without a folder is allowed and gets an empty file list.
    if (std::filesystem::is_directory(folder))
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            std::string relative = std::filesystem::relative(entry.path(), folder).string();
            // The slash belongs to the test: save/a is left out, while saves.txt stays.
            if (entry.is_regular_file() && relative.compare(0, 5, "save/") != 0)
                gameFiles.push_back(relative);
        }
    // Directory iteration has no fixed order; sorting gives the same descriptor for the same
    // files.
    std::sort(gameFiles.begin(), gameFiles.end());
    descriptor["files"] = gameFiles;
    WriteText(runDir + "/game.json", descriptor.dump(2));
    json["game"] = "/test/" + run + "/game.json";
    WriteText(runDir + "/config.json", json.dump(2));

    // The configuration's address in full: the page resolves the addresses
    // in it against it.
    std::string page = "/index.html?config={origin}/test/" + run + "/config.json";
    // The command passes through a shell, so each path and the page address, with its ? and
    // braces, must be quoted.
    std::string command = Quoted(TALVEX_SOURCE_DIR "/tests/web/run-page") + " --player " +
                          Quoted(player_) + " --out " + Quoted(runDir) + " --profile " +
                          Quoted(folder_ + "/profile") + " --mount " + Quoted("/test/=" + folder_) +
                          " --mount " + Quoted("/games/=" + gamesDir_) + " --page " + Quoted(page) +
                          " --timeout " + std::to_string(timeoutSeconds) +
                          (config.isolationHeaders ? "" : " --no-isolation") + " --port " +
                          std::to_string(port_) + " >" + Quoted(runDir + "/run-page.log") + " 2>&1";
    // Blocks until the script ends. This is the raw wait status, so an exit code of 1 appears as
    // 256 in the failure text.
    int status = std::system(command.c_str());

    PageReport report;
    if (status != 0 || !std::filesystem::exists(runDir + "/report.json")) {
        report.failure = "run-page (status " + std::to_string(status) +
                         "): " + ReadText(runDir + "/run-page.log") +
                         "\nChromium's log: " + Tail(ReadText(runDir + "/chromium.log"), 3000);
        return report;
    }
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object and
    // so fails the check below.
    nlohmann::json answer =
        nlohmann::json::parse(ReadText(runDir + "/report.json"), nullptr, false);
    if (!answer.is_object()) {
        report.failure =
            "the report is not a JSON object: " + Tail(ReadText(runDir + "/report.json"), 500);
        return report;
    }
    report.arrived = true;
    // A worker ended by the stop button has no exit code (null).
    auto exitCode = answer.find("exitCode");
    if (exitCode != answer.end() && exitCode->is_number_integer())
        report.exitCode = exitCode->get<int>();
    auto stopped = answer.find("stopped");
    report.stopped = stopped != answer.end() && stopped->is_boolean() && stopped->get<bool>();
    // A member of the wrong kind counts as absent.
    auto member = [&](const char* name, nlohmann::json::value_t kind) {
        // The fallback is an empty array or object of the wanted kind, so the loops below simply
        // run zero times.
        auto found = answer.find(name);
        return found != answer.end() && found->type() == kind ? *found : nlohmann::json(kind);
    };
    // Named copies, since items() only refers to its object and a temporary could be gone before
    // the loop ends.
    const nlohmann::json messages = member("messages", nlohmann::json::value_t::array);
    const nlohmann::json files = member("files", nlohmann::json::value_t::object);
    const nlohmann::json saves = member("saves", nlohmann::json::value_t::array);
    for (const auto& message : messages)
        if (message.is_object())
            report.messages.push_back(
                {message.value("title", std::string()), message.value("text", std::string())});
    auto text = [&](const char* name) {
        auto found = answer.find(name);
        return found != answer.end() && found->is_string() ? found->get<std::string>()
                                                           : std::string();
    };
    report.standardError = text("stderr");
    report.standardOutput = text("stdout");
    // Only a PNG data address is decoded; with any other text report.canvas is left untouched.
    const std::string canvas = text("canvas"), png = "data:image/png;base64,";
    if (canvas.compare(0, png.size(), png) == 0)
        report.canvas = DecodeBase64(canvas.substr(png.size()));
    for (const auto& [path, bytes] : files.items())
        if (bytes.is_string())
            report.files[path] = DecodeBase64(bytes.get<std::string>());
    for (const auto& path : saves)
        if (path.is_string())
            report.saves.push_back(path.get<std::string>());
    return report;
}

// Finds processes by their command line in /proc, so the profile must be spelled exactly as in the
// process's argument.
std::vector<int> ProcessesOfProfile(const std::string& profile) {
    const std::string marker = "--user-data-dir=" + profile;
    std::vector<int> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Only the all-digit entries of /proc are processes.
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::string line = ReadText(entry.path() / "cmdline");
        for (size_t start = 0; start < line.size();) {
            // Arguments in cmdline are separated by null bytes; the last may lack one.
            size_t end = line.find('\0', start);
            if (end == std::string::npos)
                end = line.size();
            // The whole argument must match, so the profile "/a/p" does not also find "/a/p2".
            if (line.compare(start, end - start, marker) == 0) {
                found.push_back(std::stoi(name));
                break;
            }
            start = end + 1;
        }
    }
    return found;
}

// Keys frames by the number in their name: "/capture/frame-0007.png" gives 7, as atoi stops at the
// dot. The length check demands at least one character before ".png". If two names give the same
// number, the later one replaces the earlier.
std::map<int, std::string> CollectedFrames(const PageReport& report, const std::string& folder) {
    std::map<int, std::string> frames;
    std::string prefix = folder + "/frame-";
    for (const auto& [path, bytes] : report.files) {
        if (path.compare(0, prefix.size(), prefix) == 0 && path.size() > prefix.size() + 4 &&
            path.compare(path.size() - 4, 4, ".png") == 0)
            frames[std::atoi(path.c_str() + prefix.size())] = bytes;
    }
    return frames;
}

} // namespace talvex::test
