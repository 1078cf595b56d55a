// The story scene plays what it is handed once: a story handed over by whoever loaded the
// scene, or the campaign's ending named by the battle, and afterwards the chosen level's own
// story again; each hands over to the scene its story names.

#include "scenes/story/story_scene.h"

#include <gtest/gtest.h>

#include <string>

#include "../../persistence/data_folder.h"
#include "enemies/level_manager.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "story/story_library.h"
#include "story/story_renderer.h"

namespace {

class StoryScene : public testing_support::DataFolderTest {
  protected:
    platform::Engine engine{5};

    void SetUp() override {
        DataFolderTest::SetUp();
        scenes::registerStoryScene(engine);
        engine.registerScene("Main", [](platform::Scene& s) { s.createNode("Battle"); });
        engine.registerScene("Menu", [](platform::Scene& s) { s.createNode("MenuRoot"); });
    }
    void TearDown() override {
        LevelManager::chosenLevel = {};
        LevelManager::storyToPlay.clear();
        Story::StoryStuff::nextStory.reset();
        DataFolderTest::TearDown();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine.frame(1.0f / 60);
    }
    Story::StoryRenderer* renderer() {
        return engine.activeScene().root()->getBehaviourInChildren<Story::StoryRenderer>();
    }
    /// The name of the story the scene plays once it has started.
    std::string playStory() {
        engine.loadScene("Story");
        frames(2);
        const Story::StoryRenderer* player = renderer();
        return player && player->currentStory() ? player->currentStory()->def.name : "";
    }
};

TEST_F(StoryScene, AStoryHandedOverPlaysOnceAndThenTheLevelsOwnAgain) {
    struct Case {
        const char* handedOver;
        bool byTheBattle;  // named by the battle (the ending) rather than handed over whole
        const char* nextScene;
    };
    const Case cases[] = {{"the_signal", false, "Main"}, {"the_end", true, "Menu"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handedOver);
        // The fourth level, whose own story is the_escape.
        LevelManager::chosenLevel = {.endless = false, .number = 3};
        if (c.byTheBattle) {
            LevelManager::storyToPlay = c.handedOver;
        } else {
            const Story::StoryContainer* story = Story::stories().find(c.handedOver);
            ASSERT_NE(story, nullptr);
            Story::StoryStuff::nextStory = *story;
        }
        EXPECT_EQ(playStory(), c.handedOver);
        // Skipped to its end, it hands over to the scene it names.
        renderer()->Skip();
        frames(150);
        EXPECT_EQ(engine.activeScene().name(), c.nextScene);

        EXPECT_EQ(playStory(), "the_escape");
    }
}

}  // namespace
