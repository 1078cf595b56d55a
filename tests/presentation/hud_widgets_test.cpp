// HUD widgets: counting labels, tint and flash timings, the health bar, the ghost button,
// the toggle group, the press-and-hold button and the UI-rect utilities.

#include "presentation/hud_widgets.h"

#include <gtest/gtest.h>

#include "../platform/ui_test_fixture.h"
#include "../support/service_double.h"
#include "core/common_state.h"
#include "core/services/shuttle_state.h"
#include "platform/screen.h"
#include "presentation/common_ui_rect.h"
#include "presentation/hud_controls.h"

namespace {

using namespace platform;
using platform::testing::LogRecorder;
using platform::testing::UiTest;

// LerpText interpolates the numbers in front of the suffixes without scaling them: 9 to 12K counts
// from 9 to 12, not to 12000.
TEST(MoneyLerpText, CountsNumbersAndSwitchesSuffixAtHalfTime) {
    struct Case {
        const char* from;
        const char* to;
        float t;
        const char* shown;
    };
    // 9 to 12K at 0.4 gives 10.2, shown as 10; at 0.5 it gives 10.5, rounded to the even 10 and
    // already with the K. 12K to 3M gives 7.5 at 0.5, shown as 8K, and 5.25 at 0.75, shown as 5M.
    // The last case has spaces around the source, which do not stop it from being read as a
    // number.
    const Case cases[] = {
        {"12", "20", 0.5f, "16"},  {"12", "20", 1, "20"},
        {"12", "20", 0, "12"},     {"9", "12K", 0.2f, "10"},
        {"9", "12K", 0.4f, "10"},  {"9", "12K", 0.5f, "10K"},
        {"9", "12K", 0.9f, "12K"}, {"12K", "3M", 0.25f, "10K"},
        {"12K", "3M", 0.5f, "8K"}, {"12K", "3M", 0.75f, "5M"},
        {"1", "2", 0.5f, "2"},     {"2", "3", 0.5f, "2"},  // halves to even
        {" 7 ", "-3", 0.5f, "2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MoneyLerp::LerpText(c.from, c.to, c.t), c.shown)
            << c.from << " -> " << c.to << " at " << c.t;
    }
}

// If either text cannot be read, the target is returned unchanged whatever the progress, and the
// logged error tells which of the two was at fault. A digit inside other characters, as in x1y,
// does not make a number.
TEST(MoneyLerpText, TextsThatAreNoNumbersAreShownAtOnce) {
    // The errors are expected here, so they are kept off the console; the recorder still receives
    // them. The switch is global and has to be turned on again at the end.
    platform::Log::setStderrEnabled(false);
    LogRecorder logs;
    EXPECT_EQ(MoneyLerp::LerpText("12", "abc", 0.3f), "abc");
    EXPECT_TRUE(logs.has(LogLevel::Error, "target text is not a valid number"));
    EXPECT_EQ(MoneyLerp::LerpText("x1y", "20", 0.3f), "20");
    EXPECT_TRUE(logs.has(LogLevel::Error, "source text is not a valid number"));
    EXPECT_EQ(MoneyLerp::LerpText("12 345", "20", 0.3f), "20");  // a thousands space is no number
    platform::Log::setStderrEnabled(true);
}

class Hud : public UiTest {};

TEST_F(Hud, CountingLabelReachesItsTargetAfterTheTransitionTime) {
    TextLabel* label = nullptr;
    MoneyLerp* lerp = nullptr;
    build([&](Scene&, Node* r) {
        label = ui::createLabel(r, "Money", "12", {100, 100}, {100, 30});
        lerp = label->node()->addBehaviour<MoneyLerp>();
    });
    lerp->SetText("20");
    // Text gives the target at once, while the label is still counting towards it.
    EXPECT_EQ(lerp->Text(), "20");
    frames(30);  // half a second of game time
    // Halfway from 12 to 20. Rounding leaves room for a frame more or less, since a progress
    // between about 0.44 and 0.56 also shows 16.
    EXPECT_EQ(label->text(), "16");
    frames(31);
    EXPECT_EQ(label->text(), "20");
    EXPECT_FALSE(lerp->processing);
}

// Follows one flash through its phases by frame counts at 60 a second. isDirty is true while the
// colour is changing and false while it rests on either colour.
TEST_F(Hud, FlashTintsInHoldsAndTintsOut) {
    Image* image = nullptr;
    UIColorTint* tint = nullptr;
    build([&](Scene&, Node* r) {
        image = ui::createImage(r, "Level", {100, 100}, {50, 50}, {1, 1, 1, 1});
        tint = image->node()->addBehaviour<UIColorTint>();
        tint->firstColor = {0, 0, 0, 1};
        tint->secondColor = {1, 1, 1, 1};
    });
    // The image is created white but the first colour is black, so it has to settle before the
    // flash can be measured from black.
    frames(2);  // settles on the first colour
    EXPECT_FALSE(tint->isDirty);
    tint->Flash(2);
    frames(30);  // 0.5 s: halfway in
    EXPECT_NEAR(image->color.r, 0.5f, 0.03f);
    frames(32);  // past InTintDuration: holding the second colour
    EXPECT_FALSE(tint->isDirty);
    const float held = image->color.r;
    EXPECT_GT(held, 0.99f);
    frames(60);  // 2.03 s: still holding
    EXPECT_NEAR(image->color.r, held, 1e-5f);
    // The tint is already fully in, so the new two seconds run from here, at about 2.03 s. The
    // first hold, begun after one second of tinting in, would have ended at about 3 s; 100 frames
    // later it is 3.7 s and the colour still holds.
    tint->Flash(2);  // a second flash during the hold restarts it
    frames(100);     // 1.7 s later: the first hold would have ended by now
    EXPECT_NEAR(image->color.r, held, 1e-5f);
    // 140 frames, or 2.33 s, after the second flash: its hold is over and the way back has been
    // running for about a third of a second.
    frames(40);
    EXPECT_TRUE(tint->isDirty);  // tinting out
    EXPECT_LT(image->color.r, 0.9f);
    frames(70);
    EXPECT_FALSE(tint->isDirty);
    EXPECT_NEAR(image->color.r, 0, 0.02f);
}

// currentValue counts time within the duration of the current direction, so a change of direction
// must rescale it to keep the same fraction, or the colour would jump.
TEST_F(Hud, SecondStateRescalesProgressBetweenDurations) {
    UIColorTint* tint = nullptr;
    build([&](Scene&, Node* r) {
        tint = ui::createImage(r, "T", {100, 100}, {10, 10}, {1, 1, 1, 1})
                   ->node()
                   ->addBehaviour<UIColorTint>();
        tint->InTintDuration = 1;
        tint->OutTintDuration = 2;
    });
    tint->currentValue = 0.5f;
    tint->SetSecondState(true);
    // 0.5 of the 2 s OutTintDuration is a quarter, and a quarter of the 1 s InTintDuration is
    // 0.25.
    EXPECT_NEAR(tint->currentValue, 0.25f, 1e-6f);
    tint->SetSecondState(true);  // unchanged: nothing happens
    // Rescaling again for an unchanged state would give 0.125.
    EXPECT_NEAR(tint->currentValue, 0.25f, 1e-6f);
    tint->SetSecondState(false);
    EXPECT_NEAR(tint->currentValue, 0.5f, 1e-6f);
}

TEST_F(Hud, HealthBarWidthFollowsTheValueOverTheRange) {
    RectTransform* fill = nullptr;
    MyHealthBar* bar = nullptr;
    build([&](Scene&, Node* r) {
        fill = ui::createRect(r, "Fill", {100, 100}, {240, 20});
        bar = fill->node()->addBehaviour<MyHealthBar>();
        bar->fill = fill;
        bar->StartValue = 100;
    });
    bar->SetValue(50);
    EXPECT_TRUE(bar->init);
    // 240 * 50 / 100 = 120. The height is left alone.
    EXPECT_FLOAT_EQ(fill->width(), 120);
    EXPECT_FLOAT_EQ(fill->height(), 20);
    bar->SetValue(25);
    EXPECT_FLOAT_EQ(fill->width(), 60);  // from the width at the start, not the current one
    EXPECT_EQ(bar->Value(), 25);
    // StartValue follows the value last set, so after a call it can no longer be read as the full
    // range of 100.
    EXPECT_EQ(bar->StartValue, 25);
}

// SetGhost empties the fill and passes ghostTime to the shuttle. After that time the fill grows
// from 0 to 1 over recoverTime, and a full fill makes the button usable again.
TEST_F(Hud, GhostButtonRefillsAfterTheGhostTime) {
    GhostButton* ghost = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    build([&](Scene&, Node* r) {
        image = ui::createImage(r, "Ghost", {100, 100}, {50, 50}, {1, 1, 1, 1});
        button = image->node()->addBehaviour<Button>();
        ghost = image->node()->addBehaviour<GhostButton>();
        ghost->thisImage = image;
        ghost->thisButton = button;
        ghost->ghostTime = 0.5f;
        ghost->recoverTime = 1;
    });
    struct Shuttle : ShuttleState {
        float ghostFor = 0;
        void SetGhost(float seconds) override { ghostFor = seconds; }
    } shuttle;
    // Declared after the shuttle, so it is destroyed first and the installed service does not
    // outlive the object behind it.
    const InstalledService<ShuttleState> installed(shuttle);
    // Switched off by hand, so the check at the end shows that the recovery itself switches it on.
    button->setInteractable(false);
    ghost->SetGhost();
    EXPECT_EQ(shuttle.ghostFor, 0.5f);
    EXPECT_EQ(image->fillAmount(), 0);
    // 31 frames pass the 0.5 s of ghost time; the next 30 are half of the 1 s recovery.
    frames(31);
    frames(30);  // half the recovery
    EXPECT_NEAR(image->fillAmount(), 0.5f, 0.05f);
    EXPECT_FALSE(button->interactable());
    frames(32);
    EXPECT_EQ(image->fillAmount(), 1);
    EXPECT_TRUE(button->interactable());
    // -1 marks that no recovery is running.
    EXPECT_EQ(ghost->currentRecoverTime, -1);
}

TEST_F(Hud, ToggleGroupSelectsOneAndDeselectsOnASecondSelect) {
    ToggleGroup* group = nullptr;
    std::vector<Image*> toggles;
    build([&](Scene&, Node* r) {
        group = r->createChild("Group")->addBehaviour<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            toggles.push_back(ui::createImage(r, "T" + std::to_string(i), {100.0f + i * 50, 100},
                                              {40, 40}, {1, 1, 1, 1}));
            group->toggles.emplace_back(toggles.back());
        }
    });
    std::vector<std::string> events;
    group->onSelectAnything.AddListener([&] { events.push_back("any"); });
    group->onDeselectEverything.AddListener([&] { events.push_back("none"); });
    // One event per toggle, at the same index as in toggles. The lists need their size before
    // listeners are added by index.
    group->onSelect.resize(3);
    group->onDeselect.resize(3);
    for (int i = 0; i < 3; ++i) {
        group->onSelect[static_cast<std::size_t>(i)].AddListener(
            [&, i] { events.push_back("select" + std::to_string(i)); });
        group->onDeselect[static_cast<std::size_t>(i)].AddListener(
            [&, i] { events.push_back("deselect" + std::to_string(i)); });
    }
    group->Select(0);
    group->Select(2);
    // Switching from 0 to 2 reports the old toggle's deselection before the new selection, and
    // does not count as deselecting everything.
    EXPECT_EQ(events, (std::vector<std::string>{"any", "select0", "deselect0", "any", "select2"}));
    EXPECT_EQ(toggles[2]->color, group->selectedColor);
    EXPECT_EQ(toggles[0]->color, group->deselectedColor);
    events.clear();
    group->Select(2);  // again: everything deselected
    EXPECT_EQ(group->lastSelectedIndex, -1);
    // Clearing the group this way raises the group's event alone, without the deselect event of
    // toggle 2.
    EXPECT_EQ(events, (std::vector<std::string>{"none"}));
    for (Image* t : toggles) EXPECT_EQ(t->color, group->deselectedColor);
}

class Holder : public UiTest {
  protected:
    Button* button = nullptr;
    UIHolder* holder = nullptr;
    Image* fill = nullptr;
    int clicks = 0, holds = 0;
    void SetUp() override {
        UiTest::SetUp();
        build([&](Scene&, Node* r) {
            button = ui::createButton(r, "Sell", "sell", {200, 200}, {120, 40}, {0, 0});
            // Added before the UIHolder exists, so it is among the listeners the holder takes over
            // from onClick.
            button->onClick.AddListener([this] { ++clicks; });
            fill = ui::createImage(button->node(), "Fill", {0, 0}, {120, 40}, {1, 0, 0, 1});
            // The fill lies over the whole button and would otherwise catch the pointer in its
            // place.
            fill->raycastTarget = false;
            holder = button->node()->addBehaviour<UIHolder>();
            holder->fillImage = fill;
            holder->holdTime = 1;
        });
        holder->action.AddListener([this] { ++holds; });
    }
};

TEST_F(Holder, AShortPressClicksThroughTheTakenOverButtonAction) {
    EXPECT_TRUE(button->onClick.empty());  // the holder took the click over
    mouseDown({200, 200});
    // A third of a second, well short of the 1 s holdTime, so the release counts as a click.
    frames(20);
    mouseUp({200, 200});
    EXPECT_EQ(holds, 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Holder, ACompletedHoldActsOnceAndSuppressesTheClick) {
    mouseDown({200, 200});
    // Each step reports the button as still down. 40 steps are 0.67 s, 80 pass the hold time at
    // 1.33 s, and 120 reach 2 s, where a timer that started over would be close to acting again.
    for (int i = 0; i < 40; ++i) step([](Input& in) { in.mouseButton(0, true); });
    EXPECT_GT(fill->color.a, 0.3f);  // the fill shows the hold
    EXPECT_EQ(holds, 0);
    for (int i = 0; i < 40; ++i) step([](Input& in) { in.mouseButton(0, true); });
    EXPECT_EQ(holds, 1);
    for (int i = 0; i < 40; ++i) step([](Input& in) { in.mouseButton(0, true); });
    EXPECT_EQ(holds, 1);  // once per hold
    mouseUp({200, 200});
    EXPECT_EQ(clicks, 0);
    frames(40);
    EXPECT_EQ(fill->color.a, 0);  // faded back
}

TEST_F(Holder, ReleasingBeforeTheHoldTimeNeverActs) {
    mouseDown({200, 200});
    // 0.83 s, just short of the hold time. The 60 frames after the release would complete the hold
    // if the timer kept running.
    for (int i = 0; i < 50; ++i) step([](Input& in) { in.mouseButton(0, true); });
    mouseUp({700, 600});  // released elsewhere: no click either
    frames(60);
    EXPECT_EQ(holds, 0);
    EXPECT_EQ(clicks, 0);
    // The press ends even though the pointer was released outside the button.
    EXPECT_FALSE(holder->pressed);
}

TEST_F(Hud, UiRectUtilitiesUseTheWorldCorners) {
    RectTransform *a = nullptr, *b = nullptr, *c = nullptr;
    build([&](Scene&, Node* r) {
        a = ui::createRect(r, "A", {100, 100}, {100, 50}, {0, 0});
        b = ui::createRect(r, "B", {200, 100}, {100, 50}, {0, 0});  // touches A's right edge
        c = ui::createRect(r, "C", {140, 110}, {40, 40}, {0, 0});   // across both
    });
    // The result is the lower corner followed by the size: a centre of (100, 100) and a size of
    // 100 by 50 start at (50, 75).
    EXPECT_EQ(Common::GetWorldSpaceRect(*a), glm::vec4(50, 75, 100, 50));
    // A ends and B begins at x = 150; a shared edge is no overlap. C spans 120 to 160 and so
    // reaches into both.
    EXPECT_FALSE(Common::OverlapsRect(*a, *b));
    EXPECT_TRUE(Common::OverlapsRect(*a, *c));
    EXPECT_TRUE(Common::OverlapsRect(*c, *b));
    bool inside = false;
    // An outside point is clamped to the rectangle: x goes from 300 to 150, and y stays at 90
    // because it lies within 75 to 125.
    EXPECT_EQ(Common::GetClosestPointOnTheRectBorder(*a, {300, 90}, inside), glm::vec2(150, 90));
    EXPECT_FALSE(inside);
    EXPECT_EQ(Common::GetClosestPointOnTheRectBorder(*a, {90, 90}, inside), glm::vec2(100, 100));
    EXPECT_TRUE(inside);  // strictly inside: the centre
}

TEST_F(Hud, FollowerKeepsTheElementOverItsNode) {
    Node* target = nullptr;
    RectTransform* tag = nullptr;
    build([&](Scene& s, Node* r) {
        Node* cam = s.createNode("Camera");
        cam->setLocalPosition({0, 0, -10});
        Common::mainCamera = cam->addBehaviour<Camera>();
        Common::mainCamera->orthographicSize = 10;
        target = s.createNode("Ship");
        tag = ui::createRect(r, "Tag", {0, 0}, {50, 20});
        auto* f = tag->node()->addBehaviour<GuiTransformFollower>();
        f->followObject = target;
        f->offset = {0, 30};
    });
    // An orthographic size of 10 shows 20 units over 720 pixels, hence 36 a unit: 5 * 36 = 180 and
    // -2 * 36 = -72, measured from the canvas centre, with the offset added on top.
    target->setPosition({5, -2, 0});  // 36 pixels a unit
    frames(1);
    EXPECT_NEAR(tag->anchoredPosition().x, 180, 1e-2f);
    EXPECT_NEAR(tag->anchoredPosition().y, -72 + 30, 1e-2f);
    // On a screen twice the size the canvas doubles its scale: the same canvas units.
    Screen::width = 2560;
    Screen::height = 1440;
    // Now 72 pixels a unit, so the ship is 360 pixels from the centre, which the canvas scale of 2
    // turns back into 180 units.
    frames(2);
    EXPECT_NEAR(tag->anchoredPosition().x, 180, 1e-2f);
    EXPECT_NEAR(tag->anchoredPosition().y, -72 + 30, 1e-2f);
    // The screen size and the main camera are static and outlive this scene; a later test would
    // otherwise find a wrong size and a pointer to a camera that is gone.
    Screen::width = 1280;
    Screen::height = 720;
    Common::mainCamera = nullptr;
}

}  // namespace
