// The general and endless files in play: loading with and without applying, the inventory's
// snapshots through their service, the endless level to play next.

#include <gtest/gtest.h>

#include "core/services/service.h"
#include "persistence/saves/endless_saver.h"
#include "persistence/saves/general_saver.h"
#include "platform/object.h"
#include "save_fixture.h"
#include "stored/samples.h"

namespace {

using GeneralSaver::GeneralData;

// Stands in for the inventory: three items, handed over as snapshots and taken back.
class ThreeItemInventory : public GeneralSaver::InventorySnapshots {
  public:
    // A hull between two guns, so grouping the items by kind on the way through the file would
    // change the order and fail the comparison.
    std::vector<Items::ItemReflector> items{stored_samples::gun(1), stored_samples::hull(2),
                                            stored_samples::gun(3)};
    void SaveInventory(GeneralData& data) override { data.saveInventory = items; }
    // Replaces the items instead of adding to them, and needs data whose saveInventory holds a
    // list.
    void LoadInventory(const GeneralData& data) override { items = *data.saveInventory; }
};

class GeneralFile : public testing_support::SaveStateTest {
  protected:
    // Writes the file directly, past SaveData, so the global grade points stay as the test set
    // them.
    void writeGeneral(std::int64_t gradePoints) {
        GeneralData d;
        d.gradePoints = gradePoints;
        d.itemParts = Items::ItemParts{1, 2, 3, false};
        SaveFile::write(GeneralSaver::kFileName, d);
    }
};

TEST_F(GeneralFile, AMissingFileLeavesTheGlobalStateAndGivesEmptyData) {
    // A value other than zero, so applying the empty data by mistake would show.
    Common::SetGradePoints(77);
    const GeneralData& d = GeneralSaver::LoadData(GeneralSaver::kFileName, true, true);
    EXPECT_EQ(Common::GradePoints(), 77);
    EXPECT_EQ(d, GeneralData{});
    // ItemParts() gives the parts of the data loaded last; for empty data these are three zero
    // counts and a true flag.
    EXPECT_EQ(GeneralSaver::ItemParts(), (Items::ItemParts{0, 0, 0, true}));
    EXPECT_TRUE(saves::TakeNotices().empty());
}

TEST_F(GeneralFile, LoadingAppliesTheGradePointsOnlyWhenAsked) {
    writeGeneral(500);
    Common::SetGradePoints(7);
    // The second argument applies the grade points and the third hands the inventory back. The
    // data itself is read with both off, so the hull parts are the 2 that writeGeneral stored.
    GeneralSaver::LoadData(GeneralSaver::kFileName, false, false);
    EXPECT_EQ(Common::GradePoints(), 7);
    EXPECT_EQ(GeneralSaver::ItemParts()._hullParts, 2);  // read all the same

    GeneralSaver::LoadData(GeneralSaver::kFileName, true, false);
    EXPECT_EQ(Common::GradePoints(), 500);
}

TEST_F(GeneralFile, SavingCollectsGradePointsAndTheInventoryInOrder) {
    platform::Object owner;
    ThreeItemInventory inventory;
    // SaveData collects the items through this service, so the inventory must be installed before
    // the save.
    services::Service<GeneralSaver::InventorySnapshots>::install(inventory, owner);

    Common::SetGradePoints(42);
    // ItemParts() returns a reference into the data that SaveData writes, so the 9 reaches the
    // file without another call.
    GeneralSaver::ItemParts()._gunParts = 9;
    ASSERT_TRUE(GeneralSaver::SaveData(GeneralSaver::kFileName));

    // Reads the file itself instead of asking GeneralSaver, whose state in memory would hold these
    // values even if the write had gone wrong.
    const auto stored = SaveFile::read<GeneralData>(GeneralSaver::kFileName);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->gradePoints, 42);
    EXPECT_EQ(stored->itemParts->_gunParts, 9);
    EXPECT_EQ(*stored->saveInventory, inventory.items);

    const auto written = inventory.items;
    // Emptied so that the items can only come back through LoadInventory; the copy above keeps
    // what to expect.
    inventory.items.clear();
    GeneralSaver::LoadData(GeneralSaver::kFileName, true, true);
    EXPECT_EQ(inventory.items, written);
    // The inventory is a local object, so it is withdrawn before it goes out of scope and later
    // tests find no service pointing at it.
    services::Service<GeneralSaver::InventorySnapshots>::uninstall(inventory);
}

class EndlessFile : public testing_support::SaveStateTest {};

TEST_F(EndlessFile, ASavedRunResumesAtTheLevelItWasSavedFor) {
    EXPECT_FALSE(EndlessSaver::LoadProgress(EndlessSaver::kFileName, true).has_value());
    Common::SetMoney(1234);
    // The driver has counted the passed level 4 already: the run goes on at 5.
    ASSERT_TRUE(EndlessSaver::SaveProgress(EndlessSaver::kFileName, 5));
    // Cleared after the save took its 1234, so the two loads below can be told apart: the first
    // must leave 0, the second must bring 1234 back.
    Common::SetMoney(0);

    // With false the saved run is only looked at: level and money are returned, but the global
    // money is not set.
    const auto peek = EndlessSaver::LoadProgress(EndlessSaver::kFileName, false);
    ASSERT_TRUE(peek.has_value());
    EXPECT_EQ(peek->level, 5);
    EXPECT_EQ(Common::Money(), 0);
    EXPECT_EQ(EndlessSaver::LoadProgress(EndlessSaver::kFileName, true)->money, 1234);
    EXPECT_EQ(Common::Money(), 1234);

    EndlessSaver::DeleteProgress(EndlessSaver::kFileName);
    EXPECT_TRUE(files().empty());
    EndlessSaver::DeleteProgress(EndlessSaver::kFileName);  // only warns
}

}  // namespace
