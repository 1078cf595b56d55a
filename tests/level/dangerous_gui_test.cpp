/*
 * Checks the switch that hides the build, pause and mode buttons together and later brings them
 * back. Hiding remembers which of them were shown, and restoring shows only those. The hidden flag
 * and the remembered controls are process-wide, so the tests also cover a level that ends while
 * they are hidden.
 */
#include <gtest/gtest.h>

#include <optional>

#include "level/common_modes.h"
#include "level_fixture.h"

namespace {

using bootstrap_testing::LevelTest;

class DangerousGUI : public LevelTest {
  protected:
    // Built anew on each call, because startLevel replaces the three nodes.
    std::vector<platform::Node*> controls() const { return {buildButton, pauseButton, modeButton}; }
};

TEST_F(DangerousGUI, HidesTheThreeControlsAndRestoresOnlyThoseThatWereShown) {
    startLevel();
    pauseButton->setActive(false);

    // Without a target the call flips the state. The pause button is listed even though it was
    // already hidden, so the list keeps its fixed order: build, pause, mode.
    Common::ToggleDangerousGUI();
    ASSERT_EQ(Common::DangerousGUI.size(), 3u);
    EXPECT_EQ(Common::DangerousGUI[0].get(), buildButton);
    EXPECT_EQ(Common::DangerousGUI[1].get(), pauseButton);
    EXPECT_EQ(Common::DangerousGUI[2].get(), modeButton);
    EXPECT_TRUE(Common::guiHidden);
    EXPECT_TRUE(hidden(controls()));

    Common::ToggleDangerousGUI();
    EXPECT_FALSE(Common::guiHidden);
    EXPECT_TRUE(buildButton->activeSelf());
    EXPECT_FALSE(pauseButton->activeSelf());
    EXPECT_TRUE(modeButton->activeSelf());
}

TEST_F(DangerousGUI, ATargetEqualToTheStateDoesNothing) {
    struct Case {
        const char* name;
        bool startHidden;
        std::optional<bool> target;
        bool endsHidden;
    };
    const Case cases[] = {
        {"shown, restore (HideDangerousGUI)", false, false, false},
        {"shown, hide", false, true, true},
        {"hidden, hide", true, true, true},
        {"hidden, restore (HideDangerousGUI)", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh level clears the hidden state, so no case depends on the one before it.
        startLevel();
        if (c.startHidden) Common::ToggleDangerousGUI(true);
        // Changed by hand in between: a call that does nothing leaves it so.
        buildButton->setActive(!buildButton->activeSelf());
        const bool before = buildButton->activeSelf();

        // Despite its name, HideDangerousGUI is the call that restores the controls, so the false
        // target goes through it.
        if (c.target == std::optional<bool>(false)) {
            stuff->HideDangerousGUI();
        } else {
            Common::ToggleDangerousGUI(c.target);
        }
        EXPECT_EQ(Common::guiHidden, c.endsHidden);
        if (c.startHidden == c.endsHidden) {
            EXPECT_EQ(buildButton->activeSelf(), before);
        } else if (c.endsHidden) {
            EXPECT_TRUE(hidden(controls()));
        } else {
            // Shown again because it was shown when hidden.
            EXPECT_TRUE(shown(controls()));
        }
    }
}

TEST_F(DangerousGUI, ALevelLeftWithTheControlsHiddenDoesNotCarryThemIntoTheNext) {
    startLevel();
    Common::ToggleDangerousGUI(true);
    // The new level starts while the old one's controls are still hidden. buildButton now points
    // at the new node, so the checks below fail if the list still holds the old scene's nodes.
    startLevel();
    EXPECT_FALSE(Common::guiHidden);
    Common::ToggleDangerousGUI();
    EXPECT_EQ(Common::DangerousGUI[0].get(), buildButton);
    EXPECT_TRUE(hidden(controls()));
    Common::ToggleDangerousGUI();
    EXPECT_TRUE(shown(controls()));
}

}  // namespace
