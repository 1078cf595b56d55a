// The upgrade windows bought with money: their content, their files by mode, the rows' prices
// and purchases, the shuttle's scaling and the windows' opening and closing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "../persistence/data_folder.h"
#include "../platform/engine_fixture.h"
#include "../platform/error_log.h"
#include "../support/service_double.h"
#include "combat/shuttle_ref.h"
#include "core/common_state.h"
#include "cruiser/build/build_menu.h"
#include "persistence/save_file.h"
#include "persistence/stored/grade_levels.h"
#include "platform/files.h"
#include "platform/ui/ui_builder.h"
#include "progression/panels/dangerous_controls.h"
#include "progression/panels/panel_content.h"
#include "progression/panels/panel_file.h"
#include "progression/panels/panel_text_keys.h"
#include "progression/panels/upgrade_big_ship.h"
#include "progression/panels/upgrade_rows.h"
#include "progression/panels/upgrade_shuttle.h"
#include "shuttle/my_ship.h"

namespace {

namespace fs = std::filesystem;

// --- content -------------------------------------------------------------------------------

constexpr const char* kSpeedValue =
    R"("value": {"type": "Linear", "baseValue": 5, "Multiplyer": 0.5})";

/// A whole panels file; `shuttleSpeed` and `cruiserAttack` replace one row's member each.
std::string panelsFile(const std::string& shuttleSpeed = kSpeedValue,
                       const std::string& cruiserAttack = R"("row": "Attack")") {
    // One growth formula for the prices and most values, 10 + 5 * level. It is never 0 or
    // negative, so a row that uses it cannot cause a fault by accident.
    const std::string f = R"({"type": "Linear", "baseValue": 10, "Multiplyer": 5})";
    std::string text = "{\n\"cruiser\": [\n";
    // Listed out of order: the rows are kept in their own order.
    text += R"({"row": "GunShootDistance", "price": )" + f + R"(, "value": )" + f + "},\n";
    text += "{" + cruiserAttack + R"(, "price": )" + f + R"(, "value": )" + f + "},\n";
    text += R"({"row": "Armor", "price": )" + f +
            R"(, "value": {"type": "Linear", "baseValue": 0, "Multiplyer": 2}},)" + "\n";
    text += R"({"row": "GunRotationSpeed", "price": )" + f + R"(, "value": )" + f + "}\n";
    text += "],\n\"shuttle\": [\n";
    // Speed and Armor are missing here because they are added below with values of their own.
    const char* rows[] = {"Attack", "Acceleration", "Handling", "Magnet", "Health"};
    for (const char* row : rows) {
        text += std::string(R"({"row": ")") + row + R"(", "price": )" + f + R"(, "value": )" + f +
                "},\n";
    }
    // The armor row scales nothing: 0 at level 0 is fine there.
    text += R"({"row": "Armor", "price": )" + f +
            R"(, "value": {"type": "Linear", "baseValue": 0}},)" + "\n";
    text += R"({"row": "Speed", "price": {"type": "Linear", "baseValue": 40}, )" + shuttleSpeed +
            "}\n]\n}\n";
    return text;
}

TEST(PanelContent, RowsComeInTheirOwnOrderWhateverTheFileOrder) {
    std::vector<std::string> errors;
    const panels::PanelsDef def = panels::parsePanels(panelsFile(), errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    // The rows are indexed by the enum and not by their place in the file. Armor gives 0 + 2 * 3 =
    // 6, which no other cruiser row would give at level 3.
    EXPECT_FLOAT_EQ(def.bigShip[static_cast<int>(BigShipGrades::Armor)].value.GetValue(3), 6);
    EXPECT_FLOAT_EQ(def.shuttle[static_cast<int>(ShuttleGrades::Speed)].price.GetValue(0), 40);
    // 5 + 0.5 * 2 = 6, from the default text of the Speed row.
    EXPECT_FLOAT_EQ(def.shuttle[static_cast<int>(ShuttleGrades::Speed)].value.GetValue(2), 6);
}

TEST(PanelContent, FaultsAreReportedWithTheirLine) {
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"a shuttle value of 0 at level 0",
         panelsFile(R"("value": {"type": "Convergent", "baseValue": 0})"),
         "grades/panels.json:15: shuttle row \"Speed\": \"value\" must not be 0 at level 0"},
        {"a price that turns negative",
         panelsFile(R"("value": {"type": "Linear", "baseValue": 5}, "price": {"type": "Linear", )"
                    R"("baseValue": 10, "Multiplyer": -1})"),
         "shuttle row \"Speed\": "},
        {"an unknown row", panelsFile(kSpeedValue, R"("row": "Shields")"),
         "grades/panels.json:4: cruiser: \"row\" must name one of Attack, Armor"},
        {"a row twice", panelsFile(kSpeedValue, R"("row": "Armor")"),
         "grades/panels.json:5: cruiser row \"Armor\": named twice (first on line 4)"},
        {"a missing window", R"({"cruiser": []})", "missing \"shuttle\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        panels::parsePanels(c.text, errors);
        ASSERT_FALSE(errors.empty()) << c.what;
        bool found = false;
        // Searches the whole list, because one bad row can cause more than one message: renaming
        // Attack, for instance, also leaves that row without an entry.
        for (const std::string& e : errors) found = found || e.find(c.expected) != e.npos;
        EXPECT_TRUE(found) << c.what << ": " << errors.front();
    }
}

TEST(PanelContent, TheGamesOwnPanelsAreSound) {
    std::vector<std::string> errors;
    // Reads the content folder of the source tree. The path is joined from two string literals at
    // compile time, so GC_SOURCE_DIR has to be a quoted macro.
    panels::loadPanels(GC_SOURCE_DIR "/content", errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// --- files ---------------------------------------------------------------------------------

class PanelFiles : public testing_support::DataFolderTest {
  protected:
    void TearDown() override {
        // The mode is static and selects the file names, so an endless mode left on would redirect
        // later tests.
        Common::endlessMode = false;
        DataFolderTest::TearDown();
    }
};

TEST_F(PanelFiles, EachModeKeepsItsOwnFilesAndTheGradeTreesFileIsLeftAlone) {
    GradeTree::GradesData tree;
    tree.GradeLevels[3] = 5;
    SaveFile::write("upgrades.save", tree);
    // Taken before the panels write anything and compared byte by byte at the end, since the grade
    // tree keeps its levels in the same folder.
    const auto treeBytes = SaveFile::readBytes("upgrades.save");
    struct Case {
        bool endless;
        const char* bigShip;
        const char* shuttle;
    };
    // Both modes run in the same folder, one after the other, with different levels, so the
    // records of one mode cannot pass for those of the other.
    for (const Case c : {Case{true, "bigShipUpgrades.save", "shuttleUpgrades.save"},
                         Case{false, "campaignbBigShipUpgrades.save", "campaignGrades.save"}}) {
        Common::endlessMode = c.endless;
        BigShipUpgrades cruiser;
        cruiser.grades[2] = c.endless ? 3 : 4;
        ShuttleUpgrades shuttle;
        shuttle.grades[6] = c.endless ? 1 : 2;
        // An empty name lets the function choose the file from Common::endlessMode and from the
        // type of the record.
        ASSERT_TRUE(panels::SaveUpgrades(cruiser, ""));
        ASSERT_TRUE(panels::SaveUpgrades(shuttle, ""));
        EXPECT_TRUE(fs::exists(folder_ / c.bigShip)) << c.bigShip;
        EXPECT_TRUE(fs::exists(folder_ / c.shuttle)) << c.shuttle;
        EXPECT_EQ(panels::LoadBigShipUpgrades(""), cruiser);
        EXPECT_EQ(panels::LoadShuttleUpgrades(""), shuttle);
    }
    EXPECT_EQ(SaveFile::readBytes("upgrades.save"), treeBytes);
}

TEST_F(PanelFiles, UnreadableFilesGiveLevelsZeroAndDamagedOnesAreKeptAside) {
    platform::testing::ErrorLog log;
    // A missing file is the normal first start. It is neither logged nor set aside, which the
    // counts of 2 at the end confirm.
    EXPECT_EQ(panels::LoadShuttleUpgrades(""), ShuttleUpgrades{}) << "missing";
    // The grade tree's record under the shuttle's name is a file of another kind.
    SaveFile::write("campaignGrades.save", GradeTree::GradesData{});
    // A readable file of the wrong kind is treated like a damaged one: zero levels, and the file
    // is renamed.
    EXPECT_EQ(panels::LoadShuttleUpgrades(""), ShuttleUpgrades{});
    std::ofstream(folder_ / "campaignbBigShipUpgrades.save", std::ios::binary) << "not a save";
    EXPECT_EQ(panels::LoadBigShipUpgrades(""), BigShipUpgrades{});
    int aside = 0;
    for (const auto& e : fs::directory_iterator(folder_)) {
        // The comparison adds 1 for a match and 0 otherwise.
        aside += e.path().filename().string().find(".damaged-") != std::string::npos;
    }
    EXPECT_EQ(aside, 2);
    EXPECT_EQ(log.errors.size(), 2u);
}

TEST_F(PanelFiles, AShortRecordIsPaddedAndNegativeLevelsReadAsZero) {
    ShuttleUpgrades shortOne;
    // Two of the seven levels, one of them negative. Loading raises the -4 to 0 and fills the five
    // missing entries with 0.
    shortOne.grades = {2, -4};
    SaveFile::write("campaignGrades.save", shortOne);
    EXPECT_EQ(panels::LoadShuttleUpgrades("").grades,
              (std::vector<std::int32_t>{2, 0, 0, 0, 0, 0, 0}));
}

// --- rows ----------------------------------------------------------------------------------

TEST(PanelPrices, PricesAreTruncatedTowardsZeroAndHeldInRange) {
    struct Case {
        float base;
        std::int32_t price;
    };
    // -0.5 becomes 0, where rounding down would give -1. 1e20 does not fit into 32 bits and is
    // held at the largest value, since converting it directly is undefined in C++.
    for (const Case c : {Case{149.9f, 149}, Case{-0.5f, 0}, Case{100, 100},
                         Case{1e20f, std::numeric_limits<std::int32_t>::max()}}) {
        EXPECT_EQ(panels::PriceAt({.baseValue = c.base, .Multiplyer = 0}, 0), c.price) << c.base;
    }
}

class PanelRows : public platform::testing::EngineTest {
  protected:
    // Builds two rows shaped as ShowRows expects them: a button with child labels called "Price"
    // and "Value". The names are how the labels are found, so they have to match.
    void SetUp() override {
        scene([this](platform::Scene& s) {
            platform::Node* canvas = platform::ui::createCanvas(s)->node();
            for (const char* name : {"Attack", "Armor"}) {
                platform::Node* row =
                    platform::ui::createButton(canvas, name, "", {0, 0}, {100, 40})->node();
                platform::ui::createLabel(row, "Price", "", {0, 0}, {50, 20});
                platform::ui::createLabel(row, "Value", "", {0, 0}, {50, 20});
                rows.emplace_back(row);
            }
        });
        // One frame, so that the new behaviours have started before a test shows or reads the
        // rows.
        frames(1);
    }
    // The money is static and would carry over into the next test.
    void TearDown() override { Common::SetMoney(0); }

    std::string textOf(std::size_t row, const char* child) const {
        return rows[row]->find(child)->getBehaviour<platform::TextLabel>()->text();
    }
    // Reads the button's own state, which is what stops the player from clicking a row that costs
    // too much.
    bool buyable(std::size_t row) const {
        return rows[row]->getBehaviour<platform::Button>()->interactable();
    }

    std::vector<platform::Ref<platform::Node>> rows;
    // Row 0 costs 100 at any level. Row 1 starts at 149.9, which shows and charges as 149, and
    // grows by 10 per level.
    std::vector<GradeFunction> prices{{.baseValue = 100, .Multiplyer = 0},
                                      {.baseValue = 149.9f, .Multiplyer = 10}};
};

TEST_F(PanelRows, ARowIsBuyableExactlyWhileTheMoneyReachesItsPrice) {
    const std::vector<std::int32_t> levels{2, 0};
    // Exactly the price of row 0: equal money is enough. Row 1 needs 149 and stays off.
    panels::ShowRows(rows, prices, levels, 100);
    EXPECT_TRUE(buyable(0));
    EXPECT_FALSE(buyable(1));
    EXPECT_EQ(textOf(0, "Price"), "100");
    EXPECT_EQ(textOf(1, "Price"), "149");
    EXPECT_EQ(textOf(0, "Value"), texts::Text(panels::text::kLevel) + "2");
    // One less than the price, and the row has to be switched off again, so ShowRows sets the
    // state both ways.
    panels::ShowRows(rows, prices, levels, 99);
    EXPECT_FALSE(buyable(0));
}

TEST_F(PanelRows, BuyingChargesTheTruncatedPriceAndRaisesTheLevel) {
    Common::SetMoney(500);
    std::vector<std::int32_t> levels{0, 0};
    // The levels go in by pointer because a purchase raises one of them in place.
    ASSERT_TRUE(panels::BuyRow(&levels, 1, prices));
    // Charges 149, the number the row shows, and not 149.9 or a rounded 150.
    EXPECT_EQ(Common::Money(), 500 - 149);
    EXPECT_EQ(levels, (std::vector<std::int32_t>{0, 1}));

    // Created after the good purchase, so the log counts the refused calls alone.
    platform::testing::ErrorLog log;
    // One index past the end and one below zero. Together with the null list below, each refusal
    // logs one error and changes neither money nor levels.
    for (int index : {2, -1}) EXPECT_FALSE(panels::BuyRow(&levels, index, prices)) << index;
    EXPECT_FALSE(panels::BuyRow(nullptr, 0, prices));
    EXPECT_EQ(log.errors.size(), 3u);
    EXPECT_EQ(Common::Money(), 500 - 149);
    EXPECT_EQ(levels, (std::vector<std::int32_t>{0, 1}));
}

// --- the shuttle's scaling -----------------------------------------------------------------

class ShuttleScaling : public ::testing::Test {
  protected:
    void SetUp() override {
        // The ship's values differ from those of startShip, 6 against 5 and 120 against 100. So
        // the tests can tell a ratio applied to the ship from a value copied into it.
        ship.def.maxSpeed = 6;
        ship.def.acceleration = 10;
        ship.MaxHealth = 120;
        ship._curHealth = 120;
        // The panel finds the ship through Common, so the reference has to be set before
        // ApplyGrades and cleared before the fixture's ship goes away.
        Common::myShip = &ship;
        // The start shuttle flies at 5 with 100 health; Speed and Health rise by a fifth of
        // that per level.
        panel.startShip = {.acceleration = 8,
                           .maxSpeed = 5,
                           .AngularSpeed = 240,
                           .MaxCogMagnetDist = 4,
                           .attackBoost = 1,
                           .MaxHealth = 100};
        // One function per shuttle row, seven in all. The rows that the tests check are then
        // replaced by their enum index.
        panel.gradeFunctions.assign(7, GradeFunction{});
        panel.gradeFunctions[static_cast<int>(ShuttleGrades::Speed)] = {.baseValue = 5,
                                                                        .Multiplyer = 1};
        panel.gradeFunctions[static_cast<int>(ShuttleGrades::Health)] = {.baseValue = 100,
                                                                         .Multiplyer = 20};
        // The value is 8 at any level, equal to the start ship's acceleration, so the ratio is 1.
        panel.gradeFunctions[static_cast<int>(ShuttleGrades::Acceleration)] = {.baseValue = 8,
                                                                               .Multiplyer = 0};
    }
    void TearDown() override { Common::myShip.reset(); }

    static ShuttleUpgrades levels(int speed, int health) {
        ShuttleUpgrades u;
        u.grades[static_cast<int>(ShuttleGrades::Speed)] = speed;
        u.grades[static_cast<int>(ShuttleGrades::Health)] = health;
        return u;
    }

    MyShip ship;
    UpgradeShuttle panel;
};

TEST_F(ShuttleScaling, RepeatedClosingsApplyTheRatiosOnceAgainstTheStartValues) {
    // Closing the window applies the grades each time. If the ratio were taken from the current
    // speed, three closings would give 6 * 1.4^3, about 16.5.
    for (int closing = 0; closing < 3; ++closing) panel.ApplyGrades(levels(2, 1));
    // Level 2 gives 5 + 2 = 7 against a start value of 5, so the ship's own 6 becomes 8.4.
    EXPECT_FLOAT_EQ(ship.def.maxSpeed, 6 * 7.0f / 5);
    // Level 1 gives 120 against the start ship's 100, a ratio of 1.2, so 120 becomes 144.
    EXPECT_FLOAT_EQ(ship.MaxHealth, 120 * 1.2f);
    EXPECT_FLOAT_EQ(ship.def.acceleration, 10) << "a row at its start value changes nothing";
    // Not started yet: the health it will start with grew by what the maximum grew.
    EXPECT_FLOAT_EQ(ship._curHealth, 120 + 24);
    panel.ApplyGrades(levels(1, 1));
    // 6 * 6 / 5 = 7.2, counted from the first speed of 6 and not from the 8.4 reached before.
    EXPECT_FLOAT_EQ(ship.def.maxSpeed, 6 * 6.0f / 5) << "a lower level scales from the start too";
}

TEST_F(ShuttleScaling, AStartValueOfZeroLeavesItsValueAndSaysSo) {
    // The start value is the divisor of the ratio, so the row is skipped and its speed stays at 6.
    panel.startShip.maxSpeed = 0;
    platform::testing::ErrorLog log;
    panel.ApplyGrades(levels(3, 0));
    EXPECT_FLOAT_EQ(ship.def.maxSpeed, 6);
    ASSERT_EQ(log.errors.size(), 1u);
    // The message has to name the row, so that the faulty start value can be found.
    EXPECT_NE(log.errors[0].find("Speed"), std::string::npos);
}

// --- the windows ---------------------------------------------------------------------------

struct CountedControls : DangerousControls {
    int toggles = 0;
    // Counts the calls and does nothing else. The interface only toggles, so opening and closing
    // have to call it in pairs.
    void ToggleDangerousControls() override { ++toggles; }
};

// Puts both upgrade windows into a scene with the nodes they hide and show. The windows reach the
// pause button, the mode button and the build menu through Common, and the dangerous controls
// through an installed service.
class PanelWindows : public platform::testing::EngineTest {
  protected:
    void SetUp() override {
        // Set before the scene exists, so that the windows read and write their levels in the
        // test's own folder.
        platform::files::setDataDirectory(folder_);
        scene([this](platform::Scene& s) {
            platform::Node* canvas = platform::ui::createCanvas(s)->node();
            // The windows only switch these nodes on and off here, so a plain button serves for
            // each of them.
            auto control = [&](const char* name) {
                return platform::ui::createButton(canvas, name, "", {0, 0}, {10, 10})->node();
            };
            Common::PauseButton = control("Pause");
            Common::ChangeModeButton = control("Mode");
            buildMenu = s.createNode("BuildMenu")->addBehaviour<BuildMenu>();
            buildMenu->openBuildMenuButton = control("OpenBuildMenu");
            Common::buildMenu = buildMenu;
            bigShip = s.createNode("BigShip")->addBehaviour<UpgradeBigShip>();
            bigShip->window = control("BigShipWindow");
            shuttle = s.createNode("Shuttle")->addBehaviour<UpgradeShuttle>();
            shuttle->window = control("ShuttleWindow");
        });
        frames(1);
    }
    // The references in Common point into this test's scene and are cleared with it. The mode goes
    // back to false, because it decides the time scale and the build button.
    void TearDown() override {
        Common::IsLittleMode = false;
        Common::PauseButton.reset();
        Common::ChangeModeButton.reset();
        Common::buildMenu.reset();
        fs::remove_all(folder_);
    }

    float timeScale() { return engine.time().timeScale(); }
    static bool shown(const platform::Ref<platform::Node>& n) { return n->activeSelf(); }

    // The process id keeps test processes that run side by side out of each other's folder.
    const fs::path folder_ =
        fs::path(::testing::TempDir()) / ("gc-panel-windows-" + std::to_string(::getpid()));
    BuildMenu* buildMenu = nullptr;
    UpgradeBigShip* bigShip = nullptr;
    UpgradeShuttle* shuttle = nullptr;
    CountedControls controls;
    // Declared after `controls` because it is built from it. Members are destroyed in reverse
    // order, so the service is removed while the object still exists.
    InstalledService<DangerousControls> installed{controls};
};

TEST_F(PanelWindows, WhileAWindowIsOpenTheGameRunsAtOnePercentThenAtTheModesSpeed) {
    struct Case {
        bool shuttleMode;
        float after;
    };
    // In shuttle mode closing returns the game to full speed. Outside it the game already runs at
    // 0.01, so closing must leave that value and not set 1.
    for (const Case c : {Case{true, 1.0f}, Case{false, 0.01f}}) {
        Common::IsLittleMode = c.shuttleMode;
        // Both windows run in turn in the same mode, so the second also shows that the first left
        // the time scale in order.
        bigShip->ShowWindow();
        EXPECT_FLOAT_EQ(timeScale(), 0.01f);
        bigShip->CloseWindow();
        EXPECT_FLOAT_EQ(timeScale(), c.after) << "cruiser window, shuttle mode " << c.shuttleMode;
        shuttle->ShowWindow();
        EXPECT_FLOAT_EQ(timeScale(), 0.01f);
        shuttle->CloseWindow();
        EXPECT_FLOAT_EQ(timeScale(), c.after) << "shuttle window, shuttle mode " << c.shuttleMode;
    }
}

TEST_F(PanelWindows, TheCruiserWindowHidesTheDangerousControlsAndBringsThemBack) {
    bigShip->ShowWindow();
    // One toggle for opening and a second for closing. An odd count after closing would leave the
    // controls hidden.
    EXPECT_EQ(controls.toggles, 1);
    EXPECT_TRUE(shown(bigShip->window));
    bigShip->CloseWindow();
    EXPECT_EQ(controls.toggles, 2);
    EXPECT_FALSE(shown(bigShip->window));
}

TEST_F(PanelWindows, TheShuttleWindowShowsTheBuildButtonAgainOnlyOutsideShuttleMode) {
    for (bool shuttleMode : {true, false}) {
        Common::IsLittleMode = shuttleMode;
        // Puts the button in the state it has in that mode. In shuttle mode it is already hidden,
        // and closing the window must not bring it up.
        buildMenu->openBuildMenuButton->setActive(!shuttleMode);
        shuttle->ShowWindow();
        // The three are joined with "or", so a single one still visible fails the check.
        EXPECT_FALSE(shown(Common::PauseButton) || shown(Common::ChangeModeButton) ||
                     shown(buildMenu->openBuildMenuButton));
        shuttle->CloseWindow();
        EXPECT_TRUE(shown(Common::PauseButton) && shown(Common::ChangeModeButton));
        // The pause and mode buttons return in both modes, while the build button follows the
        // mode.
        EXPECT_EQ(shown(buildMenu->openBuildMenuButton), !shuttleMode);
    }
}

}  // namespace
