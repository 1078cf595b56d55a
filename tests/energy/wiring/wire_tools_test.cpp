// The wire tools: the toggle group, picking a wire by a tap near it, reversing it and handing
// it to the sell offer.

#include <gtest/gtest.h>

#include "../../support/service_double.h"
#include "energy/wiring/wire_sell_offers.h"
#include "wiring_fixture.h"

namespace {
/// The sell tool as the wire tool sees it.
struct SellOffers : WireSellOffers {
    // Counts calls instead of setting a flag, so a test can tell one hide from a repeated one.
    int hidden = 0;
    std::vector<Wire*> offered;
    void HideSellOffer() override { ++hidden; }
    // Keeps only the address. The tests compare it while the wire is still in the scene.
    void OfferWireForSale(Wire& wire) override { offered.push_back(&wire); }
};
}  // namespace

namespace {

using namespace wiring_testing;

// Wires here skip the wire tool: drawn() joins two nodes directly, so a test picks the line's
// shape freely and spends no money.
class WireToolsTest : public WiringTest {
  protected:
    /// A wire drawn through points, joining two fresh nodes (created directly, in list order).
    std::shared_ptr<WireConnection> drawn(std::vector<glm::vec3> points) {
        // The counter gives each node its own cell in row 1, so no two nodes share a place in the
        // map. These cells have nothing to do with the drawn points, which alone decide where a
        // tap hits.
        PowerNode* from = battery({next_++, 1});
        PowerNode* to = battery({next_++, 1});
        platform::Node* object = ship->createChild("Wire");
        object->addBehaviour<platform::LineRenderer>()->SetPositions(points);
        Wire* w = object->addBehaviour<Wire>();
        return WireConnection::Create(from, to, 1, object, w, true);
    }

  private:
    int next_ = 1;
};

// Reach is measured to the nearest point of the line, so around an end it forms a half circle. A
// tap at (4.3, 0.3) lies 0.3 past the end and 0.3 above it, about 0.42 away, and hits; (4.4, 0.3)
// comes to about 0.5 and misses.
TEST_F(WireToolsTest, TheClosestWireWithinReach) {
    std::shared_ptr<WireConnection> flat = drawn({{0, 0, 0}, {4, 0, 0}});
    std::shared_ptr<WireConnection> upright = drawn({{10, 0, 0}, {10, 4, 0}});
    // The tap at (22.4, 1.5) is 1.5 or more from the first segment and 0.4 from the second, so it
    // is found only if the later segments are searched too.
    std::shared_ptr<WireConnection> bent = drawn({{20, 0, 0}, {22, 0, 0}, {22, 2, 0}});
    // A segment of zero length has no direction to project a tap onto, so its distance has to come
    // from the point itself.
    std::shared_ptr<WireConnection> dot = drawn({{30, 0, 0}, {30, 0, 0}});
    struct Tap {
        glm::vec2 at;
        const WireConnection* expected;
    };
    const std::vector<Tap> taps{
        {{2, 0.49f}, flat.get()},
        {{2, 0.51f}, nullptr},
        {{4.3f, 0.3f}, flat.get()},
        {{-0.3f, -0.3f}, flat.get()},  // beyond the ends
        {{4.4f, 0.3f}, nullptr},
        {{10, 4.45f}, upright.get()},
        {{10, -0.49f}, upright.get()},
        {{10.3f, 4.4f}, nullptr},
        {{22.4f, 1.5f}, bent.get()},
        {{30.2f, 0.2f}, dot.get()},  // a point-sized wire
        {{6, 2}, nullptr},
    };
    for (const Tap& t : taps) {
        const Wire* found = WireBuilder::GetClosestWire(t.at, 0.5f);
        EXPECT_EQ(found, t.expected ? t.expected->wire.get() : nullptr) << t.at.x << "," << t.at.y;
    }
}

TEST_F(WireToolsTest, OfTwoWiresAtEqualDistanceTheFirstWins) {
    std::shared_ptr<WireConnection> below = drawn({{0, 0, 0}, {4, 0, 0}});
    std::shared_ptr<WireConnection> above = drawn({{0, 0.6f, 0}, {4, 0.6f, 0}});
    EXPECT_EQ(WireBuilder::GetClosestWire({2, 0.3f}, 0.5f), below->wire.get());
    EXPECT_EQ(WireBuilder::GetClosestWire({2, 0.35f}, 0.5f), above->wire.get());
}

TEST_F(WireToolsTest, ToolsTakeTheCellSelectionAndGiveItBack) {
    menu->ToggleBuildMode(true);
    wireItem->SelectThis();
    group->Select(1);
    EXPECT_EQ(builder->selectedTool, WireBuilder::Tools::Reverse);
    EXPECT_TRUE(services::service<WireTool>().WireToolSelected());
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_FALSE(menu->checkCell(0, 0)->node()->activeSelf());
    EXPECT_FALSE(button->interactable());
    // Covers the wire's price of 4, so a button that stays off through the next frame cannot be
    // explained by a lack of money.
    Common::money = 100;
    frames(1);
    EXPECT_FALSE(button->interactable());  // the menu leaves the button to the tool

    group->Select(0);
    EXPECT_EQ(builder->selectedTool, WireBuilder::Tools::WireCutters);
    group->Select(0);  // the selected toggle again: everything deselected
    EXPECT_EQ(builder->selectedTool, WireBuilder::Tools::None);
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_TRUE(menu->checkCell(0, 0)->node()->activeSelf());

    group->Select(2);
    EXPECT_EQ(builder->selectedTool, WireBuilder::Tools::MagnifyingGlass);
    wireItem->SelectThis();  // selecting an item deselects every tool
    EXPECT_EQ(builder->selectedTool, WireBuilder::Tools::None);
    // Minus one means no toggle is selected: the group has to follow the builder when the tools
    // are dropped from outside it.
    EXPECT_EQ(group->lastSelectedIndex, -1);
}

TEST_F(WireToolsTest, ReverseOffersThePickedWireAndSwapsIt) {
    std::shared_ptr<WireConnection> wc = drawn({{0, 0, 0}, {4, 0, 0}});
    PowerNode* from = wc->source.get();
    PowerNode* to = wc->receiver.get();
    // Declared before the installer, so it is destroyed after it and the service slot does not
    // outlive the object it refers to.
    SellOffers sellTool;
    const InstalledService<WireSellOffers> installed(sellTool);
    const int& sellHidden = sellTool.hidden;
    // This number is the tool's own, not a toggle index: toggle 2 selects the magnifying glass,
    // under which a tap shows no reverse offer.
    builder->SelectTool(2);

    builder->OnTap({1, 0.2f});
    ASSERT_EQ(builder->selectedWire.get(), wc->wire.get());
    EXPECT_TRUE(offer->activeSelf());
    EXPECT_FLOAT_EQ(highlight(*wc), 10);
    EXPECT_EQ(sellHidden, 1);

    // The ends and the drawn points have to swap together, or the line would run against the
    // connection. The highlight goes out, yet the wire stays picked, which is why a second press
    // can turn it back.
    builder->ReverseSelectedWire();
    EXPECT_EQ(wc->source.get(), to);
    EXPECT_EQ(wc->receiver.get(), from);
    EXPECT_EQ(wc->lineRend->positions(), (std::vector<glm::vec3>{{4, 0, 0}, {0, 0, 0}}));
    EXPECT_FLOAT_EQ(highlight(*wc), 0);
    EXPECT_TRUE(offer->activeSelf());  // the offer stays for another press
    builder->ReverseSelectedWire();
    EXPECT_EQ(wc->source.get(), from);
    EXPECT_EQ(wc->lineRend->positions(), (std::vector<glm::vec3>{{0, 0, 0}, {4, 0, 0}}));

    // A tap that finds no wire drops the pick: a later press does nothing.
    builder->OnTap({1, 3});
    EXPECT_EQ(builder->selectedWire.get(), nullptr);
    // Still one: a tap that finds nothing does not hide the sell offer again.
    EXPECT_EQ(sellHidden, 1);
    builder->ReverseSelectedWire();
    EXPECT_EQ(wc->source.get(), from);

    // Picks the wire once more so that DisableTools has a highlight, an offer and a selection to
    // clear.
    builder->OnTap({1, 0.2f});
    builder->DisableTools();
    EXPECT_FALSE(offer->activeSelf());
    EXPECT_FLOAT_EQ(highlight(*wc), 0);
    EXPECT_EQ(builder->selectedWire.get(), nullptr);
}

TEST_F(WireToolsTest, CuttersHandThePickedWireToTheSellOffer) {
    std::shared_ptr<WireConnection> wc = drawn({{0, 0, 0}, {4, 0, 0}});
    SellOffers sellTool;
    const InstalledService<WireSellOffers> installed(sellTool);
    std::vector<Wire*>& offered = sellTool.offered;
    struct Case {
        WireBuilder::Tools tool;
        glm::vec2 at;
        bool offered;
    };
    // The first two taps place the reach between 0.4 and 0.6. The last two land right on the wire,
    // so there it is the tool and not the distance that prevents an offer.
    for (const Case& c : {Case{WireBuilder::Tools::WireCutters, {2, 0.4f}, true},
                          {WireBuilder::Tools::WireCutters, {2, 0.6f}, false},
                          {WireBuilder::Tools::MagnifyingGlass, {2, 0}, false},
                          {WireBuilder::Tools::None, {2, 0}, false}}) {
        // The recorder is shared by the cases, so the wire offered in the first would otherwise be
        // counted in the second.
        offered.clear();
        builder->SelectTool(c.tool);
        builder->OnTap(c.at);
        EXPECT_EQ(offered.size(), c.offered ? 1u : 0u) << static_cast<int>(c.tool);
        if (c.offered) {
            EXPECT_EQ(offered[0], wc->wire.get());
        }
        EXPECT_FALSE(offer->activeSelf());
    }
}

}  // namespace
