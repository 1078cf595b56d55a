// The widget scene end to end: it builds, opens with the transition circle, draws its
// widgets through the software renderer, and its screenshots come from the command line.

#include "scenes/demo/demo_scene.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "../platform/engine_fixture.h"
#include "app/options.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/render/scene_renderer.h"
#include "platform/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "presentation/circle_transition.h"
#include "scenes/demo/demo_text_keys.h"

namespace {

using namespace platform;

// Loads the Demo scene afresh for each test. The process id in the folder name keeps test
// processes that run at the same time from deleting each other's files.
class DemoScene : public platform::testing::EngineTest {
  protected:
    // The scene writes its log file: into a folder of this test process, not the player's.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gc-demo-" + std::to_string(getpid()));

    void SetUp() override {
        // Set before the scene is registered and loaded, so that the log file it writes already
        // lands in this folder.
        platform::files::setDataDirectory(dir);
        Screen::width = 1280;
        Screen::height = 720;
        Log::setStderrEnabled(false);
        scenes::registerDemoScene(engine);
        engine.loadScene("Demo");
        // A frame of zero length runs the engine once without adding game time, so the tests count
        // their frames from zero.
        engine.frame(0);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        Log::setStderrEnabled(true);
        // The point is static and outlives the scene. With 10000 in it, a later transition starts
        // as in the first scene of a run.
        CircleSceneTransitionParameters::point = {10000, 10000, 10000, 10000};
    }
    // Samples every fourth pixel in both directions, with x1 and y1 excluded. The help box area of
    // 570 by 300 pixels gives 143 * 75 = 10725 samples, so a count of 100 is about one percent of
    // it.
    int litPixels(SoftwareTarget& t, int x0, int y0, int x1, int y1) {
        int lit = 0;
        for (int y = y0; y < y1; y += 4) {
            for (int x = x0; x < x1; x += 4) {
                const SDL_Color c = t.pixel(x, y);
                // Adds 1 when the three channels sum to more than 120: (40, 40, 40) stays dark,
                // (41, 40, 40) is lit. Alpha plays no part.
                lit += c.r + c.g + c.b > 120;
            }
        }
        return lit;
    }
};

TEST_F(DemoScene, OpensWithTheCircleThenShowsEveryPart) {
    ASSERT_EQ(engine.activeScene().name(), "Demo");
    SoftwareTarget target(1280, 720);
    frames(5);
    target.render(engine);
    // Covered at first: the panels on the right are hidden.
    EXPECT_EQ(litPixels(target, 700, 400, 1270, 700), 0);
    // 90 frames in all, one and a half seconds at 60 a second, so the circle has opened by now.
    frames(85);
    target.render(engine);
    EXPECT_GT(litPixels(target, 700, 400, 1270, 700), 100);   // help boxes
    EXPECT_GT(litPixels(target, 20, 100, 600, 200), 100);     // the row of blocks
    EXPECT_GT(litPixels(target, 20, 600, 640, 710), 100);     // texts
    EXPECT_GT(target.sceneRenderer().stats().renderers, 15);  // sprites, lines, particles
    const std::string file =
        (std::filesystem::temp_directory_path() / "gridcruiser_demo_test.png").string();
    // An assertion, because file_size throws when the file does not exist.
    ASSERT_TRUE(target.savePng(file));
    EXPECT_GT(std::filesystem::file_size(file), 10000u);
    std::filesystem::remove(file);
}

TEST_F(DemoScene, ClickingTheButtonCountsThroughTheEventSystem) {
    frames(90);
    Node* button = engine.activeScene().find("Canvas/WidgetPanel/Button");
    ASSERT_NE(button, nullptr);
    const glm::vec3 p = button->position();
    Input& in = engine.input();
    // Press and release go into separate frames, each begun with beginFrame, so the event system
    // sees the button go down in one and up in the next.
    in.beginFrame();
    in.mouseMove({p.x, p.y});
    in.mouseButton(0, true);
    engine.frame(1.0f / 60);
    in.beginFrame();
    in.mouseButton(0, false);
    engine.frame(1.0f / 60);
    Node* clicks = engine.activeScene().find("Canvas/WidgetPanel/Clicks");
    ASSERT_NE(clicks, nullptr);
    EXPECT_EQ(clicks->getBehaviour<TextLabel>()->text(),
              texts::Text(scenes::demo::text::kClicks) + "1");
}

TEST(ScreenshotOptions, NeedHeadlessAndTakeAListOfFrames) {
    auto ok = app::parseOptions(
        {"--headless", "--screenshot", "shot_{frame}.png", "--screenshot-frame", "5,20,40"});
    ASSERT_TRUE(ok.options) << ok.error;
    EXPECT_EQ(ok.options->screenshot, "shot_{frame}.png");
    EXPECT_EQ(ok.options->screenshotFrames, (std::vector<int>{5, 20, 40}));
    // Each entry breaks one rule: no headless mode, frames without a screenshot, frame 0, a list
    // entry that is no number, and a missing file name.
    const std::vector<std::vector<std::string>> bad = {
        {"--screenshot", "a.png"},
        {"--headless", "--screenshot-frame", "5"},
        {"--headless", "--screenshot", "a.png", "--screenshot-frame", "0"},
        {"--headless", "--screenshot", "a.png", "--screenshot-frame", "3,x"},
        {"--headless", "--screenshot"},
    };
    for (const auto& args : bad) EXPECT_FALSE(app::parseOptions(args).options) << args.back();
}

}  // namespace
