// The grade tree screen at phone and tablet shapes: the title, every node, the info panel and
// the buttons lie wholly on the screen.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "../../platform/engine_fixture.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/screen.h"
#include "platform/ui/rect_transform.h"
#include "scenes/grades/grades_scene.h"

namespace {

using namespace platform;

// Each instantiated screen size runs the same test body: SetUp opens the grade scene at that size,
// and expectOnScreen then walks down from five named parts of the canvas. The counter passed
// through the walk keeps the test from passing merely because little was shown.
class GradesLayout : public platform::testing::ScreenSizeTest {
  protected:
    void SetUp() override {
        useScreen("grades-layout");
        scenes::registerGradesScene(engine);
        engine.loadScene("Grades");
        engine.frame(0);
        frames(5);
    }
};

// Every shown rect below node, the node's own included, each lying on the screen.
void expectOnScreen(Node* node, const std::string& path, int& checked) {
    // An inactive node ends the walk for its whole subtree, so hidden children are neither
    // measured nor counted.
    if (!node->activeInHierarchy()) return;
    if (const auto* rt = node->getBehaviour<RectTransform>()) {
        const auto c = rt->worldCorners();
        // Half a unit of slack absorbs rounding: on a 1280 wide screen a right edge at 1280.4
        // passes and one at 1280.6 fails.
        constexpr float e = 0.5f;
        EXPECT_TRUE(c[0].x >= -e && c[0].y >= -e && c[2].x <= Screen::width + e &&
                    c[2].y <= Screen::height + e)
            << path << " [" << c[0].x << ", " << c[0].y << " .. " << c[2].x << ", " << c[2].y
            << "] is off the " << Screen::width << "x" << Screen::height << " screen";
        ++checked;
    }
    // Children are visited even when the node has no RectTransform of its own, so a plain grouping
    // node cannot hide them from the check.
    for (std::size_t i = 0; i < node->childCount(); ++i)
        expectOnScreen(node->child(i), path + "/" + node->child(i)->name(), checked);
}

TEST_P(GradesLayout, TheWholeTreeAndItsControlsStayOnTheScreen) {
    Node* canvas = engine.activeScene().find("Canvas");
    ASSERT_NE(canvas, nullptr);
    int checked = 0;
    for (const char* part : {"Title", "Tree", "InfoPanel", "SaveButton", "BackButton"}) {
        Node* node = canvas->find(part);
        ASSERT_NE(node, nullptr) << part;
        expectOnScreen(node, std::string("Canvas/") + part, checked);
    }
    // The count sums all five parts, so 21 measured rects are the least that pass.
    EXPECT_GT(checked, 20);
}

INSTANTIATE_TEST_SUITE_P(Screens, GradesLayout,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1920, 1080},
                                           std::pair{2400, 1080}, std::pair{2048, 1536}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
