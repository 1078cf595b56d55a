#include "sim/simulation.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>

#include "core/common_state.h"
#include "cruiser/block_registry.h"
#include "cruiser/mother_block.h"
#include "enemies/level_manager.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/sound_output.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/screen.h"
#include "presentation/background/particle_parallax.h"
#include "scenes/main/main_scene.h"
#include "sim/level_tally.h"
#include "sim/scripted_builder.h"
#include "sim/shuttle_pilot.h"
#include "story/dialogue_renderer.h"

namespace sim {
namespace {

namespace fs = std::filesystem;

constexpr int kReferenceWidth = 1280;
constexpr int kReferenceHeight = 720;
/// Frames between two looks of the silent sound output, which walks the whole scene to drop
/// the sounds played since: twenty seconds of queued sounds are little to hold.
constexpr long kSoundEvery = 1200;

/// A data folder of its own for each run, so no run reads another's saves (or the player's)
/// and nothing of the player's is written; removed when the run ends.
class ScratchFolder {
  public:
    explicit ScratchFolder(int run) {
        path_ = fs::temp_directory_path() /
                ("gridcruiser-sim-" + std::to_string(::getpid()) + "-" + std::to_string(run));
        std::error_code ec;
        fs::remove_all(path_, ec);
        fs::create_directories(path_, ec);
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

/// The cost of the waves the driver made last, in the generator's budget.
void measureLevel(const LevelManager& driver, LevelRow& row) {
    row.budget = 0;
    row.enemies = 0;
    const auto& kinds = driver.endlessGenerator.mobs;
    for (const Wave& wave : driver.GeneratedWaves()) {
        for (std::size_t k = 0; k < wave.ships.size(); ++k) {
            // Endless waves hold exact counts.
            const int count = wave.ships[k].x;
            row.enemies += count;
            if (k < kinds.size()) row.budget += static_cast<float>(count) * kinds[k].difficulty;
        }
    }
}

bool coreAlive() {
    const MotherBlock* core = Common::motherBlock.get();
    return core && core->IsAlive();
}

/// One run; appends its rows.
bool playRun(const Settings& settings, const Strategy& strategy, int run,
             std::vector<LevelRow>& rows, Report& report, std::string& error) {
    double& simulated = report.simulatedSeconds;
    ScratchFolder folder(run);
    platform::files::setDataDirectory(folder.path());
    platform::Engine engine(settings.seed + static_cast<std::uint32_t>(run));
    scenes::registerMainScene(engine);
    platform::Screen::width = kReferenceWidth;
    platform::Screen::height = kReferenceHeight;
    if (!Common::audioMixer) {
        Common::audioMixer = std::make_shared<platform::AudioMixer>();
        Common::audioMixer->expose(Common::sfxVolumeName);
        Common::audioMixer->expose(Common::MusicVolumeName);
        Common::audioMixer->expose(Common::GlobalVolumeName);
    }
    LevelManager::chosenLevel = {.endless = true, .number = 0};
    Common::endlessMode = true;
    Story::DialogueRenderer::treatAllAsWatched = true;
    engine.loadScene("Main");
    engine.frame(0);

    // Drawing is off: the background's depth effect, which only moves what is drawn, rests.
    std::vector<ParticleParallax*> parallax;
    engine.activeScene().root()->getBehavioursInChildren<ParticleParallax>(parallax, true);
    for (ParticleParallax* p : parallax) p->setEnabled(false);

    ScriptedBuilder builder(strategy);
    if (!builder.attach(engine.activeScene(), error)) return false;
    ShuttlePilot pilot(strategy.pilot);
    auto sound = platform::SoundOutput::silent();
    platform::Input& input = engine.input();
    // A touch device: the builder and the pilot press no pointer, so none hovers over the UI.
    input.setMousePresent(false);
    LevelTally tally;

    // The first frame starts the driver and makes the first level.
    engine.frame(settings.frameSeconds);
    const LevelManager* driver = Common::lvlManger.get();
    if (!driver) {
        error = "the battle has no level driver";
        return false;
    }
    LevelRow row;
    row.run = run;
    row.level = driver->thisLevelNumber + 1;
    measureLevel(*driver, row);
    tally.begin();
    double levelStart = engine.time().time();
    int levelNumber = driver->thisLevelNumber;
    int played = 0;
    long frames = 0;

    auto close = [&](LevelResult result) {
        row.result = result;
        row.seconds = engine.time().time() - levelStart;
        row.damageTaken = tally.damageTaken();
        row.blocksLost = tally.blocksLost();
        simulated += row.seconds;
        rows.push_back(row);
        ++played;
    };

    while (true) {
        const double now = engine.time().time();
        input.beginFrame();
        pilot.steer(input, engine.activeScene(), now,
                    driver->levelGenerated && driver->WavesShown() >= driver->WaveCount());
        builder.update(now);
        const std::int64_t afterBuilding = Common::Money();
        engine.frame(settings.frameSeconds);
        // Nothing is heard: the silent output only drops the sounds played since its last
        // look, and a walk of the whole scene each frame would cost more than the battle.
        if (++frames % kSoundEvery == 0) sound->update(engine, Common::audioMixer.get());
        row.moneyEarned += std::max<std::int64_t>(0, Common::Money() - afterBuilding);
        tally.frame();

        driver = Common::lvlManger.get();
        if (!coreAlive() || !driver) {
            close(LevelResult::Lost);
            break;
        }
        if (driver->thisLevelNumber != levelNumber) {
            close(LevelResult::Cleared);
            if (played >= settings.levels) break;
            // The driver makes the next level as the last one ends.
            levelNumber = driver->thisLevelNumber;
            row = LevelRow{};
            row.run = run;
            row.level = levelNumber + 1;
            measureLevel(*driver, row);
            tally.begin();
            levelStart = engine.time().time();
            continue;
        }
        if (engine.time().time() - levelStart > settings.levelTimeout) {
            close(LevelResult::TimedOut);
            break;
        }
    }
    report.upgradesBought += builder.upgradesBought();
    report.upgradeSpent += builder.upgradeSpent();
    return true;
}

}  // namespace

const char* resultName(LevelResult result) {
    switch (result) {
        case LevelResult::Cleared:
            return "cleared";
        case LevelResult::Lost:
            return "lost";
        case LevelResult::TimedOut:
            return "timeout";
    }
    return "?";
}

std::optional<Report> simulate(const Settings& settings, const Strategy& strategy,
                               std::string& error, const RunDone& runDone) {
    Report report;
    // The game's messages would drown the table; errors are counted and the first one kept.
    platform::Log::setStderrEnabled(false);
    const int listener = platform::Log::subscribe([&report](const platform::LogEntry& entry) {
        if (entry.level != platform::LogLevel::Error) return;
        if (report.loggedErrors++ == 0) report.firstError = entry.message;
    });
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t startClock = std::clock();
    bool ok = true;
    for (int run = 0; run < settings.runs && ok; ++run) {
        std::vector<LevelRow> rows;
        ok = playRun(settings, strategy, run, rows, report, error);
        if (ok && runDone) runDone(run, rows);
        report.rows.insert(report.rows.end(), rows.begin(), rows.end());
    }
    report.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    report.processorSeconds = static_cast<double>(std::clock() - startClock) / CLOCKS_PER_SEC;
    platform::Log::unsubscribe(listener);
    platform::Log::setStderrEnabled(true);
    if (!ok) return std::nullopt;
    return report;
}

}  // namespace sim
