// The hangar's plain rules: the scanner's fire-rate fit and build summary, the item panel's
// stats columns, the sort of the columns and the tuned numbers' file.

#include <gtest/gtest.h>

#include "shuttle/hangar/edit_menu.h"
#include "shuttle/hangar/hangar_content.h"
#include "shuttle/hangar/ship_scanner.h"
#include "shuttle/hangar/shuttle_menu.h"

namespace {

using namespace Items;

// Checks hangar calculations that need no scene: the fire-rate score, the build summary, the
// column order, the splitting of stats text and the reading of tuned numbers. Each test passes
// plain values to one function and compares what comes back. The summary also relies on the
// fire-rate score, so its last check repeats a pair from the first test's table.
TEST(ShipScan, FireRateFitOverEveryPairOfGuns) {
    struct Case {
        std::vector<float> rates;
        float fit;
    };
    // The results follow 100 x (1 - m / h), where h adds half the lower rate of each pair and m
    // adds its ComplexMod. For 4 and 5, h = 2 and m = 1, giving 50. With fewer than two guns there
    // is no pair and the score is 100; a zero rate makes h zero and the score 0.
    const Case cases[] = {
        {{}, 100},     {{3}, 100},      {{2, 3}, 0},  // h = 1, m = ComplexMod(2, 3) = 1
        {{2, 2}, 100}, {{2, 4}, 100},   {{2, 5}, 0},  // 5 mod 2 = 1: not above half of 2
        {{4, 5}, 50},  {{2, 4, 5}, 50},               // h = 1 + 1 + 2, m = 0 + 1 + 1
        {{0, 3}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(FireRateFit(c.rates), c.fit, 1e-3) << ::testing::PrintToString(c.rates);
    }
    EXPECT_FLOAT_EQ(ComplexMod(3, 2), ComplexMod(2, 3)) << "the order of the two rates";
    // A remainder above half the lower rate has that half taken off, so 1.5 becomes 0.5.
    EXPECT_FLOAT_EQ(ComplexMod(2, 7.5f), 1.5f - 1) << "7.5 mod 2 = 1.5, above half of 2";
}

TEST(ShipScan, TheSummaryAddsUpTheHullTheFittedGunsAndGadgets) {
    ShuttleBuild build;
    build.hull = std::make_shared<Hull>();
    build.hull->price = build.hull->rank = 0;  // a hull's rank and price follow its stats
    // Taken before the summary, so the totals below do not depend on how a hull works out its own
    // values.
    const int hullRank = build.hull->Rank(), hullPrice = build.hull->Price();
    auto gun = [](std::vector<float> damage, float rate) {
        auto g = std::make_shared<GunDetail>();
        g->damage = std::move(damage);
        g->fireRate = rate;
        return g;
    };
    // Sockets 0 and 3 are filled and those between stay null, so the summary has to skip empty
    // places.
    build.guns[0] = gun({2, 0, 1, 0, 0}, 2);
    build.guns[3] = gun({0, 4, 0, 0, 0}, 3);
    build.gadgets[1] = std::make_shared<Gadget>();
    build.gadgets[1]->price = 8;
    build.gadgets[1]->rank = 2;
    const BuildSummary s = Summarize(build);
    // Damage is added type by type over the guns; the gadget adds only to rank and price.
    EXPECT_EQ(s.salvo, (std::vector<float>{2, 4, 1, 0, 0}));
    // Each gun's damage sum times its own rate: 3 x 2 + 4 x 3 = 18.
    EXPECT_FLOAT_EQ(s.dps, 3 * 2 + 4 * 3);
    EXPECT_EQ(s.rank, hullRank + build.guns[0]->Rank() + build.guns[3]->Rank() + 2);
    EXPECT_EQ(s.price, hullPrice + build.guns[0]->Price() + build.guns[3]->Price() + 8);
    EXPECT_FLOAT_EQ(s.fireRateFit, 0);
}

TEST(HangarColumns, HigherRankFirstThenHigherPrice) {
    auto gadget = [](int rank, int price) {
        auto g = std::make_shared<Gadget>();
        g->rank = rank;
        g->price = price;
        return ItemPtr(g);
    };
    // The dearest gadget has the lowest rank and must still come last; the two of rank 2 are told
    // apart by price.
    std::vector<ItemPtr> items{gadget(2, 5), gadget(3, 1), gadget(2, 9), gadget(1, 50)};
    SortForHangar(items);
    std::vector<std::pair<int, int>> order;
    for (const ItemPtr& i : items) order.emplace_back(i->rank, i->price);
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{3, 1}, {2, 9}, {2, 5}, {1, 50}}));
}

TEST(ItemPanel, StatsSplitIntoNamesValuesAndNextValues) {
    // The input mixes both line endings, has a name containing the separator, and ends in a blank
    // line that must give no row.
    const EditMenu::StatColumns c =
        EditMenu::SplitStats("DPS 3 4\r\nBullet velocity 10 11\nArmor 5\n\n", " ");
    EXPECT_EQ(c.names, "DPS\nBullet velocity\nArmor\n");
    EXPECT_EQ(c.values, "3\n10\n5\n");
    // Armor has no next value, so its row stays empty and the three columns keep the same number
    // of lines.
    EXPECT_EQ(c.next, "4\n11\n\n");
}

TEST(HangarContent, ProblemsNameTheirLineAndKeepTheDefault) {
    const std::string good = R"({
  "allowReplaceSocketItems": true, "minElementsToStartStretching": 5, "entryPitch": 60,
  "weaponSocketOffset": [0, 0], "socketScale": -420, "levelSelectDelay": 1.1,
  "endlessDelay": 1.15, "damping": 6, "lineOffsets": [14, 14], "maxLineDistance": 300,
  "minLineDistance": 24, "lineWidth": 3, "returnReserve": 0.6, "canReturnByDoubleTap": true,
  "addMoney": [0, 5, 0]
})";
    std::vector<std::string> errors;
    const HangarContent read = parseHangarContent(good, errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(read.addMoney, glm::ivec3(0, 5, 0));
    EXPECT_FLOAT_EQ(read.drag.MaxLineDist, 300);

    struct Case {
        std::string from, to, message;
        int line;
    };
    // The distance of 400 is a valid number by itself but exceeds the maximum of 300; the error is
    // expected at the minimum's line.
    const Case cases[] = {
        {"\"damping\": 6", "\"damping\": \"fast\"", "\"damping\"", 4},
        {"\"damping\": 6", "\"damping\": 0", "must lie between", 4},
        {"\"minLineDistance\": 24", "\"minLineDistance\": 400", "must not exceed", 5},
        {"\"addMoney\": [0, 5, 0]", "\"addMoney\": [0, -5, 0]", "must not be negative", 6},
        {"\"canReturnByDoubleTap\": true", "\"canReturnByDoubleTap\": 1", "true or false", 5},
    };
    for (const Case& c : cases) {
        std::string text = good;
        // Each from text must occur in good exactly as written, or find returns npos and replace
        // throws.
        text.replace(text.find(c.from), c.from.size(), c.to);
        errors.clear();
        parseHangarContent(text, errors);
        ASSERT_EQ(errors.size(), 1u) << c.to;
        EXPECT_NE(errors[0].find("hangar.json:" + std::to_string(c.line) + ":"), std::string::npos)
            << errors[0];
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
    }
    errors.clear();
    const HangarContent bad = parseHangarContent(R"({"damping": 0})", errors);
    EXPECT_FLOAT_EQ(bad.drag.damping, DragDef{}.damping) << "a rejected value keeps its default";
}

}  // namespace
