// The rules of items: mutation by rarity, upgrades with their shrinking growth, sale and
// upgrade prices, ranks, the parts currency and the stats tables of help texts.

#include <cmath>

#include "combat/turrets/gun.h"
#include "core/common_state.h"
#include "core/common_text.h"
#include "help/simple_help_box.h"
#include "item_fixture.h"
#include "platform/node.h"
#include "presentation/hud_widgets.h"
#include "shuttle/items/item_parts_rules.h"

namespace {

using namespace Items;
using item_testing::gunTemplate;
using item_testing::hullTemplate;
using item_testing::instanceOf;

class ItemRules : public item_testing::ItemTest {};

// Bounds of the mutation factor for one rarity, as shares of a stat's range. Neighbouring rarities
// meet at their ends. Rare on base 10 with range 4 gives 10 + 0.15 x 4 = 10.6 up to 10 + 0.4 x 4 =
// 11.6.
struct Spread {
    RarityTypes rarity;
    float lo, hi;
};
constexpr Spread kSpreads[] = {{RarityTypes::Damaged, -0.5f, -0.15f},
                               {RarityTypes::Common, -0.15f, 0.15f},
                               {RarityTypes::Rare, 0.15f, 0.4f},
                               {RarityTypes::Epic, 0.4f, 0.65f},
                               {RarityTypes::Legendary, 0.65f, 1.0f}};

/// (value - base) / range: the mutation factor a stat was given.
float factor(float value, float base, float range) {
    // The range must not be zero. A fire rate of 2.5 from base 2 and range 1 gives 0.5, which lies
    // in the Epic spread.
    return (value - base) / range;
}

TEST_F(ItemRules, EveryStatMutatesWithinItsRaritysShareOfItsRange) {
    auto gun = gunTemplate();
    auto hull = hullTemplate();
    // Working the factor back out of a rounded float can land just outside the bounds, so a draw
    // at the very edge needs this allowance.
    constexpr float kSlack = 1e-4f;
    for (const Spread& s : kSpreads) {
        SCOPED_TRACE(static_cast<int>(s.rarity));
        bool factorsDiffer = false;
        // Mutation draws at random, so many draws are needed to give a value outside the bounds a
        // fair chance to show up.
        for (int i = 0; i < 200; ++i) {
            // Mutate returns the general item type. The cast gives null both for a failed mutation
            // and for an item of another kind, and the assertion below catches either.
            auto g = std::dynamic_pointer_cast<GunDetail>(gun->Mutate(s.rarity));
            auto h = std::dynamic_pointer_cast<Hull>(hull->Mutate(s.rarity));
            ASSERT_TRUE(g && h);
            EXPECT_EQ(g->rarity, s.rarity);
            const float f[] = {factor(g->damage[0], 10, 4),
                               factor(g->fireRate, 2, 1),
                               factor(g->bulletVelocity, 10, 4),
                               factor(g->rotationSpeed, 100, 50),
                               factor(g->maxDistanceToTarget, 8, 2),
                               factor(h->maxHP, 100, 40),
                               factor(h->maxSpeed, 5, 2),
                               factor(h->acceleration, 8, 2),
                               factor(h->angularSpeed, 200, 50)};
            for (float x : f) {
                EXPECT_GE(x, s.lo - kSlack);
                EXPECT_LE(x, s.hi + kSlack);
            }
            // Compares the factors of fire rate and bullet velocity. One clear difference in the
            // 200 draws is enough; if a single factor drove both stats, they would agree up to
            // rounding each time.
            factorsDiffer = factorsDiffer || std::abs(f[1] - f[2]) > 1e-3f;
            // Entries without a range stay as they are.
            EXPECT_EQ(g->damage[1], 0);
        }
        EXPECT_TRUE(factorsDiffer) << "each stat draws a factor of its own";
    }
    // The template itself keeps its stats.
    EXPECT_EQ(gun->fireRate, 2);
    EXPECT_EQ(hull->maxHP, 100);
}

TEST_F(ItemRules, DamageTypesShareOneFactorAndAGunWithoutDamageCannotMutate) {
    auto gun = gunTemplate();
    // With one shared factor f the entries become 6 + 2f and 3 + f, so the mix stays 2 to 1: f =
    // 0.5 gives 7 and 3.5.
    gun->damage = {6, 3, 0, 0, 0};
    gun->mutatableDamage = {2, 1, 0, 0, 0};
    auto g = std::dynamic_pointer_cast<GunDetail>(gun->Mutate(RarityTypes::Epic));
    EXPECT_NEAR(factor(g->damage[0], 6, 2), factor(g->damage[1], 3, 1), 1e-5f);

    // The list is emptied here, not filled with zeros. Mutate then answers with null and a logged
    // error, so a caller has to check the result before using it.
    gun->damage.clear();
    EXPECT_EQ(gun->Mutate(RarityTypes::Common), nullptr);
    EXPECT_TRUE(logged(errors, "Error mutating! No start values"));
}

TEST_F(ItemRules, SalePriceFollowsRarityLevelAndStatsAgainstTheTemplate) {
    auto gun = gunTemplate();
    auto hull = hullTemplate();
    Stuff::SetAllItems({gun, hull});
    // The price is the base 10 times a rarity factor (Damaged 0.5, Common 1, Rare 1.5, Legendary
    // 2.5), the level and the damage ratio: Legendary at level 2 gives 10 x 2.5 x 2 = 50. The rank
    // grows in step with the price and drops its fraction: 3 x 25 / 10 = 7.5 becomes 7, and 3 x 5
    // / 10 = 1.5 becomes 1.
    const struct {
        RarityTypes rarity;
        int level;
        float damageScale;
        int price;
        int rank;
    } cases[] = {
        {RarityTypes::Common, 1, 1, 10, 3},     {RarityTypes::Legendary, 1, 1, 25, 7},
        {RarityTypes::Legendary, 2, 1, 50, 15}, {RarityTypes::Damaged, 1, 1, 5, 1},
        {RarityTypes::Rare, 1, 1, 15, 4},       {RarityTypes::Common, 1, 2, 20, 6},
    };
    for (const auto& c : cases) {
        auto g = instanceOf(gun);
        g->rarity = c.rarity;
        g->level = c.level;
        g->damage[0] *= c.damageScale;
        EXPECT_EQ(g->Price(), c.price) << static_cast<int>(c.rarity) << " level " << c.level;
        EXPECT_EQ(g->Rank(), c.rank);
        // Selling a gun returns its raw base price.
        EXPECT_EQ(g->GetPrice()._gunParts, 10);
    }
    // A hull weighs its health and flight; its level does not count.
    auto h = instanceOf(hull);
    // Health at 150 / 100 raises the base price of 20 to 30. If the level counted as it does for
    // guns, level 3 would make it 90.
    h->maxHP = 150;
    h->level = 3;
    EXPECT_EQ(h->Price(), 30);
    EXPECT_EQ(h->GetPrice()._hullParts, 30);
    // Without its template only the rarity counts.
    auto stray = instanceOf(gun);
    // IDs are places in the list given to SetAllItems. It holds two templates, so 7 finds none,
    // and the price is the item's own 10 times the Epic factor 2.
    stray->ID = 7;
    stray->rarity = RarityTypes::Epic;
    EXPECT_EQ(stray->Price(), 20);
}

TEST_F(ItemRules, ATemplateWithoutDamageOrFlightGivesAFinitePrice) {
    auto gun = gunTemplate();
    gun->damage = {0, 0, 0, 0, 0};
    Stuff::SetAllItems({gun});
    auto g = instanceOf(gun);
    // Item and template both have zero damage, so a plain ratio of the two would be 0 / 0, which
    // is NaN. The expected price and rank are the base values, as if the ratio were 1.
    g->damage = {0, 0, 0, 0, 0};
    EXPECT_EQ(g->Price(), 10);
    EXPECT_EQ(g->Rank(), 3);
}

TEST_F(ItemRules, UpgradesGrowByTheRuleAndShrinkWithLevelAndRarity) {
    // A stat at its mutation maximum still grows by gradeConstant x m / (rarity + level)^1.5.
    auto hull = hullTemplate();
    // Without a range the maximum m equals the current value, so the factor (m / v)^(2/3) is 1.
    // Common counts as 1 and the level is 1, which gives 100 + 100 / 6 / 2^1.5, about 105.89.
    hull->mutableMaxHP = 0;
    hull->mutableAngularSpeed = 0;
    hull->angularSpeed = 0;  // a zero stat never grows
    hull->Upgrade();
    EXPECT_NEAR(hull->maxHP, 100 + 100.0 / 6 / std::pow(2.0, 1.5), 1e-3);
    EXPECT_EQ(hull->angularSpeed, 0);
    EXPECT_EQ(hull->level, 2);

    // v + gc x m x (m / v)^(2/3) / (rarity + level)^1.5 for a rare gun at level 2.
    auto gun = gunTemplate();
    gun->rarity = RarityTypes::Rare;
    gun->level = 2;
    // The first entry alone has a range, yet the ratio of 6 to 3 must survive the upgrade: growth
    // is shared out over the damage types in proportion.
    gun->damage = {6, 0, 3, 0, 0};
    // Taken before Upgrade, so that the preview can be compared with what the upgrade then does.
    // The order is damage, fire rate, bullet velocity, turning.
    const auto next = gun->GetNextGradeValues();
    ASSERT_TRUE(next);
    // The maximum is 2 + 1 = 3, so m / v is 1.5. Rare counts as 2 and the level is 2, and 4^1.5 =
    // 8. The result is about 2 + 0.5 x 1.31 / 8 = 2.082.
    EXPECT_NEAR((*next)[1], 2 + 3.0 / 6 * std::pow(1.5, 2.0 / 3) / 8, 1e-4);
    gun->Upgrade();
    EXPECT_NEAR(gun->damage[0] / gun->damage[2], 2, 1e-5) << "the damage mix stays";
    EXPECT_NEAR(gun->fireRate, (*next)[1], 1e-6);
    EXPECT_EQ(gun->level, 3);

    float previous = gun->fireRate;
    // Starts far above any real step, so the first upgrade passes the comparison. Later steps
    // shrink because the level in the divisor rises while m / v falls.
    float lastStep = 1e9f;
    for (int i = 0; i < 4; ++i) {
        gun->Upgrade();
        const float step = gun->fireRate - previous;
        EXPECT_GT(step, 0);
        EXPECT_LT(step, lastStep) << "each upgrade adds less";
        lastStep = step;
        previous = gun->fireRate;
    }
}

TEST_F(ItemRules, AHealingDamageEntryStaysANumberWhenUpgraded) {
    auto gun = gunTemplate();
    gun->damage = {-4, 0, 0, 0, 0};
    // Base and range are both negative, so the maximum is -6. The growth rule has a fractional
    // power, and std::pow gives NaN for a negative base with such an exponent, hence the check for
    // a finite value.
    gun->mutatableDamage = {-2, 0, 0, 0, 0};
    gun->Upgrade();
    EXPECT_TRUE(std::isfinite(gun->damage[0]));
    EXPECT_LT(gun->damage[0], -4) << "it heals more";
}

TEST_F(ItemRules, MismatchedUpgradeArraysLeaveTheValuesAlone) {
    std::vector<float> values{1, 2};
    const std::vector<float> maxima{3};
    // Two values against one maximum, then no maxima at all: both calls are refused before
    // anything is written, so one comparison afterwards covers them.
    Item::DistributeUpgradeValues(values, &maxima, RarityTypes::Common, 1);
    Item::DistributeUpgradeValues(values, nullptr, RarityTypes::Common, 1);
    EXPECT_EQ(values, (std::vector<float>{1, 2}));
    EXPECT_TRUE(logged(errors, "Cannot upgrade item: grade params not set correctly!"));
}

TEST_F(ItemRules, UpgradePriceRoundsHalvesToEven) {
    // The price is multiplied by the modifier once per level: 10 x 1.7 x 1.7 = 28.9 becomes 29.
    // Level 0 costs as much as level 1, and a modifier of 0 gives the same price as 1.7. The
    // halves are 5 x 1.5 = 7.5, up to 8, and 3 x 1.5 = 4.5, down to 4. At level 60 the result no
    // longer fits an int and stays at INT32_MAX.
    const struct {
        int level;
        float modifier;
        int price;
        int expected;
    } cases[] = {{1, 1.7f, 10, 17}, {2, 1.7f, 10, 29}, {0, 1.7f, 10, 17},        {1, 0, 10, 17},
                 {1, 1.5f, 5, 8},   {1, 1.5f, 3, 4},   {60, 1.7f, 10, INT32_MAX}};
    for (const auto& c : cases) {
        auto gun = gunTemplate();
        gun->level = c.level;
        gun->gradePriceModifier = c.modifier;
        gun->price = c.price;
        EXPECT_EQ(gun->GetGradePrice(), c.expected) << c.level << " " << c.modifier;
    }
}

TEST_F(ItemRules, AGunsValuesCanBeTakenFromItsTemplatesTurret) {
    auto root = std::make_unique<platform::Node>("Gun");
    Gun* turret = root->addBehaviour<Gun>();
    turret->def.damage = {0, 2, 0, 0, 0};
    turret->def.shotPerSec = 3;
    turret->def.maxDistanceToTarget = 11;
    turret->def.RotationSpeed = 45;
    auto gun = gunTemplate();
    // The node and its turret move into the template here, so the turret's values are filled in
    // beforehand.
    gun->prefab = std::make_shared<platform::Template>(std::move(root));
    gun->GetValuesFromPrefab();
    EXPECT_EQ(gun->damage, (std::vector<float>{0, 2, 0, 0, 0}));
    EXPECT_EQ(std::tuple(gun->fireRate, gun->maxDistanceToTarget, gun->rotationSpeed),
              std::tuple(3.0f, 11.0f, 45.0f));
    EXPECT_EQ(gun->bulletVelocity, 10) << "the turret's own speed is not taken";

    // A prefab whose node carries no Gun is reported in the log; the call returns normally.
    gun->prefab = std::make_shared<platform::Template>(std::make_unique<platform::Node>("Empty"));
    gun->GetValuesFromPrefab();
    EXPECT_TRUE(logged(errors, "Bad gun prefab: NO GUN ON IT"));
}

TEST_F(ItemRules, GadgetsHaveNoMutationUpgradeOrStats) {
    Gadget gadget;
    gadget.price = 6;
    EXPECT_EQ(gadget.Mutate(RarityTypes::Epic), nullptr);
    // The call made no new item, yet it wrote the rarity into the gadget itself. A gun's template,
    // by contrast, keeps its stats when it mutates.
    EXPECT_EQ(gadget.rarity, RarityTypes::Epic);
    gadget.Upgrade();
    EXPECT_EQ(gadget.level, 1);
    EXPECT_FALSE(gadget.GetNextGradeValues());
    SimpleHelp::SimpleHelpBox box;
    EXPECT_EQ(gadget.GetHelpWithStats(box, false), "");
    EXPECT_TRUE(logged(errors, "Item.Upgrade method unimplemented!"));
    EXPECT_TRUE(logged(errors, "Item.GetHelpWithStats method unimplemented!"));
    EXPECT_EQ(gadget.GetPrice()._gadgetParts, 6);
    // The amount goes into the counter of the item's own kind and need not match its price.
    EXPECT_EQ(gadget.ConvertPriceToParts(4)._gadgetParts, 4);
}

TEST_F(ItemRules, PartsAddSubtractAndCompareOnlyWhenBothArePresent) {
    // The last member is IsDirty, which tells that the labels no longer show the current counts.
    const ItemParts a{5, 6, 7, false};
    const ItemParts b{1, 2, 3, false};
    const ItemParts sum = a + b;
    const ItemParts diff = a - b;
    EXPECT_EQ(std::tuple(sum._gunParts, sum._hullParts, sum._gadgetParts), std::tuple(6, 8, 10));
    EXPECT_EQ(std::tuple(diff._gunParts, diff._hullParts, diff._gadgetParts), std::tuple(4, 4, 4));
    EXPECT_TRUE(SameParts(&a, &a));
    EXPECT_FALSE(SameParts(&a, &b));
    // Two missing balances do not count as equal, so a true result also means that both pointers
    // can be read.
    EXPECT_FALSE(SameParts(nullptr, nullptr));

    ItemParts balance{1, 1, 1, false};
    SetHullParts(balance, 1);
    EXPECT_FALSE(balance.IsDirty) << "an unchanged count leaves the labels";
    SetHullParts(balance, 2);
    EXPECT_TRUE(balance.IsDirty);
    auto gun = gunTemplate();
    auto hull = hullTemplate();
    EXPECT_EQ(GetValueForType(a, *gun), 5);
    EXPECT_EQ(GetValueForType(a, *hull), 6);
    EXPECT_EQ(GetValueForType(a, Gadget()), 7);
}

TEST_F(ItemRules, TheCountersShowTheShortTextsAndTheBalanceIsCleanAfterwards) {
    MoneyLerp* counters[3];
    for (MoneyLerp*& c : counters)
        c = engine.activeScene().createNode("Counter")->addBehaviour<MoneyLerp>();
    ItemParts balance{12, 123456, -3, true};
    // The third label is passed as null although its counter exists, so the empty text checked
    // below shows that the gadget count was not written elsewhere.
    ApplyToLabels(balance, counters[0], counters[1], nullptr);
    EXPECT_EQ(counters[0]->Text(), "12");
    EXPECT_EQ(counters[1]->Text(), "123K");
    EXPECT_EQ(counters[2]->Text(), "") << "a missing counter is skipped";
    EXPECT_FALSE(balance.IsDirty);
    const ItemParts fromVector = PartsFromVector({1, 2, 3});
    EXPECT_EQ(std::tuple(fromVector._gunParts, fromVector._hullParts, fromVector._gadgetParts),
              std::tuple(1, 2, 3));
}

TEST(ItemPartsText, LongCountsAreShortenedByThousands) {
    // With 4 as the limit, 10000 is still shown whole and 10001 is shortened. 2147483647 goes past
    // thousands to 2147M. Values are rounded, not cut: 99999999 becomes 100M, while the half in
    // 10.5 goes to 10K. Negative counts keep all their digits.
    const struct {
        int count;
        const char* text;
    } cases[] = {
        {0, "0"},         {10000, "10000"},   {10001, "10K"},         {10500, "10K"},
        {123456, "123K"}, {99999999, "100M"}, {-5000000, "-5000000"}, {2147483647, "2147M"}};
    for (const auto& c : cases) EXPECT_EQ(ApplyDecimalsRule(c.count, 4), c.text) << c.count;
    EXPECT_EQ(ApplyDecimalsRule(1234, 2), "1K");
}

// Adds what the stats texts look up: colour tags, the tag of each damage type, and a name and
// colour per rarity. The base SetUp runs first, since it resets Stuff and would wipe the rarity
// lists.
class StatsTable : public ItemRules {
  protected:
    SimpleHelp::SimpleHelpBox box;
    void SetUp() override {
        ItemRules::SetUp();
        box.colorTags = {{{1, 0, 0, 1}, "red"}, {{0, 0, 1, 1}, "blue"}};
        // Each entry picks a colour tag for the damage type at its place: the first type is red,
        // the other four are blue.
        box.damageColorsIndexes = {0, 1, 1, 1, 1};
        Stuff::rarityNames = std::vector<MLString>(5, MLString({"R", "Rarity"}));
        Stuff::rarityColors = std::vector<glm::vec4>(5, glm::vec4(1, 0, 0, 1));
    }
    void TearDown() override {
        // The language is global and a test here switches it to English, so it is put back for the
        // tests that follow.
        Common::SetLanguage(Language::Rus);
        ItemRules::TearDown();
    }
    static std::shared_ptr<GunDetail> labelled() {
        auto gun = gunTemplate();
        gun->labels->dpsName = MLString({"DPS", "DPS"});
        gun->labels->damageName = MLString({"Damage", "Damage"});
        gun->labels->fireRateName = MLString({"Rate", "Rate"});
        gun->labels->bulletVelocityName = MLString({"Velocity", "Velocity"});
        gun->labels->rotationSpeedName = MLString({"Turning", "Turning"});
        return gun;
    }
};

TEST_F(StatsTable, GunRowsShowTheirValuesAndColouredDamageCells) {
    // With true the result is the bare table, without description or rarity. DPS is damage 10 x
    // fire rate 2 = 20, and numbers have a decimal comma.
    EXPECT_EQ(labelled()->GetHelpWithStats(box, true),
              "DPS 20,00\nDamage <red>10</red>/<blue>0</blue>/<blue>0</blue>/<blue>0</blue>/"
              "<blue>0</blue>\nRate 2,00\nVelocity 10,00\nTurning 100,00\n");
}

TEST_F(StatsTable, TheTableTakesThePlaceOfTheStatsTagInTheCurrentLanguage) {
    Common::SetLanguage(Language::Eng);
    auto gun = labelled();
    gun->sellable = false;
    gun->description = "<ru>A <stats> B</ru><en>C <stats> D</en>";
    const std::string help = gun->GetHelpWithStats(box, false);
    // The part in the other language keeps its tag untouched.
    EXPECT_EQ(help.find("<ru>A <stats> B</ru>"), 0u) << help;
    const std::size_t en = help.find("<en>C <red>");
    ASSERT_NE(en, std::string::npos) << "the unsellable note comes first: " << help;
    // The search starts at the English part, so the order is note, rarity, table. The rarity's
    // colour (1, 0, 0, 1) appears as two hex digits per channel, FF0000FF.
    EXPECT_NE(help.find("<color=#FF0000FF>Rarity\n</color><tb>DPS 20,00", en), std::string::npos)
        << help;
    EXPECT_NE(help.find("Turning 100,00\n</tb> D</en>"), std::string::npos) << help;
}

TEST_F(StatsTable, TheNextLevelColumnFollowsEachRow) {
    auto gun = labelled();
    const auto next = gun->GetNextGradeValues();
    const std::string table = gun->AddNextLevelToStatsTable(gun->GetHelpWithStats(box, true), box);
    // The next DPS is the next damage times the present fire rate of 2, not the next one. The
    // damage row swaps its five cells for the total, because the preview holds one damage figure
    // for all types.
    const std::string expected = "DPS 20,00 " + Common::RoundToString((*next)[0] * 2, 2, false) +
                                 "\nDamage 10,00 " + Common::RoundToString((*next)[0], 2, false) +
                                 "\nRate 2,00 " + Common::RoundToString((*next)[1], 2, false) +
                                 "\nVelocity 10,00 " + Common::RoundToString((*next)[2], 2, false) +
                                 "\nTurning 100,00 " + Common::RoundToString((*next)[3], 2, false);
    EXPECT_EQ(table, expected);

    auto hull = hullTemplate();
    hull->labels->maxHPName = MLString({"Health", "Health"});
    const std::string rows = hull->GetHelpWithStats(box, true);
    const std::string withNext = hull->AddNextLevelToStatsTable(rows, box);
    // Compares just the first row, as health is the one hull stat given a name here. It is also
    // the first of the hull's preview values.
    EXPECT_EQ(
        withNext.substr(0, withNext.find('\n')),
        "Health 100,00 " + Common::RoundToString(hull->GetNextGradeValues()->at(0), 2, false));
}

}  // namespace
