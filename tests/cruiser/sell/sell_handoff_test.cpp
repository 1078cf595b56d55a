// The sell tool among the build controls: its button, the build menu that switches it off and
// leaves taps to it, and the wire tool whose cutters hand it wires to sell.

#include <gtest/gtest.h>

#include "cruiser/build/build_services.h"
#include "sell_fixture.h"

namespace {

using namespace sell_testing;

class SellHandoffTest : public SellTest {
  protected:
    platform::Input& input = engine.input();

    /// A mouse click and release at a world point (no camera: screen and world agree).
    void click(glm::vec2 at) {
        input.beginFrame();
        input.mouseMove(at);
        input.mouseButton(0, true);
        frames(1);
        input.beginFrame();
        input.mouseButton(0, false);
        frames(1);
        input.beginFrame();
    }
};

TEST_F(SellHandoffTest, TheButtonShowsWhetherTheToolIsOn) {
    tool->ToggleState();
    EXPECT_TRUE(tool->selected);
    EXPECT_EQ(buttonLook->sprite, onLook);
    tool->ToggleState(true);  // on again: the normal look is not lost
    tool->ToggleState(std::optional<bool>{});
    EXPECT_FALSE(tool->selected);
    EXPECT_EQ(buttonLook->sprite, normalLook);
}

TEST_F(SellHandoffTest, WhileOnTheToolTakesTheTapsAndTheMenuKeepsItsCell) {
    menu->ToggleBuildMode(true);
    Block* armour = block({5, 5});
    const Vector2Int before = menu->selectedCellCoord;

    tool->ToggleState(true);
    EXPECT_TRUE(services::service<SellTool>().SellToolOn());
    click(centre({5, 5}));
    EXPECT_TRUE(offerOpen());
    EXPECT_EQ(tool->SelectedEntity.get(), armour);
    EXPECT_EQ(menu->selectedCellCoord, before);

    // Choosing an item to build switches the tool off and closes its offer.
    wireItem->SelectThis();
    EXPECT_FALSE(tool->selected);
    EXPECT_FALSE(offerOpen());
    click(centre({7, 7}));
    EXPECT_EQ(menu->selectedCellCoord, (Vector2Int{7, 7}));
    click(centre({5, 5}));
    EXPECT_FALSE(offerOpen());  // off, the tool ignores taps
}

TEST_F(SellHandoffTest, SwitchingOnPutsTheWireToolsAway) {
    menu->ToggleBuildMode(true);
    group->Select(0);
    ASSERT_EQ(builder->selectedTool, WireBuilder::Tools::WireCutters);
    tool->ToggleState(true);
    EXPECT_EQ(builder->selectedTool, WireBuilder::Tools::None);
    EXPECT_EQ(group->lastSelectedIndex, -1);
    EXPECT_TRUE(marker->activeSelf());  // the cell selection is back
}

TEST_F(SellHandoffTest, TheCuttersSellAWireAndTheReverseToolClosesTheOffer) {
    Common::_language = Language::Eng;
    menu->ToggleBuildMode(true);
    PowerNode* from = battery({5, 5});
    PowerNode* to = battery({9, 5});
    wireItem->SelectThis();
    Common::money = 100;
    const std::shared_ptr<WireConnection> wc = lay({5, 5}, {9, 5});
    ASSERT_NE(wc, nullptr);
    EXPECT_EQ(Common::Money(), 75);

    // A block offer with its warning is open when the cutters pick the wire.
    block({6, 6});
    block({7, 6});
    block({8, 6});
    tool->ToggleState(true);
    tapOn({7, 6});
    ASSERT_TRUE(warned());
    group->Select(0);
    builder->OnTap(centre({7, 5}));
    EXPECT_EQ(tool->mode, UnistallBlock::Modes::Wire);
    EXPECT_TRUE(offerOpen());
    EXPECT_FALSE(warned());
    EXPECT_EQ(question->text(), "Sell \"Wire\" for 20?");
    EXPECT_FLOAT_EQ(highlight(*wc), 10);

    group->Select(1);  // reverse: the sell offer goes, the wire stays lit for that tool
    builder->OnTap(centre({7, 5}));
    EXPECT_FALSE(offerOpen());
    EXPECT_FLOAT_EQ(highlight(*wc), 10);

    group->Select(0);
    builder->OnTap(centre({7, 5}));
    tool->AcceptSell();
    EXPECT_EQ(Common::Money(), 95);
    EXPECT_TRUE(EnergyManager::wireConnections.empty());
    EXPECT_TRUE(from->connections.empty());
    EXPECT_TRUE(to->connections.empty());
    EXPECT_FALSE(offerOpen());
    EXPECT_FLOAT_EQ(highlight(*wc), 0);
    const platform::Ref<platform::Node> object = wc->wireTransform;
    frames(1);
    EXPECT_FALSE(object);
    tool->AcceptSell();
    EXPECT_EQ(Common::Money(), 95);  // a cut wire is paid for once
}

}  // namespace
