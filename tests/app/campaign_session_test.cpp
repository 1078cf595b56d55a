// Every campaign level starts in the real game: its waves are made from content and their
// ships are waiting, as many as the level's ranges allow, before the first wave shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/level_content.h"
#include "enemies/level_manager.h"
#include "headless_run.h"

namespace {

TEST(CampaignSession, EveryLevelStartsWithAllItsWavesMade) {
    std::vector<std::string> errors;
    const std::vector<Level> levels = enemy_content::loadCampaign(
        std::string(GC_SOURCE_DIR) + "/content", LevelManager::mobsNames.size(), errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_FALSE(levels.empty());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        SCOPED_TRACE("level " + std::to_string(number));
        int fewest = 0;
        int most = 0;
        for (const Wave& wave : levels[i].waves) {
            for (const Vector2Int& range : wave.ships) {
                fewest += range.x;
                most += range.y;
            }
        }
        // Five seconds: every wave is made within a few frames, none shows before its delay.
        const headless::Run run = headless::run(
            "campaign-" + std::to_string(number), "",
            "--level " + std::to_string(number) + " --no-dialogues --frames 300 --status 5");
        headless::cleanUp(run);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.unexpectedErrors, std::vector<std::string>{});
        ASSERT_FALSE(run.statuses.empty()) << run.output;
        const headless::Status& status = run.statuses.back();
        EXPECT_EQ(status.level, number);
        EXPECT_EQ(status.waveCount, static_cast<int>(levels[i].waves.size()));
        EXPECT_EQ(status.wavesShown, 0);
        EXPECT_GE(status.enemies, fewest);
        EXPECT_LE(status.enemies, most);
        EXPECT_GT(status.enemies, 0);
        EXPECT_GT(status.core, 0);
    }
}

}  // namespace
