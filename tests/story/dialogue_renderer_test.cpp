// The in-level dialogue box: it slows the level while a dialogue plays, moves on by taps, and
// records the dialogue as watched (in memory and in its file) so it never plays again.

#include "story/dialogue_renderer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "../platform/engine_fixture.h"
#include "core/common_state.h"
#include "core/common_time.h"
#include "persistence/saves/campaign_progress.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/ui/ui_builder.h"

namespace {

namespace fast = CampaignProgressSaver::FastData;

class DialogueBox : public platform::testing::EngineTest {
  protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gc-dialogue-" + std::to_string(getpid()));
    Story::StoryLibrary library;
    Story::DialogueRenderer* box = nullptr;
    platform::TextLabel* label = nullptr;
    std::vector<std::string> errors;
    int subscription = 0;

    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        platform::files::setDataDirectory(dir);
        platform::Log::setStderrEnabled(false);
        subscription = platform::Log::subscribe([this](const platform::LogEntry& e) {
            if (e.level == platform::LogLevel::Error) errors.push_back(e.message);
        });
        fast::currentData = {};
        Common::_language = Language::Eng;
        std::vector<std::string> problems;
        library.add("stories/talk.json",
                    R"({"type": "Dialogue", "frames": [{"lines": [
                        {"ru": "раз", "en": "one"}, {"ru": "два", "en": "two"}]}]})",
                    problems);
        ASSERT_EQ(problems, std::vector<std::string>{});
        scene([this](platform::Scene& s) {
            platform::Node* canvas = platform::ui::createCanvas(s, "Canvas")->node();
            platform::Node* node =
                platform::ui::createRect(canvas, "DialogueBox", {640, 250}, {760, 140})->node();
            label = platform::ui::createLabel(node, "Text", "", {0, 0}, {700, 100});
            box = node->addBehaviour<Story::DialogueRenderer>();
            box->text = label;
            box->library = &library;
            node->setActive(false);
        });
        frames(1);
    }
    void TearDown() override {
        platform::Log::unsubscribe(subscription);
        Common::_language = Language::Rus;
        std::filesystem::remove_all(dir);
    }
    float timeScale() { return engine.time().timeScale(); }
    bool shown() { return box->node()->activeSelf(); }
    /// Taps until the box closes; the number of taps it took.
    int tapThrough() {
        int taps = 0;
        while (shown() && taps < 20) {
            box->Next();
            ++taps;
            frames(1);
        }
        return taps;
    }
    static bool watched(const std::string& name) {
        const auto& names = fast::currentData.dialoguesWatched;
        return names && std::ranges::count(*names, name) == 1;
    }
};

TEST_F(DialogueBox, ADialogueSlowsTheLevelMovesOnByTapsAndIsKeptAsWatched) {
    Common::SetTimeScale(1);
    box->PlayDialogue("talk");
    frames(2);
    EXPECT_TRUE(shown());
    EXPECT_FLOAT_EQ(timeScale(), 0.01f);
    EXPECT_NE(label->text().find("<color=#00000000>"), std::string::npos);
    // Each line: one tap finishes its typing, the next moves on.
    EXPECT_EQ(tapThrough(), 4);
    EXPECT_FALSE(shown());
    EXPECT_FLOAT_EQ(timeScale(), 1);
    EXPECT_TRUE(watched("talk"));
    // On disk at once: a restart finds it.
    fast::currentData = {};
    fast::Load("campaignFastData.save");
    EXPECT_TRUE(watched("talk"));

    box->PlayDialogue("talk");
    frames(1);
    EXPECT_FALSE(shown());
    EXPECT_FLOAT_EQ(timeScale(), 1);
    EXPECT_EQ(errors, std::vector<std::string>{});
}

TEST_F(DialogueBox, TheEndGivesBackTheSpeedTheLevelHadAndALateTapDoesNothing) {
    // In cruiser mode the level already runs at 1 %; the dialogue must not leave it at full speed.
    Common::SetTimeScale(0.01f);
    box->PlayDialogue("talk");
    frames(1);
    tapThrough();
    EXPECT_FLOAT_EQ(timeScale(), 0.01f);
    box->Next();
    frames(1);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(box->IsPlaying());
}

TEST_F(DialogueBox, AnUnknownDialogueIsReportedAndNothingShows) {
    box->PlayDialogue("nobody.wrote.this");
    frames(1);
    EXPECT_FALSE(shown());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("nobody.wrote.this"), std::string::npos);
}

}  // namespace
