// The level's save service: which campaign record leaving a level stores, and that the
// endless run is saved for the driver's level number.

#include "level/level_save_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/common_state.h"
#include "enemies/level_manager.h"
#include "persistence/save_file.h"
#include "persistence/saves/campaign_progress.h"
#include "persistence/saves/endless_saver.h"
#include "platform/files.h"
#include "progression/panels/upgrade_big_ship.h"
#include "progression/panels/upgrade_shuttle.h"

namespace {

namespace cps = CampaignProgressSaver;

class LevelSaveFilesTest : public ::testing::Test {
  protected:
    // The process id in the name keeps test runs going on at the same time out of each other's
    // files.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gc-level-saves-" + std::to_string(getpid()));
    LevelManager driver;
    LevelSaveFiles saves;

    void SetUp() override {
        platform::files::setDataDirectory(dir);
        cps::currentSession.reset();
        // The second level follows the first; the third names a level the list lacks.
        driver.levels.assign(3, Level{});
        // IDs run one ahead of the indexes: the level at index 1 has ID 2, and its previousID 1
        // names the level at index 0. No level has ID 9, so index 2 points nowhere.
        for (int i = 0; i < 3; ++i) driver.levels[static_cast<std::size_t>(i)].ID = i + 1;
        driver.levels[1].previousID = 1;
        driver.levels[2].previousID = 9;
        saves.driver = &driver;
        Common::SetMoney(250);
    }
    // The session, the bought grades and the mode flag are static and outlive the fixture, so they
    // are put back here; otherwise the next test would start with them.
    void TearDown() override {
        cps::currentSession.reset();
        UpgradeBigShip::currentGrades.reset();
        UpgradeShuttle::currentGrades.reset();
        Common::endlessMode = false;
        std::filesystem::remove_all(dir);
    }
};

TEST_F(LevelSaveFilesTest, LeavingALevelStoresTheWorldUnderItsPreviousLevel) {
    struct Case {
        std::optional<std::size_t> playing;
        std::optional<std::int32_t> recordedAs;
    };
    // Leaving index 1 stores a record under level 1, its previousID. Index 0 has no earlier level,
    // index 2 names the unknown level 9, and an empty thisLevel names no level at all, so these
    // three must write no file.
    for (const Case c : {Case{1, 1}, Case{0, std::nullopt}, Case{2, std::nullopt},
                         Case{std::nullopt, std::nullopt}}) {
        SCOPED_TRACE(c.playing ? static_cast<int>(*c.playing) : -1);
        cps::currentSession.reset();
        // The first case writes this file. Without the removal it would still be there for the
        // later cases, which expect it to be absent.
        std::filesystem::remove(dir / "campaign.save");
        driver.thisLevel = c.playing;
        saves.StoreCampaignRecord();
        if (!c.recordedAs) {
            EXPECT_FALSE(std::filesystem::exists(dir / "campaign.save"));
            continue;
        }
        cps::LoadCampaignSave(cps::kFileName);
        // An assertion that ends the test, because front() on an empty list is undefined.
        ASSERT_EQ(cps::currentSession->levels->size(), 1u);
        EXPECT_EQ(cps::currentSession->levels->front().levelID, *c.recordedAs);
        EXPECT_EQ(cps::currentSession->levels->front().money, 250);
    }
}

TEST_F(LevelSaveFilesTest, TheEndlessRunIsSavedForTheDriversLevel) {
    driver.thisLevelNumber = 6;
    saves.SaveEndless(std::string(EndlessSaver::kFileName));
    const auto run = EndlessSaver::LoadProgress(EndlessSaver::kFileName, false);
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(run->level, 6);
    EXPECT_EQ(run->money, 250);
    saves.DeleteEndlessProgress(std::string(EndlessSaver::kFileName));
    EXPECT_FALSE(std::filesystem::exists(dir / "endless.save"));
}

// Levels bought in the upgrade windows are paid with the level's money, so they reach their
// files exactly when that money is stored, never on their own.
TEST_F(LevelSaveFilesTest, BoughtUpgradeLevelsAreKeptWithTheLevelsMoney) {
    // Different values at different indexes, 3 at 2 and 1 at 0, so that a mix-up of the two grade
    // sets would show.
    UpgradeShuttle::currentGrades = ShuttleUpgrades{};
    UpgradeShuttle::currentGrades->grades[2] = 3;
    UpgradeBigShip::currentGrades = BigShipUpgrades{};
    UpgradeBigShip::currentGrades->grades[0] = 1;

    driver.thisLevel = 0;  // the first level has no record to store when left
    saves.StoreCampaignRecord();
    EXPECT_FALSE(std::filesystem::exists(dir / "campaignGrades.save"));

    driver.thisLevel = 1;
    saves.StoreCampaignRecord();
    // The bare name is resolved against the data directory set in SetUp, the same folder that the
    // existence checks name in full.
    const auto shuttle = SaveFile::read<ShuttleUpgrades>("campaignGrades.save");
    const auto cruiser = SaveFile::read<BigShipUpgrades>("campaignbBigShipUpgrades.save");
    ASSERT_TRUE(shuttle && cruiser);
    EXPECT_EQ(shuttle->grades[2], 3);
    EXPECT_EQ(cruiser->grades[0], 1);

    // With the endless flag set, the same two grade sets must go to a second pair of files,
    // separate from the campaign's.
    Common::endlessMode = true;
    saves.SaveEndless(std::string(EndlessSaver::kFileName));
    EXPECT_TRUE(std::filesystem::exists(dir / "shuttleUpgrades.save"));
    EXPECT_TRUE(std::filesystem::exists(dir / "bigShipUpgrades.save"));
    EXPECT_FALSE(std::filesystem::exists(dir / "upgrades.save"));
}

}  // namespace
