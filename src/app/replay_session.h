#pragma once
// The replay side of a run, for both runners: a run either records its input (to the file of
// --record, else to a rolling replay) or plays a replay's input again in a folder of its own,
// and at its end compares the state it reached with the recorded one.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/options.h"
#include "app/replay_file.h"
#include "app/replay_recorder.h"

namespace platform {
class Engine;
class Input;
}  // namespace platform

namespace app {

class ReplaySession {
  public:
    /// Reads the replay of --replay, or describes the start to record. `effective` gets the
    /// options the run goes by (a replay's settings; the seed chosen). Nothing, after printing
    /// why, when the replay cannot be played (exit code 2) or the recording cannot start.
    static std::unique_ptr<ReplaySession> prepare(const Options& given, std::uint32_t seed,
                                                  Options& effective);
    ~ReplaySession();
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;

    /// Opens the recording (its start is the data folder as it is now: call before the engine
    /// prepares its scene). False, after printing why, when a file asked for cannot be made.
    bool startRecording();

    /// Keeps the recording listening to an input while it lives: made after the engine, it
    /// goes before the engine's input does.
    class Listening {
      public:
        Listening(const Listening&) = delete;
        Listening& operator=(const Listening&) = delete;
        ~Listening() {
            if (session_.recorder_) session_.recorder_->unlisten();
        }

      private:
        friend class ReplaySession;
        explicit Listening(ReplaySession& session) : session_(session) {}
        ReplaySession& session_;
    };
    /// Call after startRecording().
    [[nodiscard]] Listening listenTo(platform::Input& input);

    bool playing() const { return replay_.has_value(); }
    /// Playing: the frames the replay holds (the recorded run's, or up to where it stopped).
    int framesToPlay() const;

    /// Before frame `frame` (0-based) runs: feeds the replay's input of that frame (playing)
    /// and notes the screen's size (recording).
    void beginFrame(int frame, platform::Input& input);
    /// After the frame's input was fed, before it runs: writes that input to disk.
    void commit();
    /// After the run: closes the recording and, playing, prints the recorded hash beside the
    /// reached one. Returns the exit code: 0, or 3 when the states differ.
    int finish(int frames, std::uint64_t hash);

  private:
    ReplaySession() = default;

    Options given_;
    ReplayStart start_;
    std::optional<Replay> replay_;
    std::size_t next_ = 0;
    std::string scratchFolder_;
    bool removeScratch_ = false;
    std::string recordPath_;
    std::unique_ptr<ReplayRecorder> recorder_;
};

}  // namespace app
