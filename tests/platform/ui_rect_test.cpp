// Rect maths: anchors, pivots, sizes and world corners, parents resized, canvas scaling.

#include <gtest/gtest.h>

#include "platform/node.h"
#include "platform/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {

// Checks RectTransform and Canvas geometry directly on nodes built on the stack, with no scene or
// running engine. Tree supplies a parent rect of 200 x 100, centred on its pivot, with one child
// rect below it; the RectMath tests configure the child, then resize, rotate or scale the parent
// and read the child's corners back. The CanvasScale tests instead write the global Screen size,
// call refresh() by hand and compare the scale factor and the resulting rect, so they put Screen
// back to 1280 x 720 at the end.
struct Tree {
    Node parentNode{"Parent"};
    RectTransform* parent;
    Node* childNode;
    RectTransform* child;
    Tree() {
        parent = parentNode.addBehaviour<RectTransform>();
        parent->set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
        childNode = parentNode.createChild("Child");
        child = childNode->addBehaviour<RectTransform>();
    }
};

TEST(RectMath, AnchorsPivotAndSizeGiveTheCorners) {
    struct Case {
        const char* name;
        glm::vec2 aMin, aMax, pivot, pos, sizeDelta;
        glm::vec2 size, leftDown;
    };
    // The parent is 200 x 100 around its centre: x -100..100, y -50..50.
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {40, 20},
         {40, 20},
         {-20, -10}},
        {"left-down corner, pivot at its corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 5},
         {40, 20},
         {40, 20},
         {-90, -45}},
        {"top-right, pivot top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {0, 0},
         {40, 20},
         {40, 20},
         {60, 30}},
        {"stretched with a margin",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -10},
         {180, 90},
         {-90, -45}},
        {"stretched across the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -5},
         {0, 30},
         {200, 30},
         {-100, 15}},
    };
    for (const Case& c : cases) {
        Tree t;
        t.child->set(c.aMin, c.aMax, c.pivot, c.pos, c.sizeDelta);
        EXPECT_EQ(t.child->size(), c.size) << c.name;
        const auto corners = t.child->worldCorners();
        // Corner 0 is left-down, corner 1 shares the top edge and corner 2 the right edge, so
        // these four checks pin all sides of an unrotated rect.
        EXPECT_NEAR(corners[0].x, c.leftDown.x, 1e-4f) << c.name;
        EXPECT_NEAR(corners[0].y, c.leftDown.y, 1e-4f) << c.name;
        EXPECT_NEAR(corners[2].x, c.leftDown.x + c.size.x, 1e-4f) << c.name;
        EXPECT_NEAR(corners[1].y, c.leftDown.y + c.size.y, 1e-4f) << c.name;
        EXPECT_EQ(t.child->anchoredPosition(), c.pos) << c.name;
    }
}

TEST(RectMath, ResizingTheParentKeepsAnchoredPositionsAndMovesTheNode) {
    Tree t;
    // Anchors and pivot are both at the parent's right-down corner, so the position is an inset
    // from that corner. At 400 wide the right edge is at x 200, which puts the child's right edge
    // at 190.
    t.child->set({1, 0}, {1, 0}, {1, 0}, {-10, 10}, {30, 30});
    t.parent->setSizeDelta({400, 100});
    EXPECT_EQ(t.child->anchoredPosition(), glm::vec2(-10, 10));
    EXPECT_NEAR(t.child->worldCorners()[2].x, 190, 1e-4f);  // stays 10 from the right edge

    // Axis 0 is the width. The anchors span nothing here, so the requested 50 comes entirely from
    // sizeDelta.
    t.child->setSizeWithCurrentAnchors(0, 50);
    EXPECT_EQ(t.child->width(), 50);
    // Moving the node moves the rect: the anchored position reads the node.
    t.childNode->setLocalPosition({0, 0, 0});
    // The anchor corner is at (200, -50) from the parent's centre, so a node placed on that centre
    // is (-200, 50) away from it.
    EXPECT_EQ(t.child->anchoredPosition(), glm::vec2(-200, 50));
}

TEST(RectMath, ResizingKeepsRectsBelowAStretchedChildInPlace) {
    // A control at the parent's left-down corner, one stretched group in between: the group
    // resizes with the parent and the control must follow its corner, not stay where it was.
    Tree t;
    // With full anchors and a zero sizeDelta the group has exactly the parent's rect, before and
    // after the resize.
    t.child->set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* control = t.childNode->createChild("Control")->addBehaviour<RectTransform>();
    control->set({0, 0}, {0, 0}, {0.5f, 0.5f}, {20, 10}, {20, 10});
    t.parent->setSizeDelta({400, 300});
    EXPECT_EQ(control->anchoredPosition(), glm::vec2(20, 10));
    const auto c = control->worldCorners();
    // The corner moves to (-200, -150). The control's pivot is (20, 10) inside it, and half its 20
    // x 10 size is taken off again to reach the left-down corner.
    EXPECT_NEAR(c[0].x, -200 + 10, 1e-3f);
    EXPECT_NEAR(c[0].y, -150 + 5, 1e-3f);
}

TEST(RectMath, RotatedAndScaledParentsTransformTheCorners) {
    Tree t;
    t.child->set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 0}, {10, 10});
    t.parentNode.setLocalScale({2, 2, 1});
    t.parentNode.setLocalRotation(90);
    const auto c = t.child->worldCorners();
    // The midpoint of two opposite corners is the centre, whichever way the rect is turned. The
    // child's (50, 0) is doubled to (100, 0) and a quarter turn takes it to (0, 100); the point
    // (100, 0) tested below is where it would be without the rotation.
    EXPECT_NEAR((c[0].x + c[2].x) / 2, 0, 1e-3f);
    EXPECT_NEAR((c[0].y + c[2].y) / 2, 100, 1e-3f);
    EXPECT_TRUE(t.child->containsWorldPoint({0, 100, 0}));
    EXPECT_FALSE(t.child->containsWorldPoint({100, 0, 0}));
}

TEST(CanvasScale, MatchesTheReferenceResolutionBetweenWidthAndHeight) {
    struct Case {
        int w, h;
        float scale;
    };
    // The scale is the geometric mean of the two ratios to 1280 x 720. For 1280 x 1440 they are 1
    // and 2, giving the square root of 2.
    const Case cases[] = {
        {1280, 720, 1}, {2560, 1440, 2}, {640, 360, 0.5f}, {1280, 1440, 1.41421f}};
    for (const Case& c : cases) {
        Screen::width = c.w;
        Screen::height = c.h;
        Node n("Canvas");
        auto* canvas = n.addBehaviour<Canvas>();
        canvas->refresh();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-3f) << c.w << "x" << c.h;
        // The canvas covers the screen in pixels.
        const auto corners = n.getBehaviour<RectTransform>()->worldCorners();
        EXPECT_NEAR(corners[0].x, 0, 1e-2f);
        EXPECT_NEAR(corners[2].x, c.w, 1e-2f);
        EXPECT_NEAR(corners[2].y, c.h, 1e-2f);
    }
    Screen::width = 1280;
    Screen::height = 720;
}

TEST(CanvasScale, ExpandingKeepsTheWholeReferenceScreen) {
    struct Case {
        int w, h;
        float scale;
        glm::vec2 size;  // the canvas in reference units
    };
    // Expanding takes the smaller ratio, so neither side falls below the reference. For 2400 x
    // 1080 the ratios are 1.875 and 1.5; 1.5 wins, and 2400 / 1.5 gives 1600 units of width.
    const Case cases[] = {{1280, 720, 1, {1280, 720}},
                          {2400, 1080, 1.5f, {1600, 720}},
                          {2048, 1536, 1.6f, {1280, 960}},
                          {640, 720, 0.5f, {1280, 1440}}};
    for (const Case& c : cases) {
        Screen::width = c.w;
        Screen::height = c.h;
        Node n("Canvas");
        auto* canvas = n.addBehaviour<Canvas>();
        canvas->refresh();  // fitted once without expanding, as a scene builder may find it
        canvas->expand = true;
        // The screen has not changed since the first refresh, so this one must notice the new mode
        // by itself.
        canvas->refresh();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h;
        EXPECT_NEAR(n.getBehaviour<RectTransform>()->width(), c.size.x, 1e-2f);
        EXPECT_NEAR(n.getBehaviour<RectTransform>()->height(), c.size.y, 1e-2f);
    }
    Screen::width = 1280;
    Screen::height = 720;
}

}  // namespace
}  // namespace platform
