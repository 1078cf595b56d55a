/*
 * Collects what a run starts from into a ReplayStart and later turns that back into options and
 * files. For a recording, describeStart() takes the content checksum from folderChecksum() and the
 * saves from playSaves(). For a replay, startMismatch() compares version and content first,
 * writeSaves() fills an empty folder, and optionsOf() restores the settings. An option copied in
 * describeStart() needs its counterpart in optionsOf(), or it is recorded but has no effect on the
 * replayed run.
 */
#include "app/replay_start.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/application.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/render/sprite.h"

namespace app {
namespace fs = std::filesystem;

namespace {

// Telemetry only: the statistics record with the player's identifier, and the server settings.
constexpr std::string_view kLeftOut[] = {"stat.data", "statistics.json"};

bool leftOut(const std::string& name) {
    if (std::ranges::find(kLeftOut, name) != std::end(kLeftOut)) return true;
    // Half-written temporaries and saves set aside as damaged are not read by play.
    return name.find(".tmp") != std::string::npos || name.find(".damaged-") != std::string::npos;
}

std::string readBytes(const fs::path& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ok = !in.bad();
    return bytes;
}

std::string hex64(std::uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, v);
    return text;
}

}  // namespace

const char* gameVersion() {
    return GC_GAME_VERSION;
}

std::uint64_t folderChecksum(const std::string& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    // Directory order is unspecified, so without the sort the same files could give different
    // sums.
    std::sort(files.begin(), files.end());
    ReplayChecksum sum;
    for (const fs::path& file : files) {
        // Relative to the folder, so the same content in another place keeps its checksum.
        const std::string name = file.lexically_relative(folder).generic_string();
        bool ok = true;
        const std::string bytes = readBytes(file, ok);
        // Name and length first, so moving bytes between files changes the sum.
        sum.add(name);
        // The length is given because the literal alone would make an empty view. The zero byte
        // parts the name from the length: a 12-byte file named a adds a, 0, 12, 0 and then its
        // bytes.
        sum.add(std::string_view("\0", 1));
        sum.add(std::to_string(bytes.size()));
        sum.add(std::string_view("\0", 1));
        sum.add(bytes);
    }
    return sum.value;
}

std::vector<ReplaySave> playSaves(const std::string& dataFolder) {
    std::vector<ReplaySave> saves;
    for (const platform::files::FileInfo& info : platform::files::listFiles(dataFolder)) {
        const std::string name = fs::path(info.path).filename().string();
        if (leftOut(name)) continue;
        // writeSaves() applies the same test and refuses the whole replay, so a name it would
        // reject is dropped here already.
        if (!isReplaySaveName(name)) {
            platform::Log::warning("Replay: " + name + " is left out (not a save's name)");
            continue;
        }
        std::error_code ec;
        // On an error file_size() returns the largest value of its type, so a file whose size
        // cannot be read is left out here too.
        if (saves.size() >= kMaxReplaySaves || fs::file_size(info.path, ec) > kMaxReplaySaveBytes) {
            platform::Log::warning("Replay: " + name +
                                   " is left out (too large, or too many files); the replay may "
                                   "not play the run the same");
            continue;
        }
        bool ok = true;
        std::string bytes = readBytes(info.path, ok);
        // The size is tested again because the file may have grown since it was measured.
        if (!ok || bytes.size() > kMaxReplaySaveBytes) {
            platform::Log::warning("Replay: cannot read " + info.path + "; it is left out");
            continue;
        }
        saves.push_back({name, std::move(bytes)});
    }
    return saves;
}

ReplayStart describeStart(const Options& options, std::uint32_t seed) {
    ReplayStart s;
    s.gameVersion = gameVersion();
    s.contentChecksum = folderChecksum(platform::contentDirectory());
    s.seed = seed;
    s.frameSeconds = options.frameSeconds;
    s.screenWidth = options.screenWidth;
    s.screenHeight = options.screenHeight;
    s.scene = options.scene;
    s.level = options.level;
    s.endless = options.endless;
    s.levelChosen = options.levelChosen;
    s.story = options.story;
    s.language = options.language;
    s.devScenes = options.devScenes;
    s.noDialogues = options.noDialogues;
    s.systemLanguages = platform::Application::preferredLanguages();
    s.saves = playSaves(platform::files::dataDirectory());
    return s;
}

Options optionsOf(const ReplayStart& s, const Options& given) {
    // Starting from given keeps what a replay does not carry, such as the record file.
    Options o = given;
    o.seed = s.seed;
    o.seedGiven = true;
    o.frameSeconds = s.frameSeconds;
    o.screenWidth = s.screenWidth;
    o.screenHeight = s.screenHeight;
    o.scene = s.scene;
    o.level = s.level;
    o.endless = s.endless;
    o.levelChosen = s.levelChosen;
    o.story = s.story;
    o.language = s.language;
    o.devScenes = s.devScenes;
    o.noDialogues = s.noDialogues;
    // The replay's events are the run's input; a script's would come on top of them.
    o.inputScript.clear();
    return o;
}

std::string startMismatch(const ReplayStart& s) {
    if (s.gameVersion != gameVersion()) {
        return "it was recorded by version " + s.gameVersion + " of the game; this is version " +
               gameVersion();
    }
    const std::uint64_t content = folderChecksum(platform::contentDirectory());
    if (s.contentChecksum != content) {
        return "it was recorded with other content (checksum " + hex64(s.contentChecksum) +
               "; the content in " + platform::contentDirectory() + " has " + hex64(content) + ")";
    }
    return {};
}

bool writeSaves(const std::string& folder, const std::vector<ReplaySave>& saves,
                std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The outcome of the creation is judged here, so a folder that already exists is accepted.
    if (!fs::is_directory(folder, ec)) {
        error = "cannot create the folder " + folder;
        return false;
    }
    // Leftover files would mix with the recorded saves. is_empty() also gives false on an error,
    // so a folder that cannot be read is refused.
    if (!fs::is_empty(folder, ec)) {
        error = "the folder " + folder + " is not empty: a replay plays in a folder of its own";
        return false;
    }
    for (const ReplaySave& save : saves) {
        // The names were checked when the replay was read; this keeps the promise local.
        if (!isReplaySaveName(save.name)) {
            error = "the replay holds a file with an unsafe name";
            return false;
        }
        const std::string path = (fs::path(folder) / save.name).string();
        if (!platform::files::writeAtomic(
                path, std::vector<std::uint8_t>(save.bytes.begin(), save.bytes.end()))) {
            error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

}  // namespace app
