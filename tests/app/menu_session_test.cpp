// The menus as a new player meets them, through the real game and authored scripts: the first
// start asks for the language, the map starts the first level, the settings panel's choices
// reach the settings file and a later start finds them, the endless button starts endless mode
// and the map's Escape returns to the menu.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>

#include "headless_run.h"
#include "persistence/save_file.h"
#include "persistence/saves/endless_saver.h"
#include "persistence/settings.h"
#include "persistence/stored/endless_world_data.h"
#include "platform/files.h"

namespace {

/// The settings file the run left, or none.
std::optional<Settings> storedSettings(const headless::Run& run) {
    platform::files::setDataDirectory(run.dir);
    return SaveFile::read<Settings>(Settings::kFileName);
}

/// The scene the run ended in, from its last line.
std::string lastScene(const headless::Run& run) {
    const std::size_t at = run.output.rfind("scene=");
    if (at == std::string::npos) return {};
    return run.output.substr(at + 6, run.output.find(' ', at) - at - 6);
}

/// The colour at a pixel of a PNG (x right, y down), or black when it cannot be read.
SDL_Color pixelAt(const std::string& png, int x, int y) {
    SDL_Color c{0, 0, 0, 0};
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return c;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return c;
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    c = {p[0], p[1], p[2], p[3]};
    SDL_FreeSurface(rgba);
    return c;
}

TEST(MenuSession, APlainStartOpensTheMenuAndTheMapStartsTheFirstLevelWithItsStory) {
    const headless::Run run =
        headless::runWith("menu-level", "menu_to_level.txt", "--frames 330", "LANG=C");
    headless::cleanUp(run);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.unexpectedErrors.empty()) << run.unexpectedErrors.front();
    EXPECT_EQ(run.logged("No settings yet: the language of the system, Eng"), 1) << run.log;
    EXPECT_EQ(run.logged("Level 1 chosen on the map"), 1) << run.log;
    // The first level opens with its story, which then hands the level to the battle.
    EXPECT_EQ(run.logged("Story first_contact started"), 1) << run.log;
    EXPECT_EQ(lastScene(run), "Story");
}

TEST(MenuSession, TheSystemsRussianIsTheLanguageUntilThePlayerPicksOne) {
    const headless::Run run = headless::runWith("menu-ru", "menu_language_again.txt", "--frames 5",
                                                "LANG=ru_RU.UTF-8 LANGUAGE=ru");
    headless::cleanUp(run);
    EXPECT_EQ(run.logged("No settings yet: the language of the system, Rus"), 1) << run.log;
}

TEST(MenuSession, SettingsChosenOnThePanelAreSavedAndKeptForTheNextStart) {
    const headless::Run first =
        headless::runWith("menu-settings", "menu_settings.txt", "--frames 120", "LANG=C");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_TRUE(first.unexpectedErrors.empty()) << first.unexpectedErrors.front();
    const std::optional<Settings> saved = storedSettings(first);
    ASSERT_TRUE(saved) << first.output;
    // Russian was chosen first; the panel then switched to English and turned the music down
    // from the authored 0.7.
    EXPECT_EQ(saved->language, Language::Eng);
    EXPECT_LT(saved->MusicVolume, 0.6f);
    EXPECT_GT(saved->MusicVolume, 0.1f);

    // The next start applies them and asks for no language: the choice panel stays hidden, so
    // a tap on it stops the script.
    const headless::Run second = headless::runWith("menu-settings", "menu_language_again.txt",
                                                   "--frames 20", "LANG=C", false);
    headless::cleanUp(second);
    EXPECT_EQ(second.exitCode, 2) << second.output;
    EXPECT_NE(second.output.find("hidden"), std::string::npos) << second.output;
    // Only the first start went by the system's language.
    EXPECT_EQ(first.logged("No settings yet"), 1);
    EXPECT_EQ(second.logged("No settings yet"), 0);
}

TEST(MenuSession, TheEndlessButtonContinuesTheStoredRun) {
    // A player who has chosen a language and reached endless level 5 earlier.
    const auto dir =
        std::filesystem::temp_directory_path() / ("gc-menu-endless-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    platform::files::setDataDirectory(dir);
    SaveFile::write(Settings::kFileName, Settings{Language::Eng, 1, 1, 1});
    EndlessSaver::EndlessWorldData stored;
    stored.level = 4;
    stored.money = 1234;
    SaveFile::write(EndlessSaver::kFileName, stored);

    const headless::Run run = headless::runWith("menu-endless", "menu_endless.txt",
                                                "--frames 200 --status 3", "LANG=C", false);
    headless::cleanUp(run);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.unexpectedErrors.empty()) << run.unexpectedErrors.front();
    EXPECT_EQ(lastScene(run), "Main");
    ASSERT_FALSE(run.statuses.empty()) << run.output;
    EXPECT_EQ(run.statuses.back().level, 5);
    EXPECT_EQ(run.statuses.back().money, 1234);
}

TEST(MenuSession, TheBattlesMenuButtonReachesTheMenuAndALevelOptionSkipsIt) {
    const headless::Run run =
        headless::runWith("main-menu", "main_to_menu.txt", "--level 1 --frames 160", "LANG=C");
    headless::cleanUp(run);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.unexpectedErrors.empty()) << run.unexpectedErrors.front();
    // The script's first taps are on the battle's own controls: --level started it at once.
    EXPECT_EQ(lastScene(run), "Menu");
    EXPECT_EQ(run.logged("There is no scene"), 0);
}

TEST(MenuSession, APassedLevelIsCompletedOnTheMapAndOpensTheNext) {
    // The first level held and passed, then a later start through the menu to the map.
    const headless::Run battle =
        headless::runWith("menu-progress", "level_one.txt", "--scene Main --frames 6600", "LANG=C");
    ASSERT_EQ(battle.exitCode, 0) << battle.output;
    platform::files::setDataDirectory(battle.dir);
    SaveFile::write(Settings::kFileName, Settings{Language::Eng, 1, 1, 1});
    const headless::Run map =
        headless::runWith("menu-progress", "menu_tour.txt",
                          "--frames 200 --screenshot {dir}/map.png", "LANG=C", false);
    const std::string shot = (map.dir / "map.png").string();
    ASSERT_EQ(map.exitCode, 0) << map.output;
    EXPECT_EQ(lastScene(map), "LevelSelect");
    // Icons 1, 2 and 3 of ten on the route (centres at 120,320, 236,220 and 351,192 of
    // 1280 x 720), read on their outer ring: the completed green of content/menu/menu.json, the
    // open yellow, then the locked grey.
    const SDL_Color done = pixelAt(shot, 155, 320);
    const SDL_Color open = pixelAt(shot, 271, 220);
    const SDL_Color locked = pixelAt(shot, 386, 192);
    headless::cleanUp(map);
    EXPECT_GT(done.g, 180);
    EXPECT_LT(done.r, 120);
    EXPECT_GT(open.r, 200);
    EXPECT_GT(open.g, 170);
    EXPECT_LT(open.b, 120);
    EXPECT_LT(locked.r, 130);
    EXPECT_LT(locked.g, 130);
}

TEST(MenuSession, EscapeOnTheMapGoesBackToTheMenu) {
    const headless::Run run =
        headless::runWith("menu-back", "menu_back.txt", "--frames 260", "LANG=C");
    headless::cleanUp(run);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(lastScene(run), "Menu");
}

}  // namespace
