#pragma once
// The level loop of the battle scene. At the start it takes the chosen campaign level or asks
// the endless generator for the current endless level, creates every ship of every wave a few
// entries per frame, hides each wave and shows it after its delay. Each frame it checks
// whether the level is over: all waves shown, the last one wiped out and, where the level asks,
// its goal reached; then the next endless level starts or the campaign moves on.

#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/services/level_driver.h"
#include "enemies/endless_generator.h"
#include "enemies/level.h"
#include "enemies/level_wave.h"
#include "enemies/mob_spawner.h"
#include "platform/behaviour.h"
#include "platform/clone.h"

class MotherBlock;
class UIColorTint;
namespace platform {
class TextLabel;
}

/// Which level the battle scene starts; set from the command line before the scene loads.
struct LevelChoice {
    bool endless = false;
    /// Campaign: index into the campaign levels; endless: the endless level number.
    int number = 0;
};

class LevelManager : public platform::Behaviour, public LevelDriver {
  public:
    std::string_view typeName() const override { return "LevelManager"; }

    static inline LevelChoice chosenLevel;
    /// A story the story scene plays in place of the chosen level's own (the campaign's
    /// ending); the scene takes it once.
    static inline std::string storyToPlay;
    /// Names of the enemy kinds by index.
    static inline const std::vector<std::string> mobsNames{
        "One laser", "Two plasma", "Two laser", "Quick one plasma", "Rocket", "Shield", "Boss1"};

    // Authored.
    std::vector<std::shared_ptr<const platform::Template>> mobs;
    /// Wave entries (enemy kinds) made per frame.
    float shipPerFrameGenerationCount = 1;
    std::vector<Level> levels;
    platform::Ref<platform::Node> shipParent;
    /// Spawn points, used in turn.
    std::vector<glm::vec3> GenerationPoint;
    float pointRadius = 3;
    float gapBetweenLevels = 5;
    /// Real seconds between a passed level and the story that opens the next one.
    float gapBeforeStory = 5;
    /// A level's intro dialogue plays; the practice range runs the first level without it.
    bool playsIntroDialogues = true;
    float flashDuration = 3;
    /// The notice shown over the battle while it waits to leave for a story of the Memory type.
    platform::Ref<platform::Node> memoryDisclaimer;
    /// The names of the full-screen stories of the Memory type.
    std::set<std::string, std::less<>> memoryStories;
    platform::Ref<platform::Node> toHangarButton;
    platform::Ref<UIColorTint> levelText;
    platform::Ref<UIColorTint> progressSavedText;
    platform::Ref<MobSpawner> spawner;
    EndlessGenerator endlessGenerator;
    /// Added to the endless level number for spawning.
    int endlessDifficulty = 1;

    // Run-time state.
    /// The campaign level being played; none in endless mode.
    std::optional<std::size_t> thisLevel;
    int thisLevelNumber = 0;
    /// The endless level a saved run resumes at, set by the bootstrap before the driver starts;
    /// it wins over the chosen level.
    std::optional<int> resumedLevel;
    std::vector<platform::Ref<platform::Node>> waveTransforms;
    /// Index of the wave shown last.
    int currentWave = 0;
    int thisLevelWaveCount = -100;
    bool levelGenerated = false;
    platform::Ref<LevelWave> lastWave;
    int lastPoint = 0;

    std::optional<std::vector<Wave>> CreateLevel(int level) const;
    /// Starts generating the waves, or those of thisLevel when none are given.
    void GenerateThisLevel(std::optional<std::vector<Wave>> waves);
    void CreateShip(const platform::Template& ship, int count, platform::Node* parent);
    /// The level the spawner scales the ships of the current level by.
    int SpawnLevel() const;
    /// The level the boss scales its turrets by: the campaign level's difficulty (its index
    /// when -1), or the endless level number in endless mode, where no campaign level exists.
    int BossLevel() const;
    /// The enemies still alive in the waves made so far.
    int EnemiesAlive() const;
    /// The waves of the current level shown so far.
    int WavesShown() const { return wavesShown_; }
    /// The number of waves of the current level: in the campaign the authored count, known
    /// before its waves are made; in endless mode that of the level made last.
    int WaveCount() const;
    /// The waves of the level made last, as they were generated.
    const std::vector<Wave>& GeneratedWaves() const { return generating_; }
    bool IsStopped() const { return stopUpdate_; }
    /// The last campaign level has been passed: no level is played any more in this scene.
    bool CampaignEnded() const { return campaignEnded_; }
    /// Lights the level label with a short notice (the boss's engine has dropped).
    void ShowNotice(const std::string& text) { showLabel(text); }

    // --- LevelDriver ---------------------------------------------------------------------
    void StopTasks() override { stopAllTasks(); }
    void StopUpdate() override { stopUpdate_ = true; }

    void awake() override;
    void start() override;
    void update() override;

  private:
    platform::Task generateLevel(std::vector<Wave> waves);
    // By value: the coroutine outlives the caller's list.
    platform::Task generateWave(Wave wave, int index);
    void endLevel();
    void showLabel(const std::string& text);
    /// The next campaign level opens with a story: the scene leaves for it after a pause.
    void leaveForStory(std::size_t next);
    /// The last level is passed and the campaign has an ending: the scene leaves for it.
    void leaveForEnding(const std::string& story);
    /// Shows the memory notice when the story about to play is a memory.
    void announceStory(const std::string& story);
    /// The level's intro dialogue, a second of game time from now.
    void playIntroDialogue(const Level& level);
    void showToHangarButton();
    const std::vector<Wave>* levelWaves() const;

    /// The cruiser's core once it has registered; a level without one never loses it.
    platform::Ref<MotherBlock> core_;
    bool coreSeen_ = false;
    bool stopUpdate_ = false;
    bool campaignEnded_ = false;
    int wavesShown_ = 0;
    /// The waves being generated; kept while the generation task runs.
    std::vector<Wave> generating_;
};

namespace Common {

/// The running level's driver; it registers itself when it wakes.
inline platform::Ref<LevelManager> lvlManger;

}  // namespace Common
