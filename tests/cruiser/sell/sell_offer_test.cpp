// The sell offer for blocks: its price and question, taps that open, keep or replace it, the
// load-bearing warning and the sale itself.

#include <gtest/gtest.h>

#include "cruiser/build/build_services.h"
#include "energy/wiring/wire_sell_offers.h"
#include "sell_fixture.h"

namespace {

using namespace sell_testing;

TEST(SellRefundTest, PercentOfThePriceScaledByHealthHalvesToEven) {
    struct Case {
        float percent;
        int price;
        float health, maxHealth;
        int refund;
    };
    const std::vector<Case> cases{
        {80, 100, 5, 10, 40},            // half health
        {80, 25, 1, 1, 20},              // a wire
        {80, 12, 1, 1, 10},              // 9.6
        {80, 5, 6.25f, 10, 2},           // 2.5 goes down to the even 2
        {80, 5, 8.75f, 10, 4},           // 3.5 goes up to the even 4
        {80, 50, 3, 0, 40},              // no maximum to wear down: sold whole
        {1e9f, 1000, 1, 1, 2147483647},  // beyond an int: the largest one
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnistallBlock::Refund(c.percent, c.price, c.health, c.maxHealth), c.refund)
            << c.price << " at " << c.health << "/" << c.maxHealth;
    }
}

class SellOfferTest : public SellTest {};

TEST_F(SellOfferTest, EnablingSwitchesTheToolOffAndRegistersIt) {
    EXPECT_EQ(Common::blockUninstaller.get(), tool);
    EXPECT_TRUE(tool->init);
    EXPECT_FALSE(tool->selected);
    EXPECT_FALSE(offerOpen());
    EXPECT_FALSE(warned());
    EXPECT_EQ(services::Service<SellTool>::find(), tool);
    EXPECT_EQ(services::Service<WireSellOffers>::find(), tool);

    engine.destroy(tool->node());
    frames(1);
    EXPECT_FALSE(Common::blockUninstaller);
    // Gone with its object: a later call reports the service missing instead of reaching it.
    EXPECT_FALSE(services::Service<SellTool>::installed());
    EXPECT_FALSE(services::Service<WireSellOffers>::installed());
}

TEST_F(SellOfferTest, TheQuestionNamesTheBlockAndItsPriceInThePlayersLanguage) {
    Block* armour = block({5, 5});
    struct Case {
        Language language;
        const char* text;
    };
    for (const Case& c : {Case{Language::Eng, "Sell \"Armour\" for 40?"},
                          Case{Language::Rus, "Продать \"Броня\" за 40?"}}) {
        Common::_language = c.language;
        tapOn({5, 5});
        EXPECT_TRUE(offerOpen());
        EXPECT_EQ(question->text(), c.text);
    }
    EXPECT_EQ(tool->SelectedEntity.get(), armour);
    EXPECT_EQ(tool->mode, UnistallBlock::Modes::Block);
    EXPECT_FALSE(warned());  // a lone block holds nothing
}

TEST_F(SellOfferTest, WithAHelpBoxTheNameComesFromTheDescriptionsFirstLine) {
    auto* help = engine.activeScene().createNode("Help")->addBehaviour<SimpleHelp::SimpleHelpBox>();
    Common::helpBox = help;
    Block* named = block({5, 5});
    named->description = "<ru>\n<big>Броневой лист</big>\nТекст\n</ru>\n<en>\nPlating\nText\n</en>";
    Block* unnamed = block({7, 5});
    unnamed->description = "no sections";
    Common::_language = Language::Eng;
    tapOn({5, 5});
    EXPECT_EQ(question->text(), "Sell \"Plating\" for 40?");
    Common::_language = Language::Rus;
    tapOn({5, 5});
    EXPECT_EQ(question->text(), "Продать \"Броневой лист\" за 40?");
    tapOn({7, 5});  // the help box finds no name: the item's own
    EXPECT_EQ(question->text(), "Продать \"Броня\" за 40?");
    Common::helpBox.reset();
}

TEST_F(SellOfferTest, AcceptingTakesTheDamagedBlockOffAndPaysItsShare) {
    block({5, 5});
    Block* plate = block({6, 5}, kPlate);
    const platform::Ref<platform::Node> object = plate->node();
    plate->SetHealth(5);
    Common::money = 7;

    tapOn({6, 5});
    EXPECT_EQ(tool->currentPrice, 40);
    tool->AcceptSell();
    EXPECT_EQ(Common::Money(), 47);
    EXPECT_FALSE(offerOpen());
    EXPECT_FALSE(listed(plate));
    EXPECT_EQ(cruiser::occupancyMap().Get({6, 5}), 0);
    EXPECT_FALSE(plate->killed);  // a sale is no death
    frames(1);
    EXPECT_FALSE(object);

    tool->AcceptSell();  // the same offer again: nothing left to pay for
    EXPECT_EQ(Common::Money(), 47);
}

TEST_F(SellOfferTest, TapsOnNothingOrOnTheCoreKeepTheOpenOffer) {
    Block* armour = block({5, 5});
    MotherBlock* heart = core({5, 6});
    tapOn({5, 5});
    const std::string asked = question->text();

    tapOn({9, 9});  // an empty cell
    tapOn({5, 6});  // the core block
    EXPECT_TRUE(offerOpen());
    EXPECT_FALSE(warned());
    EXPECT_EQ(question->text(), asked);
    EXPECT_EQ(tool->SelectedEntity.get(), armour);

    tool->AcceptSell();  // still sells the block the offer names
    EXPECT_FALSE(listed(armour));
    EXPECT_TRUE(listed(heart));
    EXPECT_EQ(Common::Money(), 40);
}

TEST_F(SellOfferTest, TheCoreIsNeverSoldEvenWhenSelectedDirectly) {
    MotherBlock* heart = core({5, 6});
    block({5, 5});
    tapOn({5, 5});
    tool->SelectedEntity = heart;
    tool->ShowOffer();
    EXPECT_TRUE(offerOpen());  // left as it was
    tool->AcceptSell();
    EXPECT_TRUE(listed(heart));
    EXPECT_EQ(cruiser::occupancyMap().Get({5, 6}), CellMap::MotherBlockID);
    EXPECT_EQ(Common::Money(), 0);
    EXPECT_FALSE(offerOpen());
}

TEST_F(SellOfferTest, AnOfferThatCanNoLongerBeHonouredPaysNothing) {
    Block* armour = block({5, 5});
    Block* unknown = block({8, 5}, 42);  // no shop item to price it
    tapOn({5, 5});
    tapOn({8, 5});
    EXPECT_FALSE(offerOpen());  // not left open for the earlier block
    EXPECT_FALSE(errors.empty());
    tool->AcceptSell();
    EXPECT_TRUE(listed(unknown));
    EXPECT_TRUE(listed(armour));

    tapOn({5, 5});
    armour->Kill(true);  // shot down while the offer is open
    tool->AcceptSell();
    EXPECT_EQ(Common::Money(), 0);
}

TEST_F(SellOfferTest, SellingTheOnlyLinkWarnsAndTheLighterHalfFloatsAway) {
    //  ### L #    L: the link between a heavy half and a light one
    std::vector<Block*> row = picture({"#####"}, {4, 5});
    for (Block* b : row) b->def.ID = kArmour;
    Block* link = row[3];
    Block* light = row[4];

    tapOn({7, 5});
    EXPECT_TRUE(warned());
    tapOn({4, 5});  // an end holds nothing: its offer comes without the warning
    EXPECT_FALSE(warned());
    tapOn({7, 5});
    EXPECT_TRUE(warned());

    tool->AcceptSell();
    EXPECT_FALSE(warned());
    EXPECT_EQ(Common::AllBlocks, (std::vector<Block*>{row[0], row[1], row[2]}));
    EXPECT_FALSE(listed(link));
    EXPECT_TRUE(light->state->isFloating);
    const platform::Ref<Block> floating = light;
    runFor(1.9f);
    ASSERT_TRUE(floating);
    EXPECT_FALSE(floating->killed);
    runFor(3.2f);
    EXPECT_FALSE(floating);
    EXPECT_EQ(Common::Money(), 40);
}

}  // namespace
