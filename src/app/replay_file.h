#pragma once
// The replay file: what a run started from (versions, seed, frame step, start settings, the
// saves it found) and every input it was fed, by frame, so the run can be played again.
//
// Plain text, one item a line, written as the run goes so that a crashed run leaves a usable
// file. Every "sum" line holds the checksum of all bytes before it; a reader trusts nothing
// after the last good sum (the end of a run cut short) and refuses a file whose sums fail.
//
//   gridcruiser-replay 1
//   game 0.1
//   content 1f0c…            checksum of the content folder
//   seed 7
//   frame-step 0.016666668   seconds per frame (floats are written to read back exactly)
//   screen 1280 720
//   scene Main               (and level, endless, story, language, dev-scenes, no-dialogues,
//                            system-languages)
//   file general.save <base64>   a save of the data folder as the run found it
//   sum 9a3e…
//   0 mouse-present 0        frame, then the fed input
//   12 touch-begin 0 640 360
//   12 screen 1920 1080      the window was resized before frame 12
//   at 600                   the run reached frame 600
//   sum …
//   end 6600 5c1d…           frames run and the state hash they ended in
//   sum …

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"

namespace app {

inline constexpr int kReplayFormatVersion = 1;
/// A replay comes from anyone: what it may carry of the data folder is bounded.
inline constexpr std::size_t kMaxReplaySaves = 64;
inline constexpr std::size_t kMaxReplaySaveBytes = 16u << 20;

/// A 64-bit FNV-1a checksum, fed in pieces.
struct ReplayChecksum {
    std::uint64_t value = 1469598103934665603ull;
    void add(std::string_view bytes) {
        for (const char c : bytes) {
            value ^= static_cast<unsigned char>(c);
            value *= 1099511628211ull;
        }
    }
};

/// One save file of the data folder, as the run found it at its start.
struct ReplaySave {
    std::string name;
    std::string bytes;
    bool operator==(const ReplaySave&) const = default;
};

/// How the recorded run started.
struct ReplayStart {
    std::string gameVersion;
    std::uint64_t contentChecksum = 0;
    std::uint32_t seed = 0;
    float frameSeconds = 1.0f / 60.0f;
    int screenWidth = 1280;
    int screenHeight = 720;
    std::string scene;
    int level = 1;
    bool endless = false;
    bool levelChosen = false;
    std::string story;
    std::string language;
    bool devScenes = false;
    bool noDialogues = false;
    /// The languages the system preferred, most preferred first (the first start's language).
    std::vector<std::string> systemLanguages;
    std::vector<ReplaySave> saves;
    bool operator==(const ReplayStart&) const = default;
};

/// One input event, or a change of the screen's size (screen set), before frame `frame` ran.
struct ReplayEvent {
    int frame = 0;
    platform::FedInput input;
    std::optional<std::pair<int, int>> screen;
    bool operator==(const ReplayEvent&) const = default;
};

struct Replay {
    ReplayStart start;
    std::vector<ReplayEvent> events;
    /// The last frame the run is known to have started (0-based; -1: none).
    int lastFrame = -1;
    /// Set when the run closed its recording: the frames it ran and the state hash.
    std::optional<int> frames;
    std::uint64_t hash = 0;
};

// --- writing: each returns whole lines -------------------------------------------------------
std::string formatReplayStart(const ReplayStart& start);
std::string formatReplayEvent(const ReplayEvent& event);
std::string formatReplayReached(int frame);
std::string formatReplayEnd(int frames, std::uint64_t hash);
/// The sum line for everything written before it.
std::string formatReplaySum(const ReplayChecksum& sum);

// --- reading ---------------------------------------------------------------------------------
struct ReplayReadResult {
    std::optional<Replay> replay;
    std::string error;  // set when replay is empty: what is wrong, for the player
};
ReplayReadResult parseReplay(std::string_view text);

/// Whether a save's name is one a replay may carry: a plain file name of the data folder.
bool isReplaySaveName(std::string_view name);

}  // namespace app
