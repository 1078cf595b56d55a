/*
 * Runs the commands that leave a level and checks when the scene changes and what is stopped or
 * saved on the way. A recorder stands in for both the level driver and the saves and writes their
 * calls into one list, so the order across the two services can be compared. The menu, hangar and
 * story commands wait a little over a second of real time, whereas GoToScene counts game seconds
 * read from its text. The tests step the engine to just before and just after the moment a change
 * is due.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/service_double.h"
#include "core/services/level_driver.h"
#include "core/services/level_saves.h"
#include "level_fixture.h"
#include "platform/engine.h"

namespace {

using bootstrap_testing::LevelTest;
using Calls = std::vector<std::string>;

class SceneChanges : public LevelTest {
  protected:
    /// What the level asked of its driver and its saves, in order.
    Calls calls;

    // The list belongs to the fixture and is declared before the recorder, so it exists when the
    // recorder binds its reference to it.
    struct RecordingLevel : LevelDriver, LevelSaves {
        Calls& calls;
        explicit RecordingLevel(Calls& c) : calls(c) {}
        void StopTasks() override { calls.push_back("stop tasks"); }
        void StopUpdate() override { calls.push_back("stop update"); }
        void SaveGeneral(const std::string& f) override { calls.push_back("save " + f); }
        void SaveEndless(const std::string& f) override { calls.push_back("save " + f); }
        void StoreCampaignRecord() override { calls.push_back("campaign record"); }
    } level{calls};
    InstalledService<LevelDriver> driver{level};
    InstalledService<LevelSaves> saves{level};

    // The scenes are empty; they only need to be known to the engine so that a change to them can
    // succeed.
    void registerScenes(std::initializer_list<const char*> names) {
        for (const char* name : names) engine.registerScene(name, {});
    }

    bool errorNames(const std::string& text) const {
        for (const std::string& e : errors.errors) {
            if (e.find(text) != std::string::npos) return true;
        }
        return false;
    }
};

TEST_F(SceneChanges, EachChangeWaitsRealTimeThenSavesWhatItShouldAndLoadsItsScene) {
    struct Case {
        const char* name;
        std::function<void(CommonStuff&)> command;
        bool endless;
        bool paused;  // else slowed to the cruiser's 0.01
        const char* scene;
        // The list isn't cleared between the two checks, so atTheEnd repeats the atOnce calls
        // before its own.
        Calls atOnce;
        Calls atTheEnd;
    };
    // The hangar stops updates at once and, after the wait, stops tasks and saves the general
    // file, then the endless run or the campaign record according to the mode. The story saves the
    // general file and adds only the campaign record. The menu saves nothing.
    const Case cases[] = {
        {"menu, paused",
         [](CommonStuff& s) { s.GoToMenu1dot15(); },
         false,
         true,
         "Menu",
         {},
         {"stop tasks"}},
        {"menu, slowed",
         [](CommonStuff& s) { s.GoToMenu1dot15(); },
         true,
         false,
         "Menu",
         {},
         {"stop tasks"}},
        {"hangar, campaign",
         [](CommonStuff& s) { s.GoToHangar1dot15(); },
         false,
         true,
         "Hangar",
         {"stop update"},
         {"stop update", "stop tasks", "save general.save", "campaign record"}},
        {"hangar, endless",
         [](CommonStuff& s) { s.GoToHangar1dot15(); },
         true,
         false,
         "Hangar",
         {"stop update"},
         {"stop update", "stop tasks", "save general.save", "save endless.save"}},
        {"story, campaign",
         [](CommonStuff& s) { s.GoToStory1dot15(); },
         false,
         false,
         "Story",
         {},
         {"save general.save", "campaign record"}},
        {"story, endless",
         [](CommonStuff& s) { s.GoToStory1dot15(); },
         true,
         true,
         "Story",
         {},
         {"save general.save"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        Common::endlessMode = c.endless;
        startInShuttleMode();
        registerScenes({"Menu", "Hangar", "Story"});
        // Both states nearly or fully stop game time: at 0.01, the 1.2 real seconds below amount
        // to 0.012 game seconds. A wait counted in game time would not end within the test.
        if (c.paused) {
            stuff->TogglePause();
        } else {
            Common::SetTimeScale(0.01f);
        }

        c.command(*stuff);
        EXPECT_EQ(calls, c.atOnce);
        // The change falls between 1.1 and 1.2 real seconds after the command; up to then neither
        // the scene nor the list of calls may move.
        seconds(1.1);
        EXPECT_EQ(sceneName(), "Test");
        EXPECT_EQ(calls, c.atOnce);
        seconds(0.1);
        EXPECT_EQ(sceneName(), c.scene);
        EXPECT_EQ(calls, c.atTheEnd);
        // The new scene runs at full speed even though the level was left at 0 or 0.01.
        EXPECT_FLOAT_EQ(timeScale(), 1);
    }
}

TEST_F(SceneChanges, PendingChangesAreReplacedKeptOrStoppedAsEachCommandSays) {
    startInShuttleMode();
    registerScenes({"Menu", "Hangar", "Story"});

    // The menu replaces a pending hangar change, which then saves nothing.
    stuff->GoToHangar1dot15();
    // The hangar change would be due by 1.2 s. The menu command at 0.5 s moves the change to about
    // 1.7 s, so the level is still there at 1.3 s and gone at 1.7 s.
    seconds(0.5);
    stuff->GoToMenu1dot15();
    seconds(0.8);
    EXPECT_EQ(sceneName(), "Test");
    seconds(0.4);
    EXPECT_EQ(sceneName(), "Menu");
    EXPECT_EQ(calls, (Calls{"stop update", "stop tasks"}));

    // The story leaves a pending menu change running.
    calls.clear();
    startInShuttleMode();
    stuff->GoToMenu1dot15();
    seconds(0.5);
    stuff->GoToStory1dot15();
    // This makes 1.2 s since the menu command, when its change is due, but only 0.7 s since the
    // story command.
    seconds(0.7);
    EXPECT_EQ(sceneName(), "Menu");

    // Stopped, the hangar change saves and loads nothing, and the story stays refused.
    calls.clear();
    startInShuttleMode();
    stuff->GoToHangar1dot15();
    stuff->StopSceneChange();
    // Stopping the change leaves this flag set, and the flag is what keeps the story command below
    // from doing anything.
    EXPECT_TRUE(stuff->goHangar);
    stuff->GoToStory1dot15();
    seconds(2);
    EXPECT_EQ(sceneName(), "Test");
    EXPECT_EQ(calls, (Calls{"stop update"}));
}

TEST_F(SceneChanges, GoToSceneWaitsTheGameSecondsBeforeThePercentSign) {
    struct Case {
        const char* text;
        float timeScale;
        double stillHere;  // real seconds after which the level is still there
        double gone;       // real seconds after which the scene has changed
        float delay;       // what the text names as the delay
    };
    // A comma is read as the decimal sign, and the delay stretches with the time scale: 2.5 game
    // seconds at 0.5 take 5 real ones, hence the checks at 4.9 and 5.1. With no delay the scene
    // changes one frame after the call, not within it.
    const Case cases[] = {
        {"2%Menu", 1, 1.9, 2.1, 2},
        {"2,5%Menu", 0.5f, 4.9, 5.1, 2.5f},
        {"0%Menu", 1, 0, 1.0 / 60, 0},
        {"Menu", 1, 0, 1.0 / 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.timeScale));
        startInShuttleMode();
        registerScenes({"Menu"});
        // Kept across the load so that the line "works!" can be read afterwards.
        engine.keepAcrossSceneLoads(console->node());
        console->setText("");
        Common::SetTimeScale(c.timeScale);

        stuff->GoToScene(c.text);
        seconds(c.stillHere);
        EXPECT_EQ(sceneName(), "Test");
        seconds(c.gone - c.stillHere);
        EXPECT_EQ(sceneName(), "Menu");
        // Only a text with a percent sign is expected to fill in the console line and the two
        // remembered values, so the plain "Menu" case skips them.
        if (std::string(c.text).find('%') != std::string::npos) {
            EXPECT_EQ(console->text(), "works!");
            EXPECT_EQ(Common::___nextSceneName, "Menu");
            EXPECT_FLOAT_EQ(Common::___nextSceneTime, c.delay);
        }
        // Scene loads no longer remove the kept console, so each case has to destroy its own.
        engine.destroy(console->node());
    }
}

TEST_F(SceneChanges, AChangeToAMissingSceneIsLoggedAndTheLevelPlaysOn) {
    struct Case {
        const char* name;
        std::function<void(CommonStuff&)> command;
        const char* named;
    };
    // In the last case the scene after the percent sign does exist, but "soon" is no number, so
    // the error has to quote the whole text.
    const Case cases[] = {
        {"menu", [](CommonStuff& s) { s.GoToMenu1dot15(); }, "Menu"},
        {"hangar", [](CommonStuff& s) { s.GoToHangar1dot15(); }, "Hangar"},
        {"story", [](CommonStuff& s) { s.GoToStory1dot15(); }, "Story"},
        {"at once", [](CommonStuff& s) { s.GoToScene("Nowhere"); }, "Nowhere"},
        {"delayed", [](CommonStuff& s) { s.GoToScene("1%Nowhere"); }, "Nowhere"},
        {"no number of seconds", [](CommonStuff& s) { s.GoToScene("soon%Test"); }, "soon%Test"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        errors.errors.clear();
        startInShuttleMode();
        engine.registerScene("Test", {});  // only the level's own scene exists

        c.command(*stuff);
        // Longer than the wait of the three commands and than the one second of "1%Nowhere", so a
        // change still to come would have happened by now.
        seconds(2);
        EXPECT_TRUE(errorNames(c.named));
        EXPECT_EQ(sceneName(), "Test");
        // The scene name alone would also fit a reload of "Test"; the same object still in place
        // shows that the level was never replaced.
        EXPECT_EQ(Common::commonStuff.get(), stuff);
        // Not even the hangar's immediate "stop update" may be sent, so a missing scene has to be
        // noticed before anything in the level is stopped.
        EXPECT_TRUE(calls.empty());
        EXPECT_FALSE(stuff->goHangar);
        EXPECT_FLOAT_EQ(timeScale(), 1);
        // The level's own tasks still run: the mode ramp reaches the cruiser's scale.
        stuff->ChangeMode();
        seconds(1);
        EXPECT_NEAR(timeScale(), 0.01f, 1e-6f);
    }
}

}  // namespace
