// The pickup notice: better or worse than the fitted item of the kind, and the comparison
// page with both items' values side by side.

#include "shuttle/items/item_notice.h"

#include "help/simple_help_box.h"
#include "item_fixture.h"

namespace {

using namespace Items;
using item_testing::gunTemplate;
using item_testing::instanceOf;

class Notice : public item_testing::ItemTest {
  protected:
    std::shared_ptr<GunDetail> gun = gunTemplate();
    void SetUp() override {
        ItemTest::SetUp();
        Stuff::SetAllItems({gun});
    }
    std::shared_ptr<GunDetail> owned(RarityTypes rarity, float damage = 10) {
        auto g = instanceOf(gun);
        g->rarity = rarity;
        g->damage[0] = damage;
        return g;
    }
};

TEST_F(Notice, TheVerdictWeighsRankThenPrice) {
    const auto fitted = owned(RarityTypes::Rare);
    const struct {
        std::shared_ptr<GunDetail> collected;
        int verdict;
    } cases[] = {
        {owned(RarityTypes::Legendary), 1},
        {owned(RarityTypes::Damaged), -1},
        {owned(RarityTypes::Rare), 0},
        // Same rank (3 x 15 / 10 and 3 x 16 / 10 both give 4), a higher price.
        {owned(RarityTypes::Rare, 10.7f), 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ItemNotice::Compare(*c.collected, fitted.get()), c.verdict)
            << static_cast<int>(c.collected->rarity) << " " << c.collected->Price();
    }
    EXPECT_EQ(ItemNotice::Compare(*fitted, nullptr), 0);
}

TEST_F(Notice, TheComparisonPutsTheFittedValueBesideEachNewOne) {
    SimpleHelp::SimpleHelpBox box;
    gun->labels->fireRateName = MLString({"Rate", "Rate"});
    auto collected = owned(RarityTypes::Epic);
    collected->fireRate = 3;
    const auto fitted = owned(RarityTypes::Common);
    const std::string page = ItemNotice::ComparisonText(*collected, fitted.get(), box);
    EXPECT_NE(page.find("\nRate 3,00 2,00\n"), std::string::npos) << page;
    // With nothing fitted there is one column of values.
    const std::string alone = ItemNotice::ComparisonText(*collected, nullptr, box);
    EXPECT_NE(alone.find("\nRate 3,00\n"), std::string::npos) << alone;
}

}  // namespace
