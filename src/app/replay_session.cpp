/*
 * Wraps a game run in one of two modes: recording its input to a file, or feeding a recorded run's
 * input back frame by frame and comparing the final hash. prepare() picks the mode and fixes the
 * options, the start and the data folder; startRecording() opens the file, listenTo() attaches it
 * to the input, each frame goes through beginFrame() and commit(), and finish() closes the run.
 * Later steps test replay_ and recorder_ separately, because either can be absent: a replay played
 * with a record file given is recorded again while it plays.
 */
#include "app/replay_session.h"

#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/replay_start.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/screen.h"

namespace app {
namespace fs = std::filesystem;

namespace {

// Far above any real recording; a bigger file is not read into memory.
constexpr std::uintmax_t kMaxReplayBytes = 256u << 20;

std::optional<std::string> readReplayFile(const std::string& path, std::string& why) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        why = "cannot read it: " + ec.message();
        return std::nullopt;
    }
    if (size > kMaxReplayBytes) {
        why = "it is too large to be a replay";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    if (in.bad()) {
        why = "cannot read it";
        return std::nullopt;
    }
    return text;
}

// A new folder only this process knows the name of.
std::string makeScratchFolder() {
    // mkdtemp() overwrites the six X's in place, so on success pattern itself holds the folder's
    // real name.
    std::string pattern = (fs::temp_directory_path() / "gridcruiser-replay-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

void refuse(const std::string& path, const std::string& why) {
    std::fprintf(stderr, "gridcruiser: cannot play the replay %s: %s\n", path.c_str(), why.c_str());
}

}  // namespace

std::unique_ptr<ReplaySession> ReplaySession::prepare(const Options& given, std::uint32_t seed,
                                                      Options& effective) {
    std::unique_ptr<ReplaySession> session(new ReplaySession());
    session->given_ = given;
    effective = given;
    if (given.replayFile.empty()) {
        // The saves the run will start from are those of its own data folder.
        if (!given.dataDirectory.empty()) platform::files::setDataDirectory(given.dataDirectory);
        effective.seed = seed;
        effective.seedGiven = true;
        // Reads the saves from the current data directory, and the rolling path below lies under
        // it too, so both come after setDataDirectory().
        session->start_ = describeStart(effective, seed);
        session->recordPath_ = given.recordFile.empty() ? rollingReplayPath() : given.recordFile;
        return session;
    }
    const std::string& path = given.replayFile;
    std::string why;
    const std::optional<std::string> text = readReplayFile(path, why);
    if (!text) {
        refuse(path, why);
        return nullptr;
    }
    ReplayReadResult read = parseReplay(*text);
    if (!read.replay) {
        refuse(path, read.error);
        return nullptr;
    }
    if (std::string mismatch = startMismatch(read.replay->start); !mismatch.empty()) {
        refuse(path, mismatch);
        return nullptr;
    }
    // The run plays in a data folder of its own, filled with the saves it started from, so the
    // player's saves stay as they are.
    session->scratchFolder_ =
        given.dataDirectory.empty() ? makeScratchFolder() : given.dataDirectory;
    if (session->scratchFolder_.empty()) {
        refuse(path, std::string("cannot make a folder to play in: ") + std::strerror(errno));
        return nullptr;
    }
    // Set before writeSaves(), so when that fails the destructor deletes the temporary folder on
    // the early return. A folder named in the options is left in place.
    session->removeScratch_ = given.dataDirectory.empty();
    if (!writeSaves(session->scratchFolder_, read.replay->start.saves, why)) {
        refuse(path, why);
        return nullptr;
    }
    effective = optionsOf(read.replay->start, given);
    effective.dataDirectory = session->scratchFolder_;
    platform::files::setDataDirectory(session->scratchFolder_);
    platform::Application::pinPreferredLanguages(read.replay->start.systemLanguages);
    platform::Application::setOpensUrls(false);
    // Copied before the move below takes the contents of read.replay; a new recording of this run
    // then carries the original's start.
    session->start_ = read.replay->start;
    session->replay_ = std::move(*read.replay);
    // No rolling path here: without a record file this stays empty and startRecording() opens
    // nothing.
    session->recordPath_ = given.recordFile;
    return session;
}

ReplaySession::~ReplaySession() {
    recorder_.reset();
    if (removeScratch_) {
        std::error_code ec;
        fs::remove_all(scratchFolder_, ec);
    }
}

bool ReplaySession::startRecording() {
    if (recordPath_.empty()) return true;
    std::string error;
    recorder_ = ReplayRecorder::open(recordPath_, start_, error);
    if (!recorder_) {
        std::fprintf(stderr, "gridcruiser: %s\n", error.c_str());
        // Only a recording asked for on the command line stops the run.
        return given_.recordFile.empty();
    }
    return true;
}

ReplaySession::Listening ReplaySession::listenTo(platform::Input& input) {
    if (recorder_) recorder_->listen(input);
    // Built directly in the caller's variable, as the type cannot be copied. It refers to this
    // session, which must outlive it.
    return Listening(*this);
}

int ReplaySession::framesToPlay() const {
    if (!replay_) return 0;
    // lastFrame counts from 0: a recording that stopped at frame 41 plays 42 frames.
    return replay_->frames ? *replay_->frames : replay_->lastFrame + 1;
}

void ReplaySession::beginFrame(int frame, platform::Input& input) {
    if (frame == 0) {
        if (replay_) platform::Log::info("Replay: playing " + given_.replayFile);
        if (recorder_) platform::Log::info("Replay: this run is recorded to " + recorder_->path());
    }
    // Comes before the feeding below, so the input the recorder observes is stamped with this
    // frame's number.
    if (recorder_) recorder_->beginFrame(frame);
    if (!replay_) return;
    const std::vector<ReplayEvent>& events = replay_->events;
    // next_ keeps its place between calls, and the events must be in frame order. With events at
    // frames 3, 3 and 5, the call for frame 3 feeds two and stops at the third until frame 5.
    for (; next_ < events.size() && events[next_].frame <= frame; ++next_) {
        const ReplayEvent& e = events[next_];
        if (e.screen) {
            // Set directly, past the input's observer; the recorder's commit() finds the new size
            // by comparison.
            platform::Screen::width = e.screen->first;
            platform::Screen::height = e.screen->second;
        } else {
            input.feed(e.input);
        }
    }
}

void ReplaySession::commit() {
    if (recorder_) recorder_->commit();
}

int ReplaySession::finish(int frames, std::uint64_t hash) {
    if (recorder_) {
        recorder_->finish(frames, hash);
        if (!given_.recordFile.empty())
            std::printf("replay recorded to %s\n", recorder_->path().c_str());
    }
    if (!replay_) return 0;
    if (!replay_->frames) {
        std::printf(
            "replay: the recorded run stopped at frame %d without its final state (a crash or a "
            "killed game): played %d frames, nothing to compare\n",
            replay_->lastFrame, frames);
        return 0;
    }
    // The frame count must match as well: equal hashes after 100 and 101 frames still count as
    // different.
    const bool same = hash == replay_->hash && frames == *replay_->frames;
    std::printf("replay: recorded hash=%016" PRIx64 " frames=%d, replayed hash=%016" PRIx64
                " frames=%d: %s\n",
                replay_->hash, *replay_->frames, hash, frames,
                same ? "the same" : "DIFFERENT (the game did not play the run as recorded)");
    return same ? 0 : 3;
}

}  // namespace app
