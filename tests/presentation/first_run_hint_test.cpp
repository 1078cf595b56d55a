// The first-run hint: asked once whether to show, steps taken strictly in order, and put away
// by the last step or a tap.

#include "presentation/first_run_hint.h"

#include <gtest/gtest.h>

#include "../platform/ui_test_fixture.h"

namespace {

using namespace platform;
using platform::testing::UiTest;

class Hint : public UiTest {
  protected:
    FirstRunHint* hint = nullptr;
    bool done[3] = {false, false, false};
    int claims = 0;

    void start(bool claimed) {
        build([&](Scene&, Node* r) {
            Node* panel = ui::createRect(r, "Hint", {640, 360}, {400, 120})->node();
            hint = panel->addBehaviour<FirstRunHint>();
            hint->def.panel = panel;
            hint->def.claim = [this, claimed] {
                ++claims;
                return claimed;
            };
            for (int i = 0; i < 3; ++i) {
                TextLabel* label =
                    ui::createLabel(panel, "Step" + std::to_string(i), "", {0, 0}, {400, 30});
                hint->def.steps.push_back({label, [this, i] { return done[i]; }});
            }
        });
    }
    glm::vec4 colourOf(std::size_t step) const { return hint->def.steps[step].label.get()->color; }
};

TEST_F(Hint, ShowsWhenClaimedAndFollowsTheStepsInOrder) {
    start(true);
    EXPECT_TRUE(hint->shown());
    EXPECT_EQ(colourOf(0), hint->def.currentColor);
    done[1] = true;  // a later step first counts only once the earlier one is done
    step();
    EXPECT_EQ(hint->currentStep(), 0u);
    done[0] = true;
    step();
    EXPECT_EQ(hint->currentStep(), 2u);
    EXPECT_EQ(colourOf(1), hint->def.doneColor);
    EXPECT_EQ(colourOf(2), hint->def.currentColor);
    done[2] = true;
    step();
    EXPECT_FALSE(hint->shown());
    step();
    EXPECT_EQ(claims, 1);
}

TEST_F(Hint, StaysAwayWhenNotClaimedAndATapPutsItAway) {
    start(false);
    EXPECT_FALSE(hint->shown());
    start(true);
    hint->Dismiss();
    EXPECT_FALSE(hint->shown());
    done[0] = done[1] = done[2] = true;
    step();
    EXPECT_EQ(hint->currentStep(), 0u);  // put away, it follows nothing more
}

}  // namespace
