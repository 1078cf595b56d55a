/*
 * Runs the game for a set number of frames without a window or sound device and prints a summary
 * with a hash of the final state. Options, replay and input script are settled before the engine
 * is built. Each frame then gathers input, commits it to the replay session and steps the engine
 * by a fixed time. Status lines and screenshots are taken after the step, so they show its result.
 * Setup and script errors return 2, screenshot failures 1, and otherwise the replay session
 * decides the exit code.
 */
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <memory>

#include "app/input_script.h"
#include "app/replay_crash_report.h"
#include "app/replay_session.h"
#include "app/runner.h"
#include "app/screen_locator.h"
#include "app/state_hash.h"
#include "app/status_report.h"
#include "core/common_state.h"
#include "platform/application.h"
#include "platform/audio/sound_output.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/render/scene_renderer.h"
#include "platform/screen.h"

namespace app {

int runHeadless(const Options& given) {
    installCrashReport();
    Options options;
    // Fills options from the given ones; the rest of the run must read options, not given.
    const std::unique_ptr<ReplaySession> replay =
        ReplaySession::prepare(given, given.seed, options);
    if (!replay) return 2;
    InputScript script;
    if (!options.inputScript.empty()) {
        const auto bytes = platform::files::readAll(options.inputScript);
        if (!bytes) {
            std::fprintf(stderr, "gridcruiser: cannot read input script %s\n",
                         options.inputScript.c_str());
            return 2;
        }
        std::string error;
        if (!InputScript::parse(std::string(bytes->begin(), bytes->end()), script, error)) {
            std::fprintf(stderr, "gridcruiser: %s: %s\n", options.inputScript.c_str(),
                         error.c_str());
            return 2;
        }
    }
    if (!replay->startRecording()) return 2;
    platform::Engine engine(options.seed);
    // Has to stay a named local: it lives until the run ends and, being declared after the engine,
    // is destroyed before it.
    const ReplaySession::Listening listening = replay->listenTo(engine.input());
    if (!prepareEngine(engine, options)) return 2;
    // While a recording plays, its own length replaces the frame count from the options.
    const int frames = replay->playing() ? replay->framesToPlay() : options.frames;
    platform::Input& input = engine.input();
    // Screenshots: the software renderer draws exactly what the window would show.
    std::unique_ptr<platform::SoftwareTarget> target;
    if (!options.screenshot.empty()) {
        target = std::make_unique<platform::SoftwareTarget>(platform::Screen::width,
                                                            platform::Screen::height);
        if (!target->ok()) return 1;
    }
    bool shotFailed = false;
    // Call only when target is set. With number 30, "shot_{frame}.png" becomes "shot_30.png"; a
    // path without the mark is used as it is for each shot. A failed save is remembered and the
    // run goes on, so the summary is still printed.
    auto shoot = [&](int number) {
        std::string path = options.screenshot;
        const std::size_t at = path.find("{frame}");
        if (at != std::string::npos) path.replace(at, 7, std::to_string(number));
        target->render(engine);
        if (!target->savePng(path)) shotFailed = true;
    };
    // No sound device: sources keep time and their one-shots are dropped.
    auto sound = platform::SoundOutput::silent();
    const EngineLocator locator(engine);
    std::string scriptError;
    // The first line is due after one full interval, not at time 0.
    double nextStatus = options.statusEvery;
    // Whether the last frame run has had its status line.
    bool statusCurrent = false;
    // Declared outside the loop because the code after it needs the number of frames that really
    // ran, which is lower than frames after a quit request.
    int frame = 0;
    for (; frame < frames && !platform::Application::quitRequested(); ++frame) {
        input.beginFrame();
        replay->beginFrame(frame, input);
        if (!script.apply(frame, input, locator, scriptError)) {
            std::fprintf(stderr, "gridcruiser: %s: %s\n", options.inputScript.c_str(),
                         scriptError.c_str());
            return 2;
        }
        // Comes after both the replay session and the script have had their turn at the input, and
        // before the engine uses it.
        replay->commit();
        engine.frame(options.frameSeconds);
        sound->update(engine, Common::audioMixer.get());
        statusCurrent = false;
        // One frame prints at most one line, even if it passes several due times. With an interval
        // of 1 and nextStatus at 1, a jump to 3.2 prints once and moves nextStatus to 4.
        if (options.statusEvery > 0 && engine.time().time() >= nextStatus) {
            std::printf("%s\n", statusLine(engine).c_str());
            // Whole lines: the log's messages go to stderr in between and must not split one.
            std::fflush(stdout);
            statusCurrent = true;
            while (nextStatus <= engine.time().time()) nextStatus += options.statusEvery;
        }
        // Frame numbers in the options count finished frames, so 1 means the picture after the
        // first step.
        if (target && std::find(options.screenshotFrames.begin(), options.screenshotFrames.end(),
                                frame + 1) != options.screenshotFrames.end()) {
            shoot(frame + 1);
        }
    }
    // The state the run ends in, even when game time has almost stopped (a lost core slows it
    // to a crawl) and the next status time is never reached.
    if (options.statusEvery > 0 && !statusCurrent && frame > 0) {
        std::printf("%s\n", statusLine(engine).c_str());
    }
    // With no frames listed, a single picture shows the final state, numbered by the count of
    // frames run.
    if (target && options.screenshotFrames.empty()) shoot(frame);
    const std::uint64_t hash = stateHash(engine);
    std::printf("scene=%s frames=%d game_time=%.6f nodes=%zu hash=%016" PRIx64 "\n",
                engine.activeScene().name().c_str(), frame, engine.time().time(), nodeCount(engine),
                hash);
    const int replayed = replay->finish(frame, hash);
    // Checked after finish, so the replay is still closed; a failed screenshot then outranks the
    // replay's result.
    if (shotFailed) return 1;
    return replayed;
}

}  // namespace app
