// UI events from the engine's input: hit testing, the pointer-over test, clicks, the drag
// sequence, cancelled touches, sliders, scroll views and the joystick.

#include <gtest/gtest.h>

#include "platform/ui/event_trigger.h"
#include "platform/ui/joystick.h"
#include "platform/ui/pointer.h"
#include "platform/ui/scroll_rect.h"
#include "ui_test_fixture.h"

namespace platform::testing {
namespace {

// Records the events it receives, in order.
class Recorder : public Cloneable<Recorder>,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public ICancelHandler {
  public:
    // Must be set before the first event arrives, as the handlers write through it without a
    // check. The log belongs to the fixture.
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnPointerDown(PointerEventData&) override { log->push_back(name + ":down"); }
    void OnPointerUp(PointerEventData&) override { log->push_back(name + ":up"); }
    void OnPointerClick(PointerEventData&) override { log->push_back(name + ":click"); }
    void OnBeginDrag(PointerEventData& e) override {
        // Positions are cut to whole pixels, so that the entries compare as plain text.
        log->push_back(name + ":begin@" + std::to_string(static_cast<int>(e.position.x)));
    }
    void OnDrag(PointerEventData& e) override {
        log->push_back(name + ":drag@" + std::to_string(static_cast<int>(e.position.x)));
    }
    void OnEndDrag(PointerEventData&) override { log->push_back(name + ":end"); }
    void OnCancel(PointerEventData&) override { log->push_back(name + ":cancel"); }
    Recorder() = default;
    // Copies only the Cloneable base. log and name are not in the list and fall back to their
    // defaults, so a clone needs both set again before it receives events.
    Recorder(const Recorder& o)
        : Cloneable<Recorder>(o),
          IPointerDownHandler(),
          IPointerUpHandler(),
          IPointerClickHandler(),
          IBeginDragHandler(),
          IDragHandler(),
          IEndDragHandler(),
          ICancelHandler() {}
};

class UiEvents : public UiTest {
  protected:
    // Shared by all recorders of a test, which makes the order of events across different nodes
    // visible too.
    std::vector<std::string> log;
    Recorder* recorder(Node* n, const std::string& name) {
        auto* r = n->addBehaviour<Recorder>();
        r->log = &log;
        r->name = name;
        return r;
    }
    // With {0, 0} as the last argument the centre counts from the parent's corner, so for a box on
    // the root it equals the pointer position that hits it. Images created without that argument
    // are placed from the middle of their parent.
    Image* box(Node* parent, const std::string& name, glm::vec2 centre, glm::vec2 size) {
        return ui::createImage(parent, name, centre, size, {1, 1, 1, 1}, {}, {0, 0});
    }
};

TEST_F(UiEvents, TheTopmostVisibleGraphicIsHitAndReportedAsUnderThePointer) {
    Node *back = nullptr, *front = nullptr, *clipped = nullptr, *ghost = nullptr;
    build([&](Scene&, Node* r) {
        // Back spans 50 to 150 across and Front 100 to 140. Front is created later and so lies on
        // top where they overlap: 120 hits Front, 60 only Back.
        back = box(r, "Back", {100, 100}, {100, 100})->node();
        front = box(r, "Front", {120, 100}, {40, 40})->node();
        Image* mask = box(r, "Mask", {400, 100}, {50, 50});
        mask->node()->addBehaviour<RectMask2D>();
        // Centred 60 to the right of the mask's middle, it spans 440 to 480, while the mask ends
        // at 425. No part of it shows, so no part may be hit.
        clipped = ui::createImage(mask->node(), "Clipped", {60, 0}, {40, 40}, {1, 1, 1, 1})->node();
        Image* g = box(r, "Ghost", {700, 100}, {50, 50});
        g->node()->addBehaviour<CanvasGroup>()->blocksRaycasts = false;
        ghost = g->node();
    });
    EventSystem* es = EventSystem::current();
    ASSERT_NE(es, nullptr);
    EXPECT_EQ(es->raycast({120, 100}), front);
    EXPECT_EQ(es->raycast({60, 100}), back);
    EXPECT_EQ(es->raycast({400, 100}), clipped->parent()) << es->raycast({400, 100})->name();
    EXPECT_EQ(es->raycast({460, 100}), nullptr);  // the child lies outside its mask
    EXPECT_EQ(es->raycast({700, 100}), nullptr);  // its group lets hits through
    front->setActive(false);
    // An inactive node drops out of the hit test at once, with no frame in between.
    EXPECT_EQ(es->raycast({120, 100}), back);
    (void)ghost;

    mouseTo({60, 100});
    // -1 stands for the mouse; touches are asked for by their own id. Id 4 below never began a
    // touch, so it is over nothing.
    EXPECT_TRUE(ui::isPointerOverUI(-1));
    mouseTo({900, 600});
    EXPECT_FALSE(ui::isPointerOverUI(-1));
    step([](Input& in) { in.touchBegin(3, {60, 100}); });
    EXPECT_TRUE(ui::isPointerOverUI(3));
    EXPECT_FALSE(ui::isPointerOverUI(4));
}

TEST_F(UiEvents, ClickNeedsPressAndReleaseOnTheSameTarget) {
    Node *a = nullptr, *b = nullptr;
    build([&](Scene&, Node* r) {
        a = box(r, "A", {100, 100}, {80, 80})->node();
        b = box(r, "B", {300, 100}, {80, 80})->node();
    });
    recorder(a, "a");
    recorder(b, "b");
    click({100, 100});
    // The click comes last, after the release has been reported.
    EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:up", "a:click"}));
    log.clear();
    // Pressed on a, released over b after a drag: the press ends on a, no click anywhere.
    mouseDown({100, 100});
    // This single move passes the drag threshold, so it yields both the begin and the first drag,
    // at 200. The release at 300 counts as a move first, which gives drag@300, and then up comes
    // before end. Nothing is reported to b, although the pointer is over it.
    mouseTo({200, 100});
    mouseUp({300, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:begin@200", "a:drag@200", "a:drag@300",
                                             "a:up", "a:end"}));
}

TEST_F(UiEvents, DragBeginsPastTheThresholdAndReportsEveryMove) {
    Node* handle = nullptr;
    build([&](Scene&, Node* r) { handle = box(r, "Handle", {100, 100}, {80, 80})->node(); });
    auto* drag = handle->addBehaviour<DragTrigger>();
    std::vector<glm::vec2> seen;
    bool began = false, ended = false;
    drag->onBeginDrag = [&](PointerEventData& e) {
        began = true;
        // Records where the press happened, not where the threshold was passed: 100, although the
        // drag begins at 130.
        seen.push_back(e.pressPosition);
    };
    drag->onDrag = [&](PointerEventData& e) {
        seen.push_back(e.position);
        // Moves by delta, the step since the last pointer position. The first drag adds 130 - 105
        // = 25 and the second 30, together 55. The 5 pixels moved before the drag began are not
        // made up.
        handle->setPosition(handle->position() + glm::vec3(e.delta, 0));
    };
    drag->onEndDrag = [&](PointerEventData&) { ended = true; };
    mouseDown({100, 100});
    mouseTo({105, 100});
    EXPECT_FALSE(began);  // 5 pixels: still a press
    mouseTo({130, 110});
    mouseTo({160, 130});
    mouseUp({160, 130});
    EXPECT_TRUE(began);
    EXPECT_TRUE(ended);
    // One entry from the begin and two from the moves. The release happens where the pointer
    // already is and adds no drag.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], glm::vec2(100, 100));
    EXPECT_EQ(seen[2], glm::vec2(160, 130));
    // The handle followed the pointer's moves after the drag began.
    EXPECT_NEAR(handle->position().x, 100 + 55, 1e-3f);
}

TEST_F(UiEvents, ButtonsClickOnlyWhileInteractableAndTintByState) {
    Button* button = nullptr;
    build([&](Scene&, Node* r) {
        button = ui::createButton(r, "Button", "Go", {200, 200}, {120, 40}, {0, 0});
    });
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    click({200, 200});
    EXPECT_EQ(clicks, 1);
    button->setInteractable(false);
    click({200, 200});
    EXPECT_EQ(clicks, 1);
    // The tint fades towards the state's colour over several frames; ten are enough for it to
    // arrive, so it can be compared exactly.
    for (int i = 0; i < 10; ++i) step();
    EXPECT_EQ(button->targetGraphic->tint, button->colors.disabledColor);
    button->setInteractable(true);
    mouseDown({200, 200});
    // Each step reports the button as held, which keeps the press alive while the tint fades.
    for (int i = 0; i < 10; ++i) step([](Input& in) { in.mouseButton(0, true); });
    EXPECT_EQ(button->state(), Selectable::State::Pressed);
    EXPECT_EQ(button->targetGraphic->tint, button->colors.pressedColor);
}

TEST_F(UiEvents, CancelledTouchEndsThePressWithoutAClick) {
    Node* a = nullptr;
    build([&](Scene&, Node* r) { a = box(r, "A", {100, 100}, {80, 80})->node(); });
    recorder(a, "a");
    // Sits on the same node as the recorder; both must receive the cancel.
    auto* trigger = a->addBehaviour<EventTrigger>();
    int cancels = 0;
    trigger->add(EventTriggerType::Cancel, [&](PointerEventData&) { ++cancels; });
    step([](Input& in) { in.touchBegin(0, {100, 100}); });
    step([](Input& in) { in.touchCancel(0); });
    // A cancelled press still gets its up, so handlers can undo what they did on down, but no
    // click follows.
    EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:cancel", "a:up"}));
    EXPECT_EQ(cancels, 1);
    log.clear();
    // A second touch, with a new id, shows that the cancelled one left nothing behind that blocks
    // a normal click.
    step([](Input& in) { in.touchBegin(1, {100, 100}); });
    step([](Input& in) { in.touchEnd(1, {100, 100}); });
    EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:up", "a:click"}));
}

TEST_F(UiEvents, SliderFollowsThePointerAndClampsToItsLimits) {
    Slider* slider = nullptr;
    build([&](Scene&, Node* r) {
        // The track spans 200 to 400, so 250 is (250 - 200) / 200 = 0.25 along, and 10 + 0.25 * 10
        // = 12.5 before rounding.
        RectTransform* rt = ui::createRect(r, "Slider", {300, 100}, {200, 20}, {0, 0});
        rt->node()->addBehaviour<Image>();
        slider = rt->node()->addBehaviour<Slider>();
        slider->minValue = 10;
        slider->maxValue = 20;
        slider->wholeNumbers = true;
    });
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    mouseDown({250, 100});           // a quarter along
    EXPECT_EQ(slider->value(), 12);  // 12.5 rounds to the even 12
    step([](Input& in) {
        in.mouseMove({600, 100});
        in.mouseButton(0, true);
    });
    // 600 lies far beyond the track's end at 400, so the value stops at maxValue.
    EXPECT_EQ(slider->value(), 20);
    mouseUp({600, 100});
    // The release sets 20 again, and a value that stays the same raises no change.
    EXPECT_EQ(changes, (std::vector<float>{12, 20}));
}

TEST_F(UiEvents, ScrollViewDragsAndWheelsItsContentWithinTheViewport) {
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    build([&](Scene&, Node* r) {
        Image* view = box(r, "View", {200, 200}, {100, 100});
        view->node()->addBehaviour<RectMask2D>();
        content = ui::createRect(view->node(), "Content", {0, 0}, {100, 300});
        // Hangs the content from the top edge of the view with a height of 300. The scroll
        // therefore starts at the top, which reads as 1; the bottom reads as 0.
        content->set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 300});
        scroll = view->node()->addBehaviour<ScrollRect>();
        scroll->content = content;
    });
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3f);
    mouseDown({200, 200});
    // Passes the drag threshold but scrolls nothing itself. Only the way from here counts: 260 -
    // 215 = 45.
    mouseTo({200, 215});
    mouseTo({200, 260});
    mouseUp({200, 260});
    // The content follows the pointer from where the drag began (215).
    EXPECT_NEAR(content->anchoredPosition().y, 45, 1e-3f);
    step([](Input& in) {
        in.mouseMove({200, 200});
        in.mouseWheel(-10);  // far past the end
    });
    // The offset can go no further than the part of the content that does not fit: 300 - 100 =
    // 200.
    EXPECT_NEAR(content->anchoredPosition().y, 200, 1e-3f);  // 300 tall in a 100 view
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-3f);
}

TEST_F(UiEvents, JoystickReadsMinusOneToOne) {
    Joystick* stick = nullptr;
    build([&](Scene&, Node* r) {
        Image* base = box(r, "Stick", {200, 200}, {100, 100});
        Image* knob = ui::createImage(base->node(), "Knob", {0, 0}, {30, 30}, {1, 1, 1, 1});
        // The knob is drawn over the base and would otherwise be hit first, keeping presses from
        // the node that holds the Joystick.
        knob->raycastTarget = false;
        stick = base->node()->addBehaviour<Joystick>();
        stick->handle = knob->rectTransform();
    });
    // The base is 100 wide, so full deflection is 50 from its centre at 200. 25 to the right gives
    // 25 / 50 = 0.5.
    mouseDown({225, 200});
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-3f);
    EXPECT_NEAR(stick->Vertical(), 0, 1e-3f);
    step([](Input& in) {
        in.mouseMove({200, 400});
        in.mouseButton(0, true);
    });
    EXPECT_NEAR(stick->Vertical(), 1, 1e-3f);  // clamped to the rim
    EXPECT_NEAR(stick->handle->anchoredPosition().y, 50, 1e-3f);
    mouseUp({200, 400});
    // Letting go returns the stick to its centre, so the direction is exactly zero.
    EXPECT_EQ(stick->Direction(), glm::vec2(0, 0));
}

}  // namespace
}  // namespace platform::testing
