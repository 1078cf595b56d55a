// Scripts that name controls, run against a real scene: the canvas, its event system and
// buttons, fed frame by frame the way the headless runner does it.

#include "app/screen_locator.h"

#include <gtest/gtest.h>

#include "core/common_state.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/ui_builder.h"

namespace {

using platform::Node;

class ScriptedScene : public ::testing::Test {
  protected:
    platform::Engine engine{1};
    app::EngineLocator locator{engine};
    platform::RectTransform* panel = nullptr;
    int goClicks = 0;
    int underClicks = 0;

    void SetUp() override {
        platform::Log::setStderrEnabled(false);
        Common::mainCamera = nullptr;
        engine.startScene("Test", [&](platform::Scene& scene) {
            Node* canvas = platform::ui::createCanvas(scene)->node();
            // Where the panel's button starts out sits another button: a tap that went by
            // the old place would press it.
            platform::ui::createButton(canvas, "Under", "under", {200, 100}, {120, 40}, {0, 0})
                ->onClick.AddListener([this] { ++underClicks; });
            panel = platform::ui::createRect(canvas, "Panel", {0, 0}, {1280, 720}, {0, 0});
            panel->set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
            platform::ui::createButton(panel->node(), "Go", "go", {200, 100}, {120, 40}, {0, 0})
                ->onClick.AddListener([this] { ++goClicks; });
            Node* hidden = platform::ui::createRect(canvas, "Hidden", {50, 50}, {10, 10})->node();
            hidden->setActive(false);
        });
    }
    void TearDown() override { platform::Log::setStderrEnabled(true); }

    /// Runs frames 0 to last; the script's error, or "" when it ran through.
    std::string run(app::InputScript& script, int last) {
        std::string error;
        for (int frame = 0; frame <= last; ++frame) {
            engine.input().beginFrame();
            if (!script.apply(frame, engine.input(), locator, error)) return error;
            engine.frame(1.0f / 60);
        }
        return {};
    }
};

TEST_F(ScriptedScene, ATapByPathPressesTheButtonWhereverItHasMoved) {
    for (const char* device : {"mouse", "touch"}) {
        app::InputScript script;
        std::string error;
        ASSERT_TRUE(app::InputScript::parse(std::string("3 ") + device + " tap Canvas/Panel/Go\n",
                                            script, error))
            << error;
        goClicks = underClicks = 0;
        panel->setAnchoredPosition({600, 300});  // a redesign after the script was written
        EXPECT_EQ(run(script, 8), "") << device;
        EXPECT_EQ(goClicks, 1) << device;
        EXPECT_EQ(underClicks, 0) << device;
        panel->setAnchoredPosition({0, 0});
    }
}

TEST_F(ScriptedScene, TargetsItCannotPressNameWhy) {
    const std::vector<std::pair<app::ScriptTarget, std::string>> cases = {
        {{"Canvas/Panel/Stop"}, "'Canvas/Panel/Stop' matches nothing"},
        {{"Canvas/Hidden"}, "'Canvas/Hidden' is hidden"},
        {{"EventSystem"}, "'EventSystem' is not a control on a canvas"},
        {{"", 101, 100}, "cell 101 100: the scene has no main camera"},
    };
    for (const auto& [target, message] : cases) {
        std::string why;
        EXPECT_FALSE(locator.locate(target, why)) << message;
        EXPECT_EQ(why, message);
    }
}

}  // namespace
