#pragma once
// What a replay must carry to start its run again: the versions, the options that change play
// and the saves of the data folder; and the way back from a replay to those options and saves.

#include <cstdint>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/replay_file.h"

namespace app {

/// The game's version, as replays name it.
const char* gameVersion();

/// A checksum of every file under the folder: the relative names and the bytes, in name order.
std::uint64_t folderChecksum(const std::string& folder);

/// The files of the data folder that play reads, as they are now. Telemetry files (the
/// statistics record and server settings) are left out: they do not change play, and a replay
/// must not post statistics in the player's name.
std::vector<ReplaySave> playSaves(const std::string& dataFolder);

/// The start of a run with these options and seed in the current data folder.
ReplayStart describeStart(const Options& options, std::uint32_t seed);

/// The options that restart the recorded run: the replay's settings over `given`.
Options optionsOf(const ReplayStart& start, const Options& given);

/// Why the replay cannot be played with this game and content; "" when it can.
std::string startMismatch(const ReplayStart& start);

/// Writes the replay's saves into the empty folder; false with the reason in error.
bool writeSaves(const std::string& folder, const std::vector<ReplaySave>& saves,
                std::string& error);

}  // namespace app
