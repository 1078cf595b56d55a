#pragma once
// Records a run into a replay file as it goes: the start at once, then each frame's input
// before the frame runs, so a run that crashes leaves every input up to the crash on disk.

#include <memory>
#include <string>

#include "app/replay_file.h"

namespace platform {
class Input;
}

namespace app {

class ReplayRecorder {
  public:
    /// Creates the file (and its folder) and writes the start; nothing, with the reason in
    /// error, when the file cannot be written.
    static std::unique_ptr<ReplayRecorder> open(const std::string& path, const ReplayStart& start,
                                                std::string& error);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    /// Listens to everything fed to input from now on, until unlisten() or destruction.
    void listen(platform::Input& input);
    /// Stops listening; call before the input goes.
    void unlisten();
    /// Frame `frame` (0-based) is about to be fed.
    void beginFrame(int frame);
    /// Writes this frame's input, and a change of the screen's size, to disk; call after
    /// feeding the frame, before it runs.
    void commit();
    /// Closes the recording with the frames run and the state hash they ended in.
    void finish(int frames, std::uint64_t hash);

    const std::string& path() const { return path_; }

    /// The recording of the process, for the crash report; nullptr when none.
    static ReplayRecorder* current() { return current_; }
    /// The path of the process's last recording, kept after it closed (a crash on the way out
    /// still names it); "" when none. Safe inside a signal handler.
    static const char* lastPath() { return lastPath_; }
    /// Notes on disk that the current frame was reached. Safe inside a signal handler.
    void markReachedFromSignal() const;

  private:
    ReplayRecorder(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
    bool write(const std::string& text);

    std::string path_;
    int fd_ = -1;
    platform::Input* input_ = nullptr;
    ReplayChecksum sum_;
    std::string pending_;
    int frame_ = 0;
    int lastWritten_ = -1;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    bool failed_ = false;
    bool finished_ = false;

    static inline ReplayRecorder* current_ = nullptr;
    static inline char lastPath_[4096] = {};
};

/// Where this run's rolling replay goes: a new file in the replays folder of the data folder's
/// logs, after the oldest beyond the last few runs' were deleted.
std::string rollingReplayPath();

}  // namespace app
