#pragma once
// Runs the real game headless with an authored input script and reads back what a player would
// see: the status lines, the log file of the run and any error lines that are not the known
// reports of services still to come.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../support/dialogues_watched.h"
#include "level/level_services.h"

namespace headless {

/// One status line: "t=… money=… blocks=… floating=… level=… wave=a/b enemies=… core=… | …".
struct Status {
    double t = 0;
    long money = 0;
    int blocks = 0;
    int floating = 0;
    int level = 0;
    int wavesShown = 0;
    int waveCount = 0;
    int enemies = 0;
    double core = 0;
};

inline std::optional<Status> parseStatus(const std::string& line) {
    Status s;
    if (std::sscanf(line.c_str(),
                    "t=%lf money=%ld blocks=%d floating=%d level=%d wave=%d/%d enemies=%d core=%lf",
                    &s.t, &s.money, &s.blocks, &s.floating, &s.level, &s.wavesShown, &s.waveCount,
                    &s.enemies, &s.core) != 9) {
        return std::nullopt;
    }
    return s;
}

struct Run {
    std::filesystem::path dir;
    int exitCode = -1;
    std::string output;
    std::vector<Status> statuses;
    std::vector<std::string> unexpectedErrors;
    /// Every log file the run wrote, joined.
    std::string log;

    /// How many times the log holds the message.
    int logged(const std::string& message) const {
        int count = 0;
        for (std::size_t at = log.find(message); at != std::string::npos;
             at = log.find(message, at + 1)) {
            ++count;
        }
        return count;
    }
};

/// Runs the game with `arguments` and the script of content/scripts/`script` (none when empty)
/// in the data directory `dir` as it stands (a restart of an earlier run); "{dir}" in
/// `arguments` names it.
/// `environment` goes before the command ("LANG=ru_RU.UTF-8").
inline Run runIn(const std::filesystem::path& dir, const std::string& script,
                 const std::string& arguments, const std::string& environment = "") {
    Run r;
    r.dir = dir;
    // A restart reads only the log files it wrote itself.
    const std::filesystem::path logs = r.dir / "Logs";
    std::vector<std::filesystem::path> earlierLogs;
    if (std::filesystem::is_directory(logs)) {
        for (const auto& entry : std::filesystem::directory_iterator(logs))
            earlierLogs.push_back(entry.path());
    }
    std::string args = arguments;
    for (std::size_t at = args.find("{dir}"); at != std::string::npos; at = args.find("{dir}"))
        args.replace(at, 5, r.dir.string());
    const std::string command =
        environment + (environment.empty() ? "" : " ") + std::string(GC_GAME_EXECUTABLE) +
        " --headless " + args + " --data-dir " + r.dir.string() +
        (script.empty() ? std::string()
                        : " --input " + std::string(GC_SOURCE_DIR) + "/content/scripts/" + script) +
        " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 1024> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe)) r.output += buffer.data();
    const int status = pipe ? pclose(pipe) : -1;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
        if (auto s = parseStatus(line)) r.statuses.push_back(*s);
        if (line.find("[error]") != std::string::npos && !level::ReportsPendingService(line)) {
            r.unexpectedErrors.push_back(line);
        }
    }
    if (std::filesystem::is_directory(logs)) {
        for (const auto& entry : std::filesystem::directory_iterator(logs)) {
            if (std::ranges::find(earlierLogs, entry.path()) != earlierLogs.end()) continue;
            // The folder of the rolling replays sits beside the log files.
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path());
            r.log += std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return r;
}

/// Runs the game as runIn does, in a fresh data directory named after `tag`, which stays until
/// `cleanUp`, so screenshots written there can be read; each of `presentFiles` is made empty
/// there first (marker files the game looks for). Unless asked for fresh, the player
/// has seen every dialogue before.
inline Run run(const std::string& tag, const std::string& script, const std::string& arguments,
               const std::vector<std::string>& presentFiles = {}, bool dialoguesWatched = true) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gc-" + tag + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const std::string& name : presentFiles) std::ofstream(dir / name).flush();
    if (dialoguesWatched) test_support::markDialoguesWatched(dir);
    return runIn(dir, script, arguments);
}

/// As run, with `environment` before the command; with `fresh` false the directory of an
/// earlier run of the same tag is kept, as a second start of the game finds its saves.
inline Run runWith(const std::string& tag, const std::string& script, const std::string& arguments,
                   const std::string& environment, bool fresh = true) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gc-" + tag + "-" + std::to_string(getpid()));
    if (fresh) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        test_support::markDialoguesWatched(dir);
    }
    return runIn(dir, script, arguments, environment);
}

inline void cleanUp(const Run& r) {
    std::filesystem::remove_all(r.dir);
}

}  // namespace headless
