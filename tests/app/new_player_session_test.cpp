// A new player through the real game, start to start in one data folder: the menu of a first
// start, the language and the music chosen, the first campaign level through its story and its
// briefing to its end, the map after it, and what a restart finds kept; a first start that
// goes straight into a battle, after which the menu still asks for the language; and the map's
// reset, which a stray tap does not set off.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "headless_run.h"
#include "persistence/save_file.h"
#include "persistence/saves/campaign_progress.h"
#include "persistence/saves/endless_saver.h"
#include "persistence/settings.h"
#include "persistence/stored/endless_world_data.h"
#include "platform/files.h"

namespace {

/// An empty data folder of its own; with `money`, only the testing marker in it.
std::filesystem::path emptyFolder(const std::string& tag, bool money) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("gc-" + tag + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    if (money) std::ofstream(dir / "wabblequint7.txt").flush();
    return dir;
}

std::optional<Settings> storedSettings(const std::filesystem::path& dir) {
    platform::files::setDataDirectory(dir);
    return SaveFile::read<Settings>(Settings::kFileName);
}

std::string lastScene(const headless::Run& run) {
    const std::size_t at = run.output.rfind("scene=");
    if (at == std::string::npos) return {};
    return run.output.substr(at + 6, run.output.find(' ', at) - at - 6);
}

void expectCleanRun(const headless::Run& run) {
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.unexpectedErrors.empty()) << run.unexpectedErrors.front();
}

TEST(NewPlayerSession, TheFirstLevelFromAnEmptyFolderAndWhatARestartFindsKept) {
    const auto dir = emptyFolder("new-player", true);

    // The first start: the menu asks for the language, the panel turns the music down, the map
    // opens the first level through its story and briefing, the level is held to its end, and
    // the map then shows it completed and the second open.
    const headless::Run first = headless::runIn(dir, "new_player.txt", "--frames 7400", "LANG=C");
    expectCleanRun(first);
    EXPECT_EQ(first.logged("No settings yet: the language of the system, Eng"), 1) << first.log;
    EXPECT_EQ(first.logged("Campaign map: completed none; open 1"), 1) << first.log;
    EXPECT_EQ(first.logged("Story first_contact watched"), 1) << first.log;
    EXPECT_EQ(first.logged("Dialogue level1.briefing watched"), 1) << first.log;
    EXPECT_EQ(first.logged("Level passed!"), 1) << first.log;
    EXPECT_EQ(first.logged("Campaign map: completed 1; open 2"), 1) << first.log;
    EXPECT_EQ(lastScene(first), "LevelSelect");
    const std::optional<Settings> chosen = storedSettings(dir);
    ASSERT_TRUE(chosen) << first.output;
    EXPECT_EQ(chosen->language, Language::Eng);
    EXPECT_TRUE(chosen->languageChosen);
    // Turned down from the authored 0.7.
    EXPECT_GT(chosen->MusicVolume, 0.1f);
    EXPECT_LT(chosen->MusicVolume, 0.6f);

    // The restart asks nothing, applies the same choice, shows the same map and plays a first
    // endless level, which stores the run at its next level.
    const headless::Run second =
        headless::runIn(dir, "new_player_again.txt", "--frames 2300", "LANG=C");
    expectCleanRun(second);
    EXPECT_EQ(second.logged("No settings yet"), 0) << second.log;
    EXPECT_EQ(second.logged("No language chosen yet"), 0) << second.log;
    EXPECT_EQ(second.logged("Campaign map: completed 1; open 2"), 1) << second.log;
    char applied[96];
    std::snprintf(applied, sizeof applied,
                  "Settings applied: language Eng, volumes %.2f, music %.2f", chosen->GlobalVolume,
                  chosen->MusicVolume);
    EXPECT_EQ(second.logged(applied), 1) << applied << "\n" << second.log;
    EXPECT_GE(second.logged("Endless mode game saved!"), 1) << second.log;
    EXPECT_EQ(lastScene(second), "Menu");
    EXPECT_EQ(storedSettings(dir), chosen);

    // Without the marker, a third start's endless button continues the stored run with its
    // level and money.
    std::filesystem::remove(dir / "wabblequint7.txt");
    platform::files::setDataDirectory(dir);
    const auto run = SaveFile::read<EndlessSaver::EndlessWorldData>(EndlessSaver::kFileName);
    ASSERT_TRUE(run) << second.output;
    const headless::Run third =
        headless::runIn(dir, "menu_endless.txt", "--frames 200 --status 3", "LANG=C");
    headless::cleanUp(third);
    expectCleanRun(third);
    EXPECT_EQ(lastScene(third), "Main");
    ASSERT_FALSE(third.statuses.empty()) << third.output;
    EXPECT_EQ(third.statuses.back().level, run->level + 1);
    EXPECT_EQ(third.statuses.back().money, run->money);
}

TEST(NewPlayerSession, AFirstStartInABattleLeavesTheLanguageToTheMenu) {
    const auto dir = emptyFolder("battle-first", false);
    // The battle shows its first-run hint and keeps it seen in the settings file.
    const headless::Run battle = headless::runIn(dir, "", "--level 1 --frames 30", "LANG=C");
    expectCleanRun(battle);
    EXPECT_EQ(battle.logged("First-run hint shown"), 1) << battle.log;
    const std::optional<Settings> marked = storedSettings(dir);
    ASSERT_TRUE(marked);
    EXPECT_TRUE(marked->firstRunHintSeen);
    EXPECT_FALSE(marked->languageChosen);

    // The menu still asks; the choice keeps the hint's mark.
    const headless::Run menu =
        headless::runIn(dir, "menu_language_again.txt", "--frames 20", "LANG=C");
    expectCleanRun(menu);
    EXPECT_EQ(menu.logged("No language chosen yet: asking for it"), 1) << menu.log;
    const std::optional<Settings> chosen = storedSettings(dir);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->language, Language::Eng);
    EXPECT_TRUE(chosen->languageChosen);
    EXPECT_TRUE(chosen->firstRunHintSeen);

    // Asked once: the next menu hides the choice (the script's tap stops on it), and the next
    // battle shows no hint.
    const headless::Run again =
        headless::runIn(dir, "menu_language_again.txt", "--frames 20", "LANG=C");
    EXPECT_EQ(again.exitCode, 2) << again.output;
    EXPECT_NE(again.output.find("hidden"), std::string::npos) << again.output;
    const headless::Run battleAgain = headless::runIn(dir, "", "--level 1 --frames 30", "LANG=C");
    headless::cleanUp(battleAgain);
    EXPECT_EQ(battleAgain.logged("First-run hint shown"), 0) << battleAgain.log;
}

TEST(NewPlayerSession, AStrayTapOnResetProgressKeepsTheCampaign) {
    const auto dir = emptyFolder("map-reset", false);
    platform::files::setDataDirectory(dir);
    SaveFile::write(Settings::kFileName, Settings{Language::Eng, 1, 1, 1});
    CampaignProgressSaver::CampaignData progress;
    CampaignProgressSaver::LevelData first;
    first.levelID = 1;
    progress.levels->push_back(first);
    ASSERT_TRUE(
        CampaignProgressSaver::SaveCampaignData(progress, CampaignProgressSaver::kFileName));

    const headless::Run run =
        headless::runIn(dir, "map_reset.txt", "--scene LevelSelect --frames 300", "LANG=C");
    headless::cleanUp(run);
    expectCleanRun(run);
    // Asked twice, the first question lapsing; the map kept its progress until the second
    // press in a row.
    EXPECT_EQ(run.logged("ResetProgress pressed once: asking for a second press"), 2) << run.log;
    EXPECT_EQ(run.logged("ResetProgress pressed again: done"), 1) << run.log;
    const std::size_t kept = run.log.find("Campaign map: completed 1; open 2");
    const std::size_t reset = run.log.find("Campaign map: completed none; open 1");
    ASSERT_NE(kept, std::string::npos) << run.log;
    ASSERT_NE(reset, std::string::npos) << run.log;
    EXPECT_LT(kept, reset);
    EXPECT_EQ(run.logged("Campaign map: completed none; open 1"), 1) << run.log;
}

}  // namespace
