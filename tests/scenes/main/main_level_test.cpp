// The battle scene runs a level from content: the first campaign level by default, its waves
// made and shown, enemies that attack the cruiser, and a lost core that stops the driver.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "../../platform/engine_fixture.h"
#include "../../support/dialogues_watched.h"
#include "combat/entity_registry.h"
#include "core/common_state.h"
#include "core/services/dialogues.h"
#include "core/services/service.h"
#include "cruiser/block_registry.h"
#include "cruiser/mother_block.h"
#include "enemies/level_manager.h"
#include "level/level_services.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "scenes/main/main_scene.h"
#include "story/dialogue_renderer.h"

namespace {

using namespace platform;

class MainLevel : public platform::testing::EngineTest {
  protected:
    std::vector<std::string> errors;
    int subscription = 0;
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gc-main-level-" + std::to_string(getpid()));

    /// The scene built and switched to; its behaviours start with the next frame.
    void start(LevelChoice choice) {
        platform::files::setDataDirectory(dir);
        test_support::markDialoguesWatched();
        Screen::width = 1280;
        Screen::height = 720;
        Log::setStderrEnabled(false);
        // Parts still to come (grades, statistics, saves) say once that they are missing.
        subscription = Log::subscribe([this](const LogEntry& e) {
            if (e.level == LogLevel::Error && !level::ReportsPendingService(e.message)) {
                errors.push_back(e.message);
            }
        });
        LevelManager::chosenLevel = choice;
        Common::endlessMode = choice.endless;
        scenes::registerMainScene(engine);
        engine.loadScene("Main");
        engine.frame(0);
    }
    void TearDown() override {
        Log::unsubscribe(subscription);
        Log::setStderrEnabled(true);
        LevelManager::chosenLevel = {};
        LevelManager::storyToPlay.clear();
        Common::endlessMode = false;
        std::filesystem::remove_all(dir);
    }
    LevelManager* driver() {
        return engine.activeScene().root()->getBehaviourInChildren<LevelManager>();
    }
};

TEST_F(MainLevel, TheFirstCampaignLevelAttacksTheCruiser) {
    start({});
    frames(30);
    LevelManager* level = driver();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(level->thisLevel, 0u);
    EXPECT_EQ(level->thisLevelWaveCount, 3);
    EXPECT_TRUE(level->levelGenerated);
    EXPECT_EQ(level->WavesShown(), 0);
    const int made = level->EnemiesAlive();
    EXPECT_GT(made, 0);

    const float full = Common::motherBlock->Health();
    frames(60 * 45);  // the first wave shows and reaches the cruiser
    EXPECT_GE(level->WavesShown(), 1);
    EXPECT_LT(Common::motherBlock->Health(), full);
}

TEST_F(MainLevel, AnEndlessLevelIsGeneratedFromContent) {
    start({.endless = true, .number = 4});
    frames(30);
    LevelManager* level = driver();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_FALSE(level->thisLevel);
    EXPECT_EQ(level->thisLevelNumber, 4);
    EXPECT_EQ(level->SpawnLevel(), 5);
    EXPECT_GE(level->thisLevelWaveCount, 1);
    EXPECT_GT(level->EnemiesAlive(), 0);
}

// Killing every ship once all three waves show passes the level and tells the progress saved;
// the way to the hangar, a scene still to come, is refused and the next campaign level starts
// as if it had not been asked.
TEST_F(MainLevel, APassedLevelOffersTheHangarAndMovesOn) {
    start({});
    std::vector<std::string> messages;
    const int all = Log::subscribe([&](const LogEntry& e) { messages.push_back(e.message); });
    frames(60 * 80);
    LevelManager* level = driver();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->WavesShown(), 3);
    const std::vector<platform::Ref<Entity>> enemies = Common::AllEnemies;
    for (const auto& enemy : enemies) {
        if (Entity* e = enemy.get()) e->Kill(false);
    }
    const platform::Node* savedNode = engine.activeScene().find("Canvas")->find("ProgressSaved");
    ASSERT_NE(savedNode, nullptr);
    const auto* saved = savedNode->getBehaviour<platform::TextLabel>();
    ASSERT_NE(saved, nullptr);
    EXPECT_LE(saved->color.a, 0.0f) << "the progress label shows before anything was saved";
    frames(3);
    auto said = [&](std::string_view text) {
        return std::any_of(messages.begin(), messages.end(),
                           [&](const std::string& m) { return m.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(said("Level passed!"));
    EXPECT_EQ(level->EnemiesAlive(), 0);  // the hold on the end test is no ship
    platform::Node* button = engine.activeScene().find("Canvas")->find("ToHangarButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->activeSelf());
    button->getBehaviour<platform::Button>()->onClick.Invoke();
    EXPECT_TRUE(said("There is no scene \"Hangar\""));
    EXPECT_FALSE(level->IsStopped());

    frames(60 * 2);
    EXPECT_GT(saved->color.a, 0.9f) << "the saved progress is not told";
    frames(60 * 3);
    EXPECT_FALSE(button->activeSelf());  // shown for the gap less half a second
    EXPECT_EQ(level->thisLevel, 1u);
    EXPECT_TRUE(level->levelGenerated);
    EXPECT_GT(level->EnemiesAlive(), 0);
    Log::unsubscribe(all);
}

TEST_F(MainLevel, TheCoresDeathStopsTheLevel) {
    start({.endless = false, .number = 0});
    frames(30);
    LevelManager* level = driver();
    ASSERT_NE(level, nullptr);
    Common::motherBlock->Kill(true);
    frames(3);
    EXPECT_TRUE(level->IsStopped());
    const int shown = level->WavesShown();
    frames(60 * 30);  // the first wave's delay passes: it stays hidden
    EXPECT_EQ(level->WavesShown(), shown);
}

TEST_F(MainLevel, TheBriefingAndTheBossesDialoguePlayInTheBattlesBoxOnce) {
    start({.endless = false, .number = 9});
    // A player who has seen none of them yet.
    CampaignProgressSaver::FastData::currentData = {};
    platform::Node* box = engine.activeScene().root()->find("Canvas/DialogueBox");
    ASSERT_NE(box, nullptr);
    auto* dialogue = box->getBehaviour<Story::DialogueRenderer>();
    ASSERT_NE(dialogue, nullptr);
    frames(200);  // a second of game time after the start
    ASSERT_TRUE(box->activeSelf());
    EXPECT_EQ(dialogue->storyName(), "level10.approach");
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.01f);
    // The speaker's name shows at once, in its colour.
    const auto* text = box->find("DialogueText")->getBehaviour<platform::TextLabel>();
    EXPECT_EQ(text->text().rfind("<color=#", 0), 0u) << text->text();
    for (int tap = 0; tap < 10 && box->activeSelf(); ++tap) {
        dialogue->Next();
        frames(2);
    }
    EXPECT_FALSE(box->activeSelf());

    // What the boss asks when the camera comes near, twice.
    for (int ask = 0; ask < 2; ++ask) services::service<Dialogues>().PlayDialogue("boss1.meeting");
    frames(1);
    EXPECT_TRUE(box->activeSelf());
    EXPECT_EQ(dialogue->storyName(), "boss1.meeting");
    for (int tap = 0; tap < 10 && box->activeSelf(); ++tap) {
        dialogue->Next();
        frames(2);
    }
    EXPECT_FALSE(box->activeSelf());
    EXPECT_EQ(*CampaignProgressSaver::FastData::currentData.dialoguesWatched,
              (std::vector<std::string>{"level10.approach", "boss1.meeting"}));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A passed level leaves for the story that follows it, the next level's or the campaign's
// ending; while the battle waits to leave, the memory notice shows only before a memory.
TEST_F(MainLevel, TheMemoryNoticeShowsOnlyBeforeAMemory) {
    struct Case {
        const char* nextStory;  // the second level's story; none: the first level is the last
        const char* ending;     // the first level's ending
        bool notice;
    };
    const Case cases[] = {{"the_escape", "", true},
                          {"the_signal", "", false},
                          {nullptr, "the_end", false},
                          {nullptr, "the_escape", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.nextStory ? c.nextStory : c.ending));
        start({});
        LevelManager* level = driver();
        ASSERT_NE(level, nullptr);
        // Levels whose one wave has no ships: each ends as soon as its wave shows.
        Level first;
        first.ID = 1;
        first.waves = {Wave(0, {})};
        first.endingStory = c.ending;
        level->levels = {first};
        if (c.nextStory) {
            Level second = first;
            second.ID = 2;
            second.previousID = 1;
            second.storyContainer = c.nextStory;
            second.endingStory.clear();
            level->levels.push_back(second);
        }
        frames(20);
        EXPECT_TRUE(level->IsStopped()) << "the level never passed";
        const platform::Node* notice = engine.activeScene().find("Canvas")->find("MemoryNotice");
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->activeSelf(), c.notice);
        // The ending goes to the story scene by name and leaves the last record alone.
        EXPECT_EQ(level->CampaignEnded(), !c.nextStory);
        EXPECT_EQ(LevelManager::storyToPlay, c.nextStory ? "" : c.ending);
        LevelManager::storyToPlay.clear();
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
