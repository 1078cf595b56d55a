// The campaign map over a real campaign file: which icons are playable and how they are
// coloured, the progress deleted, the chosen level handed to the battle scene after the
// transition, and Escape back to the menu.

#include <gtest/gtest.h>

#include "../../persistence/data_folder.h"
#include "core/common_state.h"
#include "enemies/level_manager.h"
#include "persistence/saves/campaign_progress.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/ui/animator.h"
#include "platform/ui/ui_builder.h"
#include "scenes/level_select/level_icon.h"
#include "scenes/level_select/level_selector.h"

namespace {

namespace cps = CampaignProgressSaver;

// The map takes these three colours in build() and the tests compare them exactly. kLocked is also
// the colour every icon is created with, so an icon the selector never paints still looks locked.
const glm::vec4 kDone{0, 1, 0, 1};
const glm::vec4 kOpen{1, 1, 0, 1};
const glm::vec4 kLocked{0.5f, 0.5f, 0.5f, 1};

// Records go in through complete() before build() puts up the map. The raw pointers belong to the
// latest scene and are good only until the next build().
class Map : public testing_support::DataFolderTest {
  protected:
    platform::Engine engine{3};
    LevelSelector* selector = nullptr;
    std::vector<LevelIcon*> icons;

    void SetUp() override {
        DataFolderTest::SetUp();
        // The session is a global that outlives a test, so progress from an earlier one would
        // otherwise carry over.
        cps::currentSession.reset();
        engine.registerScene("Main", [](platform::Scene& s) { s.createNode("Battle"); });
        engine.registerScene("Menu", [](platform::Scene& s) { s.createNode("MenuRoot"); });
    }

    // A failed ASSERT here leaves only this helper; the calling test carries on.
    void complete(const std::vector<int>& ids) {
        for (int id : ids) {
            cps::LevelData record;
            record.levelID = id;
            ASSERT_TRUE(cps::AddAndSaveLevelToCurrentSession(record));
        }
        // Forgets the session in memory, so the next map has to get its progress from the saved
        // file.
        cps::currentSession.reset();
    }

    void build() {
        // A test may build several times, and the old pointers refer to icons of the previous
        // scene.
        icons.clear();
        engine.startScene("LevelSelect", [this](platform::Scene& s) {
            platform::Node* canvas = platform::ui::createCanvas(s, "Canvas")->node();
            platform::Node* map = platform::ui::createStretched(canvas, "Map")->node();
            selector = map->addBehaviour<LevelSelector>();
            selector->completedLevelColor = kDone;
            selector->availableLevelColor = kOpen;
            selector->lockedLevelColor = kLocked;
            platform::Node* parent = platform::ui::createStretched(map, "Icons")->node();
            selector->levelsParent = parent;
            for (int i = 0; i < 3; ++i) {
                platform::Node* n =
                    platform::ui::createImage(parent, "Level", {i * 100.0f, 0}, {50, 50}, kLocked)
                        ->node();
                n->addBehaviour<platform::Animator>();
                n->addBehaviour<platform::Button>();
                auto* icon = n->addBehaviour<LevelIcon>();
                // IDs count from 1 and each level names the one before it, so the first has
                // previousID 0, which no level here carries. The campaign index counts from 0: the
                // third icon has ID 3, previousID 2 and index 2.
                icon->thisLevel.ID = i + 1;
                icon->thisLevel.previousID = i;
                icon->campaignIndex = i;
                icons.push_back(icon);
            }
        });
    }

    // Valid for 0 to 2 once build() has run.
    glm::vec4 colour(int i) const {
        return icons[static_cast<std::size_t>(i)]->node()->getBehaviour<platform::Image>()->color;
    }
    bool playable(int i) const {
        return icons[static_cast<std::size_t>(i)]
            ->node()
            ->getBehaviour<platform::Button>()
            ->interactable();
    }
};

TEST_F(Map, ProgressDecidesWhichIconsPlayAndHowTheyLook) {
    struct Case {
        const char* name;
        std::vector<int> completed;
        std::array<glm::vec4, 3> colours;
        std::array<bool, 3> playable;
    };
    const Case cases[] = {
        {"no campaign file", {}, {kOpen, kLocked, kLocked}, {true, false, false}},
        {"level 1 done", {1}, {kDone, kOpen, kLocked}, {true, true, false}},
        {"levels 1 and 2 done", {1, 2}, {kDone, kDone, kOpen}, {true, true, true}},
        // Unlocking goes by position: a later level done alone opens only the one after it.
        {"level 2 done alone", {2}, {kOpen, kDone, kOpen}, {true, true, true}},
    };
    for (const Case& c : cases) {
        // Each case starts with no file. Otherwise level 1, saved by the cases before, would still
        // count in the last one, where only level 2 is done.
        cps::DestroyCampaignSave(cps::kFileName);
        if (!c.completed.empty()) complete(c.completed);
        // The checks follow with no frame run, so colours and buttons must be settled by the time
        // build() returns.
        build();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(colour(i), c.colours[static_cast<std::size_t>(i)])
                << c.name << ", icon " << i;
            EXPECT_EQ(playable(i), c.playable[static_cast<std::size_t>(i)])
                << c.name << ", icon " << i;
        }
    }
}

TEST_F(Map, DeletingTheProgressLeavesOnlyTheFirstIconPlayable) {
    complete({1, 2});
    build();
    selector->DestroySave();
    // The session is dereferenced, so one must still exist after the deletion, without level 1 in
    // it.
    EXPECT_FALSE(cps::FindLevel(*cps::currentSession, 1));
    // The map is not rebuilt: DestroySave() itself has to repaint the icons and lock their
    // buttons.
    EXPECT_EQ(colour(0), kOpen);
    EXPECT_EQ(colour(1), kLocked);
    EXPECT_FALSE(playable(1));
    EXPECT_FALSE(playable(2));
}

TEST_F(Map, OpeningAnIconClosesTheOthersAndShowsItsStartButton) {
    build();
    // The button becomes a fourth child of the selector's levelsParent, one without a LevelIcon.
    platform::Node* start =
        platform::ui::createRect(icons[0]->node()->parent(), "Start", {0, 0}, {10, 10})->node();
    start->addBehaviour<platform::Animator>();
    // Hidden at first, so that finding it active later proves ToggleStartButton() showed it.
    start->setActive(false);
    icons[0]->startButton = start->getBehaviour<platform::RectTransform>();
    icons[0]->startButtonOffset = {0, -80};
    engine.frame(1.0f / 60);
    // Icon 1 is opened first to give icon 0 something to close.
    icons[1]->ToggleBool("Active");
    icons[0]->ToggleBool("Active");
    icons[0]->ToggleStartButton();
    EXPECT_TRUE(icons[0]->anim.get()->GetBool("Active"));
    EXPECT_FALSE(icons[1]->anim.get()->GetBool("Active"));
    EXPECT_EQ(LevelIcon::SelectedLevel.get(), icons[0]);
    EXPECT_TRUE(start->activeSelf());
    // Twenty frames, a third of a second, for the button to arrive. Icon 0 and the button both
    // begin at {0, 0}, so the offset alone is the expected end position.
    for (int i = 0; i < 20; ++i) engine.frame(1.0f / 60);
    EXPECT_TRUE(start->getBehaviour<platform::Animator>()->GetBool("Active"));
    EXPECT_EQ(start->getBehaviour<platform::RectTransform>()->anchoredPosition(),
              glm::vec2(0, -80));
    // Tapping the open icon closes it and puts its button away.
    icons[0]->ToggleBool("Active");
    icons[0]->ToggleStartButton();
    EXPECT_FALSE(start->activeSelf());
}

TEST_F(Map, StartingALevelHandsItToTheBattleAfterTheTransition) {
    // Leftovers that differ from every value expected below, so each check proves that
    // startLevel() wrote it.
    LevelManager::chosenLevel = {.endless = true, .number = 0};
    Common::endlessMode = true;
    // The campaign's ending, left waiting when the last battle went to the hangar instead.
    LevelManager::storyToPlay = "the_end";
    build();
    engine.frame(1.0f / 60);
    icons[2]->ToggleBool("Active");
    icons[2]->startLevel(1.15f);
    EXPECT_FALSE(LevelManager::chosenLevel.endless);
    // The campaign index is handed over, not the level's ID, which is 3 for this icon.
    EXPECT_EQ(LevelManager::chosenLevel.number, 2);
    EXPECT_FALSE(Common::endlessMode);
    EXPECT_EQ(LevelManager::storyToPlay, "");
    // The delay passed in is 1.15 seconds. Sixty frames make 1.0, so the map is still up; thirty
    // more make 1.5 and the battle has loaded.
    for (int i = 0; i < 60; ++i) engine.frame(1.0f / 60);
    EXPECT_EQ(engine.activeScene().name(), "LevelSelect");
    for (int i = 0; i < 30; ++i) engine.frame(1.0f / 60);
    EXPECT_EQ(engine.activeScene().name(), "Main");
}

TEST_F(Map, EscapeGoesBackToTheMenuAfterTheTransition) {
    build();
    engine.frame(1.0f / 60);
    // The press is entered after beginFrame(), so it belongs to the frame run next.
    engine.input().beginFrame();
    engine.input().key(platform::KeyCode::Escape, true);
    engine.frame(1.0f / 60);
    // The request is noted in the very frame of the press, while the scene changes later.
    EXPECT_TRUE(selector->backToMenu);
    // About 1.67 seconds, enough for the transition; its exact length is not checked. No key
    // release is sent.
    for (int i = 0; i < 100; ++i) {
        engine.input().beginFrame();
        engine.frame(1.0f / 60);
    }
    EXPECT_EQ(engine.activeScene().name(), "Menu");
}

}  // namespace
