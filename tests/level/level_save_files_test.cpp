// The level's save service: which campaign record leaving a level stores, and that the
// endless run is saved for the driver's level number.

#include "level/level_save_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/common_state.h"
#include "enemies/level_manager.h"
#include "persistence/saves/campaign_progress.h"
#include "persistence/saves/endless_saver.h"
#include "platform/files.h"

namespace {

namespace cps = CampaignProgressSaver;

class LevelSaveFilesTest : public ::testing::Test {
  protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gc-level-saves-" + std::to_string(getpid()));
    LevelManager driver;
    LevelSaveFiles saves;

    void SetUp() override {
        platform::files::setDataDirectory(dir);
        cps::currentSession.reset();
        // The second level follows the first; the third names a level the list lacks.
        driver.levels.assign(3, Level{});
        for (int i = 0; i < 3; ++i) driver.levels[static_cast<std::size_t>(i)].ID = i + 1;
        driver.levels[1].previousID = 1;
        driver.levels[2].previousID = 9;
        saves.driver = &driver;
        Common::SetMoney(250);
    }
    void TearDown() override {
        cps::currentSession.reset();
        std::filesystem::remove_all(dir);
    }
};

TEST_F(LevelSaveFilesTest, LeavingALevelStoresTheWorldUnderItsPreviousLevel) {
    struct Case {
        std::optional<std::size_t> playing;
        std::optional<std::int32_t> recordedAs;
    };
    for (const Case c : {Case{1, 1}, Case{0, std::nullopt}, Case{2, std::nullopt},
                         Case{std::nullopt, std::nullopt}}) {
        SCOPED_TRACE(c.playing ? static_cast<int>(*c.playing) : -1);
        cps::currentSession.reset();
        std::filesystem::remove(dir / "campaign.save");
        driver.thisLevel = c.playing;
        saves.StoreCampaignRecord();
        if (!c.recordedAs) {
            EXPECT_FALSE(std::filesystem::exists(dir / "campaign.save"));
            continue;
        }
        cps::LoadCampaignSave(cps::kFileName);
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

}  // namespace
