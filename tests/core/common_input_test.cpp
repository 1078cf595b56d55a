/*
 * Feeds made-up touches and mouse events to a running engine and checks how they are read as taps,
 * clicks and pointer positions. Most tests go through frameWithTap, which plays one whole frame
 * and asks once whether a tap ended in it, so a gesture is a series of such calls. A replaceable
 * hook answers whether the pointer is over the UI. The hook and the main camera are shared state
 * that outlives a test and has to be put back.
 */
#include "core/common_input.h"

#include <gtest/gtest.h>

#include "../platform/engine_fixture.h"
#include "core/common_state.h"
#include "platform/ui/pointer.h"

namespace {

class TapTest : public platform::testing::EngineTest {
  protected:
    platform::Input& input = engine.input();
    void SetUp() override {
        scene();
        // Touches are read only as taps while no mouse is present; tests of the mouse switch it on
        // themselves.
        input.setMousePresent(false);
    }
    // The hook is global and some tests store a lambda that refers to their locals, so it must not
    // survive the test.
    void TearDown() override { platform::ui::pointerOverTest() = nullptr; }

    // One frame: the events happen, the frame runs, then the tap test reads the input.
    bool frameWithTap(const std::function<void()>& events, glm::vec2* point = nullptr) {
        // The new input frame has to open before the events are fed, or the press and release
        // marks of this frame would be wiped before the tap test sees them.
        input.beginFrame();
        events();
        engine.frame(kFrame);
        glm::vec2 p;
        // The limits are 100 pixels of travel and 0.2 seconds of touch.
        const bool tapped = Common::onShortClickout(p, 100, 0.2f);
        if (point) *point = p;
        return tapped;
    }
};

TEST_F(TapTest, AQuickShortTouchIsATap) {
    EXPECT_FALSE(frameWithTap([&] { input.touchBegin(0, {100, 100}); }));
    EXPECT_FALSE(frameWithTap([&] {}));
    // The finger ends 50 px from where it began, two frames later, which is inside both limits.
    EXPECT_TRUE(frameWithTap([&] { input.touchEnd(0, {150, 100}); }));
}

TEST_F(TapTest, TooLongOrTooFarIsNoTap) {
    frameWithTap([&] { input.touchBegin(0, {100, 100}); });
    for (int i = 0; i < 12; ++i) frameWithTap([&] {});  // 0.2 s
    EXPECT_FALSE(frameWithTap([&] { input.touchEnd(0, {100, 100}); }));

    frameWithTap([&] { input.touchBegin(0, {100, 100}); });
    // The distance limit is exclusive: a move of 100 px is already too far.
    EXPECT_FALSE(frameWithTap([&] { input.touchEnd(0, {200, 100}); }));  // exactly 100 px
}

TEST_F(TapTest, ATapOverTheUINeverReports) {
    platform::ui::pointerOverTest() = [](int) { return true; };
    frameWithTap([&] { input.touchBegin(0, {100, 100}); });
    EXPECT_FALSE(frameWithTap([&] { input.touchEnd(0, {100, 100}); }));
}

// The UI test walks every canvas of the scene; the tools ask for taps every frame, so frames
// that can neither begin nor end a tap must not pay for it.
TEST_F(TapTest, TheUIIsTestedOnlyInFramesThatBeginOrEndATap) {
    int asked = 0;
    platform::ui::pointerOverTest() = [&asked](int) {
        ++asked;
        return false;
    };
    for (int i = 0; i < 3; ++i) frameWithTap([&] {});
    EXPECT_EQ(asked, 0);
    frameWithTap([&] { input.touchBegin(0, {100, 100}); });
    frameWithTap([&] { input.touchMove(0, {110, 100}); });
    frameWithTap([&] {});
    // Only the frame with touchBegin asked the hook; the move and the idle frame did not.
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(frameWithTap([&] { input.touchEnd(0, {110, 100}); }));
    EXPECT_EQ(asked, 2);

    input.setMousePresent(true);
    frameWithTap([&] { input.mouseButton(0, true); });
    frameWithTap([&] {});
    // With a mouse the press does not ask the hook, only the release does, which brings the count
    // to 3 below.
    EXPECT_EQ(asked, 2);
    frameWithTap([&] { input.mouseButton(0, false); });
    EXPECT_EQ(asked, 3);
}

TEST_F(TapTest, WithAMouseAnyReleaseIsATapAtTheMouseInWorldCoordinates) {
    input.setMousePresent(true);
    platform::Node* cam = engine.activeScene().createNode("Cam");
    auto* camera = cam->addBehaviour<platform::Camera>();
    camera->orthographicSize = 10;
    Common::mainCamera = camera;
    input.mouseMove({1280, 720});  // the top-right corner of the screen
    frameWithTap([&] { input.mouseButton(0, true); });
    // Thirty frames are well past the 0.2 s limit for touches, yet the release still counts, since
    // a mouse press has no time limit.
    for (int i = 0; i < 30; ++i) frameWithTap([&] {});
    glm::vec2 point;
    EXPECT_TRUE(frameWithTap([&] { input.mouseButton(0, false); }, &point));
    // orthographicSize is half the visible height, so the top edge is at y = 10 and the right edge
    // at 10 * 1280 / 720, about 17.78.
    EXPECT_NEAR(point.x, 10 * 1280.0f / 720.0f, 1e-3);
    EXPECT_NEAR(point.y, 10, 1e-3);
    Common::mainCamera.reset();
}

TEST_F(TapTest, OnClickReportsTheFrameThePointerGoesDown) {
    glm::vec2 point;
    input.beginFrame();
    input.touchBegin(3, {10, 20});
    EXPECT_TRUE(Common::OnClick(point));
    EXPECT_EQ(point, glm::vec2(10, 20));  // no camera: screen coordinates
    input.beginFrame();
    EXPECT_FALSE(Common::OnClick(point));
    // Without a click the point is overwritten with zero, so the old (10, 20) does not linger.
    EXPECT_EQ(point, glm::vec2(0, 0));
}

TEST_F(TapTest, PointerPositionPrefersTheMouseThenTheFirstTouch) {
    EXPECT_EQ(Common::PointerPos(), glm::vec2(0, 0));
    input.touchBegin(1, {5, 6});
    EXPECT_EQ(Common::PointerPos(), glm::vec2(5, 6));
    input.setMousePresent(true);
    input.mouseMove({7, 8});
    EXPECT_EQ(Common::PointerPos(), glm::vec2(7, 8));
}

}  // namespace
