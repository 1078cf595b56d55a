// The settings panel and the main menu over a real data folder: defaults and the language of
// the system without a file, cancel bringing the stored values back, reset writing the
// defaults at once, the report switch, the first language choice written, and the stored
// endless run's line.

#include "presentation/menu/settings_menu.h"

#include <gtest/gtest.h>

#include <fstream>

#include "../../persistence/data_folder.h"
#include "core/common_state.h"
#include "core/system_language.h"
#include "persistence/save_file.h"
#include "persistence/saves/endless_saver.h"
#include "persistence/saves/settings_at_start.h"
#include "persistence/stored/endless_world_data.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/ui/ui_builder.h"
#include "presentation/menu/menu_buttons.h"

namespace {

// Fixture that runs the settings panel against a data folder, through DataFolderTest. The panel,
// the mixer volumes and the language meet in the static Common state, so a test changes one side,
// such as the slider, and checks Common and the file on the other.
class Panel : public testing_support::DataFolderTest {
  protected:
    platform::Engine engine{7};
    SettingsMenu* panel = nullptr;
    platform::Slider* music = nullptr;

    // Common is static and outlives a test, so each field the tests look at gets a known value
    // here. The volumes start at 1 and the language at Rus, both unlike the panel's defaults, so a
    // check for 0.6 can pass only if Init really applied something.
    void SetUp() override {
        DataFolderTest::SetUp();
        Common::SetLanguage(Language::Rus);
        Common::SetGlobalVolume(1);
        Common::SetMusicVolume(1);
        Common::SetSFXVolume(1);
        Common::wasIntroPlayed = false;
        Common::SendStatistics = true;
        Common::currentSettings.reset();
    }

    // Starts a scene with the panel in it, and `more` adds nodes inside the same build step. The
    // pointers `panel` and `music` are set again on each call, so a test that builds twice works
    // with the new scene's objects. Nothing is loaded until the test calls Init or the scene
    // starts a behaviour that does.
    void build(const std::function<void(platform::Scene&)>& more = {}) {
        engine.startScene("Menu", [&](platform::Scene& s) {
            buildPanel(s);
            if (more) more(s);
        });
    }

    void buildPanel(platform::Scene& s) {
        platform::Node* canvas = platform::ui::createCanvas(s, "Canvas")->node();
        panel = canvas->addBehaviour<SettingsMenu>();
        // In order: language, global, music and effects volume. The music value 0.6 is used by no
        // stored record in these tests, so seeing it means that the defaults were taken.
        panel->defaultSettings = {Language::Eng, 1, 0.6f, 0.9f};
        music = platform::ui::createRect(canvas, "Music", {0, 0}, {200, 20})
                    ->node()
                    ->addBehaviour<platform::Slider>();
        // Without this listener a setValue call in a test would move the slider and leave the
        // mixer as it was. With it the path is slider, OnVolumeChanged, Common.
        music->onValueChanged.AddListener([this](float) { panel->OnVolumeChanged(); });
        panel->musicVolume = music;
    }

    // Writes the record straight to the file without going through the panel, as an earlier run
    // would have left it.
    static void store(Settings s) { SaveFile::write(Settings::kFileName, s); }
    // Dereferences the result of the read, so a test may call it only when a readable file is
    // there.
    static Settings stored() { return *SaveFile::read<Settings>(Settings::kFileName); }
};

TEST_F(Panel, WithoutAFileTheDefaultsApplyWithTheSystemsLanguage) {
    build();
    panel->Init(false);
    EXPECT_FLOAT_EQ(Common::MusicVolume(), 0.6f);
    EXPECT_FLOAT_EQ(music->value(), 0.6f);
    // The panel's defaults name Eng, yet the language in effect is the system's: the volumes come
    // from the defaults and the language does not.
    EXPECT_EQ(Common::GetLanguage(), core::SystemLanguage());
    EXPECT_FALSE(SaveFile::exists(Settings::kFileName));
}

TEST_F(Panel, AWriteBeforeAnyFileStoresTheAuthoredVolumesNotTheMixersFullOnes) {
    // A first battle marks its hint seen (or the command line sets the language) while the
    // mixer still plays everything at 1.
    const Settings defaults{Language::Rus, 1, 0.7f, 0.8f};
    // Eng in Common against Rus in the defaults shows which source the language of a new record
    // comes from.
    Common::SetLanguage(Language::Eng);
    // With no record in Common::currentSettings and no file, the new record takes its volumes from
    // the defaults, 0.7 and 0.8, and its language from Common.
    Settings first = settings_file::ToUpdate(defaults);
    first.firstRunHintSeen = true;
    first.Save();
    const Settings written = stored();
    EXPECT_EQ(written.language, Language::Eng);
    // Writing a language along with another change does not count as the player's choice, so the
    // flag stays false.
    EXPECT_FALSE(written.languageChosen);
    EXPECT_TRUE(written.firstRunHintSeen);
    EXPECT_FLOAT_EQ(written.MusicVolume, 0.7f);
    EXPECT_FLOAT_EQ(written.SFXVolume, 0.8f);
    // The next start's menu applies those, not full volume.
    Common::SetMusicVolume(1);
    build();
    // The expected 0.7 is the file's value. The panel's own default would give 0.6 and the mixer
    // value set just before would give 1.
    panel->Init(false);
    EXPECT_FLOAT_EQ(Common::MusicVolume(), 0.7f);

    // With a record read at start, that record is the one updated and nothing is applied.
    Settings read = written;
    // 0.3 differs from the 0.7 in the file, so the comparison below tells the record in memory
    // from the one on disk.
    read.MusicVolume = 0.3f;
    Common::currentSettings = read;
    Common::SetMusicVolume(0.3f);
    EXPECT_EQ(settings_file::ToUpdate(defaults), read);
    EXPECT_FLOAT_EQ(Common::MusicVolume(), 0.3f);
}

TEST_F(Panel, CancelBringsTheStoredVolumeAndSliderBack) {
    store({Language::Rus, 1, 0.3f, 1});
    build();
    panel->Init(false);
    ASSERT_FLOAT_EQ(Common::MusicVolume(), 0.3f);
    // The drag is heard at once, 0.9 in the mixer, while the file still holds 0.3. That stored
    // value is what cancelling goes back to.
    music->setValue(0.9f);
    EXPECT_FLOAT_EQ(Common::MusicVolume(), 0.9f);
    EXPECT_FLOAT_EQ(stored().MusicVolume, 0.3f);
    // Both the mixer and the slider must return, otherwise the panel would show 0.9 while 0.3
    // plays.
    panel->CancelSettings();
    EXPECT_FLOAT_EQ(Common::MusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(music->value(), 0.3f);
}

TEST_F(Panel, SaveWritesWhatIsInEffectAndResetWritesTheDefaultsAtOnce) {
    store({Language::Rus, 1, 0.3f, 1});
    build();
    panel->Init(false);
    // Index 1 selects Eng; index 0 is Rus in the menu tests below.
    panel->SetLanguage(1);
    music->setValue(0.5f);
    panel->SaveCurrentSettings();
    // The language and the music volume changed in the panel, the other two volumes kept their
    // stored 1.
    EXPECT_EQ(stored(), (Settings{Language::Eng, 1, 0.5f, 1}));
    // No save call follows: the reset itself has to reach the file.
    panel->ReturnToDefaults();
    EXPECT_EQ(stored(), panel->defaultSettings);
    EXPECT_FLOAT_EQ(music->value(), 0.6f);
}

TEST_F(Panel, TheReportSwitchActsAtOnceAndReachesTheFileLikeTheVolumes) {
    store({Language::Eng, 1, 0.3f, 1});
    // Adds the switch's caption next to the panel. The two text lists are indexed by language, Rus
    // first and Eng second, so the stored Eng record makes the caption read "on" or "off".
    build([this](platform::Scene& s) {
        platform::TextLabel* label =
            platform::ui::createLabel(s.createNode("Canvas2"), "Switch", "", {0, 0}, {200, 40}, 20);
        auto* caption = label->node()->addBehaviour<MultiLangText>();
        caption->thisText = label;
        panel->statisticsSwitchText = caption;
        panel->statisticsOnTexts = {"вкл", "on"};
        panel->statisticsOffTexts = {"выкл", "off"};
    });
    panel->Init(false);
    const platform::TextLabel& caption = *panel->statisticsSwitchText->thisText.get();
    EXPECT_TRUE(Common::SendStatistics);
    EXPECT_EQ(caption.text(), "on");
    panel->ToggleStatisticsReports();
    EXPECT_FALSE(Common::SendStatistics) << "at once";
    EXPECT_EQ(caption.text(), "off");
    EXPECT_TRUE(stored().sendStatistics) << "not saved yet";
    // Cancelling undoes the switch from the file, which still says true, and has to refresh the
    // caption as well.
    panel->CancelSettings();
    EXPECT_TRUE(Common::SendStatistics);
    EXPECT_EQ(caption.text(), "on");
    panel->ToggleStatisticsReports();
    panel->SaveCurrentSettings();
    EXPECT_FALSE(stored().sendStatistics);
    // The next opening of the panel reads it back; the defaults turn the reports on again.
    Common::SendStatistics = true;
    // Common was just set to true while the file says false, so the false expected next can come
    // only from reading the file.
    panel->Init(true);
    EXPECT_FALSE(Common::SendStatistics);
    EXPECT_EQ(caption.text(), "off");
    panel->ReturnToDefaults();
    EXPECT_TRUE(stored().sendStatistics);
    EXPECT_EQ(caption.text(), "on");
}

TEST_F(Panel, BeforeItsStartTheRecordIsRefusedAndAWrongLanguageChangesNothing) {
    build();
    EXPECT_FALSE(panel->CheckInit());
    // Before Init there is no record to save, so the call must return without creating a file.
    panel->SaveCurrentSettings();
    EXPECT_FALSE(SaveFile::exists(Settings::kFileName));
    panel->Init(false);
    // 7 is no valid language index, and the record keeps the system's language that Init gave it.
    panel->SetLanguage(7);
    EXPECT_EQ(panel->settings()->language, core::SystemLanguage());
}

TEST_F(Panel, ADamagedFileIsSetAsideAndTheDefaultsStand) {
    const std::string path = SaveFile::path(Settings::kFileName);
    { std::ofstream(path, std::ios::binary) << "not a save"; }
    build();
    panel->Init(false);
    EXPECT_FLOAT_EQ(Common::MusicVolume(), 0.6f);
    // After Init no file is left under the settings name, so the damaged content is not met again
    // at the next start.
    EXPECT_FALSE(SaveFile::exists(Settings::kFileName));
}

// Adds the main menu to the panel's scene. The menu works through the panel for the language and
// the settings file, so both must live in the same scene.
class Menu : public Panel {
  protected:
    MenuButtons* menu = nullptr;
    platform::TextLabel* info = nullptr;
    platform::Node* language = nullptr;
    platform::Node* intro = nullptr;

    void buildMenu() {
        build([this](platform::Scene& s) { addMenu(s); });
    }

    // Must run after buildPanel: it looks up the canvas by name and hands `panel` to the menu, and
    // both exist only then.
    void addMenu(platform::Scene& s) {
        platform::Node* canvas = s.root()->find("Canvas");
        platform::Node* root = platform::ui::createRect(canvas, "Menu", {0, 0}, {10, 10})->node();
        language = platform::ui::createRect(canvas, "Lang", {0, 0}, {10, 10})->node();
        // Starts hidden, so a visible language window means that the menu opened it.
        language->setActive(false);
        info = platform::ui::createLabel(canvas, "Info", "", {0, 0}, {100, 20});
        menu = root->addBehaviour<MenuButtons>();
        menu->settingsMenu = panel;
        menu->languageSelectMenu = language;
        menu->endlessSessionInfo = info;
        // Words for the level line by language index: 0 is Rus, 1 is Eng.
        menu->levelInLanguages = {"RUS-WORD", "level"};
        intro = platform::ui::createRect(canvas, "Intro", {0, 0}, {10, 10})->node();
        menu->intro = intro;
    }
};

TEST_F(Menu, TheFirstStartAsksForTheLanguageAndTheChoiceIsWritten) {
    buildMenu();
    // No settings file was stored, which is what makes the menu ask for the language.
    EXPECT_TRUE(language->activeSelf());
    menu->SelectLanguage(0);
    EXPECT_FALSE(language->activeSelf());
    ASSERT_TRUE(SaveFile::exists(Settings::kFileName));
    EXPECT_EQ(stored().language, Language::Rus);
    // The choice writes a full record: the volumes in it are the panel's defaults, not the mixer's
    // 1 from SetUp.
    EXPECT_FLOAT_EQ(stored().MusicVolume, 0.6f);
    // Back to the menu in the same run: no intro again.
    buildMenu();
    engine.frame(1.0f / 60);
    // The first menu marked the intro as played in Common, which survives the new scene, so the
    // second menu takes the intro node away.
    EXPECT_EQ(engine.activeScene().root()->find("Canvas/Intro"), nullptr);
    // The next start finds the file and asks no more; its intro plays.
    Common::wasIntroPlayed = false;
    buildMenu();
    engine.frame(1.0f / 60);
    EXPECT_FALSE(language->activeSelf());
    EXPECT_NE(engine.activeScene().root()->find("Canvas/Intro"), nullptr);
}

TEST_F(Menu, AStoredEndlessRunShowsItsNextLevelInTheLanguage) {
    EndlessSaver::EndlessWorldData run;
    // The record holds 4 and the line shows the level to play next, 4 + 1 = 5.
    run.level = 4;
    SaveFile::write(EndlessSaver::kFileName, run);
    store({Language::Eng, 1, 1, 1});
    buildMenu();
    EXPECT_EQ(info->text(), "level 5");
    // Changing the language has to rewrite the level line at once, with the same number and the
    // other word.
    menu->SelectLanguage(0);
    EXPECT_EQ(info->text(), "RUS-WORD 5");
    // Clears the line together with the file, so the menu no longer offers a run that is gone.
    menu->DeleteEndless();
    EXPECT_EQ(info->text(), "");
    EXPECT_FALSE(SaveFile::exists(EndlessSaver::kFileName));
}

}  // namespace
