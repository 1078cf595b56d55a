#include "enemies/level_manager.h"

#include <algorithm>
#include <cmath>

#include "combat/entity.h"
#include "core/common_log.h"
#include "core/common_state.h"
#include "core/common_time.h"
#include "core/services/dialogues.h"
#include "core/services/game_statistics.h"
#include "core/services/level_saves.h"
#include "core/services/service.h"
#include "core/services/story_transition.h"
#include "cruiser/block_registry.h"
#include "cruiser/mother_block.h"
#include "enemies/level_text_keys.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/random.h"
#include "platform/ui/text_label.h"
#include "presentation/hud_widgets.h"

namespace {
// Holds the end test off while the next campaign level's waves do not exist yet.
constexpr int kNoWavesYet = 1000;
constexpr int kNoWaveShown = -100;
// How long the "progress saved" label stays lit.
constexpr float kSavedHold = 4;
constexpr const char* kGeneralSave = "general.save";
constexpr const char* kEndlessSave = "endless.save";
// Game seconds from the start of a level to its intro dialogue.
constexpr float kIntroDialogueDelay = 1;

std::string numberedLabel(int number) {
    return texts::Get(level_text::kCaption).Text() + std::to_string(number + 1);
}

/// The label of a campaign level at `index`: its name in the player's language, else its number.
std::string shownName(const Level& level, int index) {
    const std::string& name = level.shownName.Text();
    return name.empty() ? numberedLabel(index) : name;
}
}  // namespace

std::optional<std::vector<Wave>> LevelManager::CreateLevel(int level) const {
    return endlessGenerator.GenerateLevel(level, mobs.size(), platform::engine().random());
}

const std::vector<Wave>* LevelManager::levelWaves() const {
    return thisLevel && *thisLevel < levels.size() ? &levels[*thisLevel].waves : nullptr;
}

void LevelManager::awake() {
    Common::lvlManger = this;
}

void LevelManager::start() {
    // A goal reached in an earlier level of this process does not count for this one, nor
    // does an ending left waiting when that battle went elsewhere than to its story.
    Common::LevelComplete = false;
    storyToPlay.clear();
    std::optional<std::vector<Wave>> waves;
    if (chosenLevel.endless || Common::endlessMode) {
        Common::endlessMode = true;
        thisLevel.reset();
        thisLevelNumber = std::max(0, resumedLevel.value_or(chosenLevel.number));
        showLabel(numberedLabel(thisLevelNumber));
        waves = CreateLevel(thisLevelNumber);
    } else {
        if (chosenLevel.number >= 0 &&
            static_cast<std::size_t>(chosenLevel.number) < levels.size()) {
            thisLevel = static_cast<std::size_t>(chosenLevel.number);
            thisLevelNumber = chosenLevel.number;
            const Level& level = levels[*thisLevel];
            showLabel(shownName(level, thisLevelNumber));
            playIntroDialogue(level);
        } else {
            showLabel(numberedLabel(thisLevelNumber));
        }
    }
    GenerateThisLevel(std::move(waves));
}

void LevelManager::GenerateThisLevel(std::optional<std::vector<Wave>> waves) {
    if (!waves && !levelWaves()) {
        Common::DebugLog("Lacking level data: level cannot be loaded");
        return;
    }
    std::vector<Wave> list = waves ? std::move(*waves) : *levelWaves();
    thisLevelWaveCount = static_cast<int>(list.size());
    // Until the first wave shows, the end test must not take wave 0 for shown.
    currentWave = kNoWaveShown;
    startTask(generateLevel(std::move(list)));
}

platform::Task LevelManager::generateLevel(std::vector<Wave> waves) {
    levelGenerated = false;
    wavesShown_ = 0;
    // The waves of the level before that are wiped out go; those with survivors stay.
    for (const auto& old : waveTransforms) {
        platform::Node* n = old.get();
        if (n && n->children().empty()) platform::engine().destroy(n);
    }
    generating_ = std::move(waves);
    waveTransforms.assign(generating_.size(), {});
    for (std::size_t x = 0; x < generating_.size(); ++x) {
        co_await platform::wait::task(startTask(generateWave(generating_[x], static_cast<int>(x))));
        platform::Node* wave = waveTransforms[x].get();
        if (!wave) continue;
        wave->setActive(false);
        platform::Ref<platform::Node> shown = wave;
        const int index = static_cast<int>(x);
        Common::doSmthLater(
            [this, shown, index] {
                if (platform::Node* node = shown.get()) node->setActive(true);
                currentWave = index;
                ++wavesShown_;
            },
            generating_[x].time, this, false);
        co_await platform::wait::frame();
    }
    levelGenerated = true;
}

platform::Task LevelManager::generateWave(Wave wave, int index) {
    platform::Node* parent = shipParent.get() ? shipParent.get() : node();
    platform::Node* waveNode = parent->createChild("wave " + std::to_string(index));
    waveTransforms[static_cast<std::size_t>(index)] = waveNode;
    auto* counter = waveNode->addBehaviour<LevelWave>();
    platform::Random& random = platform::engine().random();
    const float pace = shipPerFrameGenerationCount;
    int count = 0;
    int entries = 0;
    for (std::size_t k = 0; k < wave.ships.size() && k < mobs.size(); ++k) {
        const Vector2Int range = wave.ships[k];
        const int c = random.Range(range.x, range.y + 1);
        count += c;
        if (mobs[k]) CreateShip(*mobs[k], c, waveNode);
        ++entries;
        if (pace > 1) {
            if (static_cast<float>(entries) > pace) co_await platform::wait::frame();
        } else {
            const int frames = static_cast<int>(std::ceil(1 / std::max(pace, 0.001f)));
            for (int f = 0; f < frames; ++f) co_await platform::wait::frame();
        }
    }
    counter->EnemyCount += count;
    lastWave = counter;
}

int LevelManager::SpawnLevel() const {
    if (!thisLevel) return thisLevelNumber + endlessDifficulty;
    const int difficulty = levels[*thisLevel].difficulty;
    return difficulty == -1 ? thisLevelNumber : difficulty;
}

int LevelManager::BossLevel() const {
    if (!thisLevel) return thisLevelNumber;
    const int difficulty = levels[*thisLevel].difficulty;
    return difficulty == -1 ? thisLevelNumber : difficulty;
}

void LevelManager::CreateShip(const platform::Template& ship, int count, platform::Node* parent) {
    if (GenerationPoint.empty() || !spawner.get()) return;
    platform::Random& random = platform::engine().random();
    const float rotation = ship.prototype().rotation();
    for (int i = 0; i < count; ++i) {
        const glm::vec3 point =
            GenerationPoint[static_cast<std::size_t>(lastPoint) % GenerationPoint.size()] +
            glm::vec3(random.insideUnitCircle() * pointRadius, 0);
        ++lastPoint;
        spawner->SpawnMob(ship, point, rotation, parent ? parent : shipParent.get(), SpawnLevel());
    }
}

int LevelManager::WaveCount() const {
    if (const std::vector<Wave>* waves = levelWaves()) return static_cast<int>(waves->size());
    return std::max(thisLevelWaveCount, 0);
}

int LevelManager::EnemiesAlive() const {
    int alive = 0;
    for (const auto& wave : waveTransforms) {
        if (const platform::Node* n = wave.get()) {
            const LevelWave* counter = n->getBehaviour<LevelWave>();
            // Between levels the last wave's counter holds the end test off: it has no ships.
            if (counter && counter->EnemyCount < kNoWavesYet) alive += counter->EnemyCount;
        }
    }
    return alive;
}

void LevelManager::update() {
    if (stopUpdate_) return;
    // A lost core ends the run: no more waves, no level end.
    if (!coreSeen_ && Common::motherBlock) {
        core_ = Common::motherBlock;
        coreSeen_ = true;
    }
    const MotherBlock* core = core_.get();
    if (coreSeen_ && (!core || !core->IsAlive())) {
        StopTasks();
        StopUpdate();
        return;
    }
    if (!levelGenerated || thisLevelWaveCount != currentWave + 1) return;
    const LevelWave* last = lastWave.get();
    if (!last || last->EnemyCount != 0) return;
    if (thisLevel && levels[*thisLevel].waitForCommonCompleteToEnd && !Common::LevelComplete)
        return;
    endLevel();
}

void LevelManager::endLevel() {
    Common::DebugLog("Level passed!");
    ++thisLevelNumber;
    // The win rate weighs passed levels against lost cores.
    services::service<GameStatistics>().CountPassedLevel();
    services::service<LevelSaves>().SaveGeneral(kGeneralSave);
    showToHangarButton();
    if (UIColorTint* saved = progressSavedText.get()) saved->Flash(kSavedHold);

    if (!thisLevel) {
        services::service<LevelSaves>().SaveEndless(kEndlessSave);
        currentWave = kNoWaveShown;
        GenerateThisLevel(CreateLevel(thisLevelNumber));
        showLabel(numberedLabel(thisLevelNumber));
        return;
    }
    const int finishedId = levels[*thisLevel].ID;
    if (services::service<LevelSaves>().RecordCompletedLevel(finishedId)) {
        services::service<GameStatistics>().CountStoryLevelPassed();
    }
    std::optional<std::size_t> next;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i].previousID == finishedId) {
            next = i;
            break;
        }
    }
    if (!next) {
        currentWave = kNoWaveShown;
        campaignEnded_ = true;
        showLabel(texts::Get(level_text::kEnd).Text());
        Common::DebugLog("End of game.");
        const std::string ending = levels[*thisLevel].endingStory;
        if (!ending.empty()) leaveForEnding(ending);
        return;
    }
    if (!levels[*next].storyContainer.empty()) {
        leaveForStory(*next);
        return;
    }
    thisLevel = next;
    Common::LevelComplete = false;
    // The next level has shown none of its waves, though they are made only after the pause.
    wavesShown_ = 0;
    if (LevelWave* last = lastWave.get()) last->EnemyCount = kNoWavesYet;
    const Level& level = levels[*next];
    showLabel(shownName(level, static_cast<int>(*next)));
    playIntroDialogue(level);
    thisLevelNumber = static_cast<int>(*next);
    Common::doSmthLater([this] { GenerateThisLevel(std::nullopt); }, gapBetweenLevels - 1.5f, this,
                        false);
}

void LevelManager::leaveForStory(std::size_t next) {
    // The story scene plays the chosen level's story, then the battle starts that level from
    // the record this one just left; the driver's current level is the next one from here, so
    // the record stored on leaving is this level's.
    thisLevel = next;
    thisLevelNumber = static_cast<int>(next);
    chosenLevel = {.endless = false, .number = static_cast<int>(next)};
    announceStory(levels[next].storyContainer);
    StopUpdate();
    Common::doSmthLater([] { services::service<StoryTransition>().LeaveForStory(); },
                        gapBeforeStory, this, true);
}

void LevelManager::leaveForEnding(const std::string& story) {
    // The story scene is handed the ending by name: it plays no level, so the campaign record
    // stays the one the last level left (watching it is recorded apart from the levels' stories).
    storyToPlay = story;
    announceStory(story);
    StopUpdate();
    Common::doSmthLater([] { services::service<StoryTransition>().LeaveForStory(); },
                        gapBeforeStory, this, true);
}

void LevelManager::announceStory(const std::string& story) {
    if (!memoryStories.contains(story)) return;
    platform::Node* notice = memoryDisclaimer.get();
    if (!notice) return;
    notice->setActive(true);
    // Logged only: the notice itself is what the player reads.
    platform::Log::info("Memory notice shown before " + story);
}

void LevelManager::playIntroDialogue(const Level& level) {
    if (!playsIntroDialogues || level.introDialogue.empty()) return;
    const std::string name = level.introDialogue;
    Common::doSmthLater([name] { services::service<Dialogues>().PlayDialogue(name); },
                        kIntroDialogueDelay, this, false);
}

void LevelManager::showLabel(const std::string& text) {
    UIColorTint* tint = levelText.get();
    if (!tint) return;
    if (auto* label = tint->node()->getBehaviour<platform::TextLabel>()) label->setText(text);
    tint->Flash(flashDuration);
}

void LevelManager::showToHangarButton() {
    platform::Node* button = toHangarButton.get();
    if (!button) return;
    button->setActive(true);
    platform::Ref<platform::Node> shown = button;
    Common::doSmthLater(
        [shown] {
            if (platform::Node* n = shown.get()) n->setActive(false);
        },
        gapBetweenLevels - 0.5f, this, true);
}
