// The battle scene as a player finds it: the cruiser's core in the middle of the grid, one
// build item per authored kind, the starting money, shuttle mode a few frames in, and a
// level that keeps running when a scene it asks for is not there.

#include "scenes/main/main_scene.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../../platform/engine_fixture.h"
#include "../../support/dialogues_watched.h"
#include "combat/entity.h"
#include "combat/shuttle_ref.h"
#include "combat/turrets/gun.h"
#include "core/common_grid.h"
#include "core/common_state.h"
#include "core/services/service.h"
#include "core/services/shuttle_state.h"
#include "cruiser/block_registry.h"
#include "cruiser/build/build_item.h"
#include "cruiser/build/build_menu.h"
#include "cruiser/catalog/block_catalog.h"
#include "cruiser/cell_map.h"
#include "cruiser/mother_block.h"
#include "cruiser/sell/unistall_block.h"
#include "energy/energy_manager.h"
#include "energy/power_node.h"
#include "help/multi_lang.h"
#include "help/simple_help_box.h"
#include "level/common_modes.h"
#include "level/common_stuff.h"
#include "level/level_services.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text_label.h"
#include "shuttle/my_ship.h"
#include "telemetry/bug_logger.h"

namespace {

using namespace platform;

// Each test begins with the battle scene loaded and one frame of zero length run. From then on
// `errors` gathers every message logged at error level, which the tests search for what should or
// should not have been reported.
class MainScene : public platform::testing::EngineTest {
  protected:
    std::vector<std::string> errors;
    int subscription = 0;

    // CTest runs tests in parallel processes: each needs a folder of its own.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gc-main-" + std::to_string(getpid()));

    void SetUp() override {
        // The folder is set before the scene loads, so that whatever the scene reads or writes,
        // its log included, lands in this test's own folder.
        platform::files::setDataDirectory(dir);
        test_support::markDialoguesWatched();
        Screen::width = 1280;
        Screen::height = 720;
        Log::setStderrEnabled(false);
        // Subscribing before the scene is registered and loaded catches the errors of the loading
        // itself. Messages still arrive here with the output to stderr turned off.
        subscription = Log::subscribe([this](const LogEntry& e) {
            if (e.level == LogLevel::Error) errors.push_back(e.message);
        });
        scenes::registerMainScene(engine);
        engine.loadScene("Main");
        engine.frame(0);
    }
    void TearDown() override {
        // The subscribed function holds a pointer to this fixture, so it must be gone before the
        // fixture is destroyed, or a later error would write into a dead vector.
        Log::unsubscribe(subscription);
        Log::setStderrEnabled(true);
        std::filesystem::remove_all(dir);
    }
};

TEST_F(MainScene, EveryServiceTheLevelNeedsIsInstalledFromTheScene) {
    frames(5);
    for (const services::Requirement& needed : level::requiredServices()) {
        EXPECT_TRUE(needed.installed()) << "no " << needed.name << " service in the main scene";
    }
    // The calls a player's first minutes make: help, the build menu, a block's death.
    CommonStuff* stuff = Common::commonStuff.get();
    ASSERT_NE(stuff, nullptr);
    // False leaves the shuttle for the cruiser, where the build menu is used. The frames after it
    // give the switch time to finish.
    stuff->ChangeMode(false);
    frames(70);
    BuildMenu* menu = Common::buildMenu.get();
    ASSERT_NE(menu, nullptr);
    menu->ToggleBuild();
    menu->ShowCurrentHelp();
    menu->ToggleBuild();
    Common::motherBlock->Kill(true);
    frames(5);
    // Parts still to come (the statistics that count the lost run) may be missing; what the
    // scene provides may not.
    for (const std::string& e : errors) {
        // An error counts against the scene when it contains "no <name> service" for a required
        // service; other errors pass here.
        for (const services::Requirement& needed : level::requiredServices()) {
            EXPECT_EQ(e.find("no " + std::string(needed.name) + " service"), std::string::npos);
        }
    }
}

TEST_F(MainScene, OpensWithTheCoreInTheMiddleAndAnItemForEveryKind) {
    frames(5);
    // Parts still to come (grades, statistics, saves) say once that they are missing.
    std::vector<std::string> unexpected;
    std::copy_if(errors.begin(), errors.end(), std::back_inserter(unexpected),
                 [](const std::string& e) { return !level::ReportsPendingService(e); });
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(unexpected.empty()) << unexpected.front();
    ASSERT_NE(engine.activeScene().find("BigShip"), nullptr);

    const MotherBlock* core = Common::motherBlock.get();
    ASSERT_NE(core, nullptr);
    const Vector2Int middle = core::gridGeometry().half();
    EXPECT_EQ(core->state->coordinate.x, middle.x);
    EXPECT_EQ(core->state->coordinate.y, middle.y);
    EXPECT_EQ(cruiser::occupancyMap().Get(middle), CellMap::MotherBlockID);
    ASSERT_EQ(Common::AllBlocks.size(), 1u);

    std::vector<std::string> loadErrors;
    const catalog::BlockCatalog kinds =
        catalog::loadBlockCatalog(platform::contentDirectory(), loadErrors);
    std::vector<BuildItem*> items;
    engine.activeScene().root()->getBehavioursInChildren<BuildItem>(items, true);
    std::set<int> ids;
    // The set drops repeated IDs, so comparing sets cannot notice a kind offered twice. The
    // comparison of sizes further down does: two items with one ID leave the set equal but make
    // the list one longer.
    for (const BuildItem* item : items) ids.insert(item->ID);
    std::set<int> expected;
    for (const auto& e : kinds.blocks) {
        // The core is already standing when the level opens and has no build item, so it is left
        // out of the expected IDs.
        if (e.id != catalog::kCoreId) expected.insert(e.id);
    }
    for (const auto& e : kinds.wires) expected.insert(e.id);
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(items.size(), expected.size());

    EXPECT_EQ(Common::Money(), 400);
    EXPECT_TRUE(Common::IsLittleMode);  // shuttle mode three frames in
}

TEST_F(MainScene, TheMenuBuildsEveryAuthoredBlockAndLaysEveryWireKind) {
    frames(5);
    BuildMenu* menu = Common::buildMenu.get();
    ASSERT_NE(menu, nullptr);
    menu->ToggleBuildMode(true);
    std::vector<BuildItem*> items;
    engine.activeScene().root()->getBehavioursInChildren<BuildItem>(items, true);

    // A row to the right of the core, each block touching the one before.
    const Vector2Int core = core::gridGeometry().half();
    // The next free column. It moves on by the width of each block built: after one two cells wide
    // at core.x + 1, the next goes to core.x + 3, touching it without overlapping.
    int x = core.x + 1;
    // The expected balance is carried along and checked after each purchase, so a wrong charge
    // shows at the item that caused it and not just in the final sum.
    std::int64_t money = Common::Money();
    std::vector<Vector2Int> energyCells;
    for (BuildItem* item : items) {
        // Wires wait for the second loop, because they need energy blocks to join and this loop is
        // what builds them.
        if (item->isWire) continue;
        SCOPED_TRACE(item->ID);
        const Vector2Int cell{x, core.y};
        const glm::vec3 at = Common::CellToWorld(cell);
        // Both the cell and the item must be chosen before the menu can say whether the block fits
        // there. The cell is chosen as a player would, by a point in the world.
        menu->SelectCellAt({at.x, at.y});
        item->SelectThis();
        ASSERT_TRUE(menu->CanBuildHere());
        const std::size_t before = Common::AllBlocks.size();
        menu->BuildSelected();
        frames(1);
        EXPECT_EQ(Common::AllBlocks.size(), before + 1);
        EXPECT_EQ(cruiser::occupancyMap().Get(cell), item->ID);
        money -= item->price;
        EXPECT_EQ(Common::Money(), money);
        // The prefab tells whether the block takes part in the energy network. Such blocks are
        // remembered by cell, as possible ends for the wires.
        if (item->prefab->prototype().getBehaviourInChildren<PowerNode>(true)) {
            energyCells.push_back(cell);
        }
        x += item->size.x;
    }
    // A wire needs two different ends. With a single energy cell, front() and back() below would
    // be the same one.
    ASSERT_GE(energyCells.size(), 2u);

    for (BuildItem* item : items) {
        if (!item->isWire) continue;
        SCOPED_TRACE(item->ID);
        const std::size_t before = EnergyManager::wireConnections.size();
        item->SelectThis();
        // A wire takes two builds, one at each end. The connection and its single price are
        // therefore checked after the inner loop, not after each click.
        for (const Vector2Int end : {energyCells.front(), energyCells.back()}) {
            const glm::vec3 at = Common::CellToWorld(end);
            menu->SelectCellAt({at.x, at.y});
            menu->BuildSelected();
            frames(1);
        }
        EXPECT_EQ(EnergyManager::wireConnections.size(), before + 1);
        money -= item->price;
        EXPECT_EQ(Common::Money(), money);
        // Turning the list gives the next kind another pair of ends. With cells A, B, C, D the
        // first wire joins A and D, the second B and A, the third C and B. With just two cells it
        // would be the same pair again, reversed.
        std::rotate(energyCells.begin(), energyCells.begin() + 1, energyCells.end());
    }
}

TEST_F(MainScene, AShuttleStrayingFarFromTheCoreSeesRedIsLostAfterFiveSecondsAndRespawnsThere) {
    frames(90);  // shuttle mode at full speed
    ASSERT_TRUE(Common::IsLittleMode);
    Entity* shuttle = Common::myShip.get();
    ASSERT_NE(shuttle, nullptr);
    Node* overlay = engine.activeScene().find("Canvas/RedZone");
    ASSERT_NE(overlay, nullptr);
    // Near the core the overlay must stay off, which gives the check after the move something to
    // differ from.
    frames(10);
    EXPECT_FALSE(overlay->activeSelf());

    const glm::vec3 core = Common::motherBlock->node()->position();
    // Thirty units to the side is well inside the red zone. One second later the overlay is on but
    // the shuttle is still alive, so the loss comes from the time spent there and not from
    // crossing the border.
    shuttle->node()->setPosition(core + glm::vec3{30, 0, -1});
    frames(60);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_GT(shuttle->Health(), 0);
    // Lost after five seconds out there, it is back at the core a second later, whole and
    // a ghost.
    frames(4 * 60 + 150);
    // The pointer was taken before the loss, so the respawn has to bring back the same entity and
    // not create another.
    EXPECT_FALSE(shuttle->killed);
    // Depth is left out of the distance, because the shuttle does not fly at the core's depth.
    EXPECT_LT(glm::distance(glm::vec2(shuttle->node()->position()), glm::vec2(core)), 0.5f);
    EXPECT_EQ(shuttle->Health(), shuttle->MaxHealth);
    EXPECT_TRUE(services::service<ShuttleState>().IsGhost());
}

TEST_F(MainScene, ABuiltCannonTurnsFiresPaysFromItsStoreAndKillsAnEnemy) {
    frames(5);
    Common::commonStuff->ChangeMode(false);
    frames(70);
    BuildMenu* menu = Common::buildMenu.get();
    ASSERT_NE(menu, nullptr);
    menu->ToggleBuildMode(true);
    std::vector<BuildItem*> items;
    engine.activeScene().root()->getBehavioursInChildren<BuildItem>(items, true);
    // Finds an item by its node's name and gives null when there is none. The cast is needed
    // because both returns of a lambda must have the same type, and a bare nullptr has its own.
    auto item = [&](const char* name) {
        for (BuildItem* i : items) {
            if (i->node()->name() == name) return i;
        }
        return static_cast<BuildItem*>(nullptr);
    };
    // Goes through the menu's own steps: choose a cell, choose an item, build, and let one frame
    // pass. For a wire it is called twice, once for each end.
    auto buildAt = [&](BuildItem* what, Vector2Int cell) {
        const glm::vec3 at = Common::CellToWorld(cell);
        menu->SelectCellAt({at.x, at.y});
        what->SelectThis();
        menu->BuildSelected();
        frames(1);
    };
    const Vector2Int core = core::gridGeometry().half();
    // Station and cannon each touch the core, one to its right and one above it, and the wire then
    // joins the two.
    const Vector2Int station{core.x + 1, core.y};
    const Vector2Int cannonCell{core.x, core.y + 1};
    ASSERT_NE(item("Item_cannon"), nullptr);
    buildAt(item("Item_power_station"), station);
    buildAt(item("Item_cannon"), cannonCell);
    buildAt(item("Item_wire_copper"), station);
    buildAt(item("Item_wire_copper"), cannonCell);
    ASSERT_EQ(EnergyManager::wireConnections.size(), 1u);
    menu->ToggleBuild();
    Common::commonStuff->ChangeMode(true);
    // The store must be full before the enemy appears, as the drop measured later is counted from
    // its maximum.
    frames(4 * 60);  // the cannon's store fills through the wire

    Block* cannon = nullptr;
    for (Block* b : Common::AllBlocks) {
        if (b->def.ID == 100) cannon = b;
    }
    ASSERT_NE(cannon, nullptr);
    PowerNode* store = cannon->powerNode.get();
    ASSERT_NE(store, nullptr);
    EXPECT_FLOAT_EQ(store->Energy(), store->maxEnergy);

    // A plain enemy up and to the left, within the cannon's range.
    Node* foeNode = engine.activeScene().createNode("Enemy");
    foeNode->setPosition(cannon->node()->position() + glm::vec3{-3, 1.5f, 0});
    foeNode->addBehaviour<SpriteRenderer>()->sprite = SpriteLibrary::instance().get("enemy_ship");
    auto* foe = foeNode->addBehaviour<Entity>();
    foe->Player = false;
    foe->MaxHealth = foe->_curHealth = 40;
    foeNode->addBehaviour<BoxCollider2D>(glm::vec2{0.6f, 0.6f});
    // The raw pointer would dangle once the dead enemy is destroyed. This reference turns false
    // instead, and the loop and the check after it treat that as a kill.
    const Ref<Entity> held = foe;
    // The store refills through the wire between shots, so its level at the end may hide that
    // anything was paid. The lowest level seen over all frames keeps the trace.
    float lowest = store->Energy();
    // The cannon has six seconds at most, and the loop stops early at the kill.
    for (int f = 0; f < 6 * 60 && held && !held->killed; ++f) {
        frames(1);
        lowest = std::min(lowest, store->Energy());
        // A picture is taken only when the environment names a folder for it, and only if the
        // enemy lasts until frame 40. The checks do not depend on it.
        if (f == 40 && std::getenv("GC_SCREENSHOT_DIR")) {
            SoftwareTarget target(Screen::width, Screen::height);
            target.render(engine);
            target.savePng(std::string(std::getenv("GC_SCREENSHOT_DIR")) + "/turret_firing.png");
        }
    }
    EXPECT_TRUE(!held || held->killed) << "the enemy is shot down";
    EXPECT_LE(lowest, store->maxEnergy - 1) << "every shot is paid from the cannon's store";
    const Gun* gun = cannon->node()->getBehaviourInChildren<Gun>(true);
    ASSERT_NE(gun, nullptr);
    // The enemy is 3 to the left and 1.5 up, about 63 degrees left of straight up. The bound of 10
    // is loose on purpose of direction: it asks for a clear turn to the left, not an exact aim.
    EXPECT_GT(gun->node()->rotation(), 10) << "turned left, towards the enemy";
    // The level's grade applier answers the turret (no grades bought here).
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& e) {
                                return e.find("no TurretGrades service") != std::string::npos;
                            }),
              0);
}

TEST_F(MainScene, TheRotationArrowsComeAndGoWithThePlacementGrid) {
    frames(5);
    BuildMenu* menu = Common::buildMenu.get();
    ASSERT_NE(menu, nullptr);
    Common::ChangeMode(false, false);
    menu->ToggleBuildMode(true);
    frames(1);
    Node* arrows = engine.activeScene().find("Canvas/BuildPanel/RotateArrows");
    ASSERT_NE(arrows, nullptr);
    // Without this, a panel with no arrows at all would pass as shown, since arrowsShown() starts
    // from true and finds nothing to change it.
    ASSERT_GT(arrows->childCount(), 0u);
    auto arrowsShown = [&] {
        bool all = true;
        // An arrow counts as shown when it and all its parents are active, so hiding a parent node
        // is enough to hide it.
        for (const auto& arrow : arrows->children()) all = all && arrow->activeInHierarchy();
        return all;
    };
    EXPECT_FALSE(arrowsShown()) << "no cell and no item yet";

    const Vector2Int core = core::gridGeometry().half();
    const glm::vec3 at = Common::CellToWorld(Vector2Int{core.x + 1, core.y});
    menu->SelectCellAt({at.x, at.y});
    Node* item = engine.activeScene().find("Canvas/BuildPanel/Page0/Item_light_armour");
    ASSERT_NE(item, nullptr);
    item->getBehaviour<BuildItem>()->SelectThis();
    frames(1);
    EXPECT_TRUE(arrowsShown());
    // They stand outside the grid, so a tap on any of its cells reaches the cell.
    const Camera& camera = *Common::mainCamera;
    const glm::vec3 lo = camera.WorldToScreenPoint(menu->checkCell(0, 0)->node()->position());
    const int n = menu->checkCellsNum;
    const glm::vec3 hi =
        camera.WorldToScreenPoint(menu->checkCell(n - 1, n - 1)->node()->position());
    // From the first cell's centre to the last one's is n - 1 cell widths, so dividing by twice
    // that gives half a cell. For 5 cells with centres from 100 to 500 it is 400 / 8 = 50, and the
    // grid reaches from 50 to 550. It needs at least two cells in a row.
    const float half = (hi.x - lo.x) / static_cast<float>(2 * (n - 1));
    for (const auto& arrow : arrows->children()) {
        const auto c = arrow->getBehaviour<RectTransform>()->worldCorners();
        // Corner 0 is the lower left and corner 2 the upper right. An arrow is apart if it lies
        // wholly to the left, right, below or above; touching the edge still counts as apart. The
        // half cell from the width serves for the height too, as the cells are square.
        const bool apart = c[2].x <= lo.x - half || c[0].x >= hi.x + half ||
                           c[2].y <= lo.y - half || c[0].y >= hi.y + half;
        EXPECT_TRUE(apart) << arrow->name() << " covers the grid";
    }

    // The cutters take the grid away, and the arrows with it; putting them down brings both.
    Node* cutters = engine.activeScene().find("Canvas/BuildTools/WireTools/Tool_Cutters");
    ASSERT_NE(cutters, nullptr);
    // Runs the button's handlers directly, without a pointer event. The same button picks the
    // cutters up and puts them down, so the second call undoes the first.
    cutters->getBehaviour<Button>()->onClick.Invoke();
    frames(1);
    EXPECT_FALSE(menu->CellSelection->activeInHierarchy());
    EXPECT_FALSE(arrowsShown());
    cutters->getBehaviour<Button>()->onClick.Invoke();
    frames(1);
    EXPECT_TRUE(menu->CellSelection->activeInHierarchy());
    EXPECT_TRUE(arrowsShown());
}

TEST_F(MainScene, TheHelpButtonShowsTheSelectedItemsHelpText) {
    frames(5);
    SimpleHelp::SimpleHelpBox* help = Common::helpBox.get();
    ASSERT_NE(help, nullptr);
    EXPECT_NE(Common::blockUninstaller.get(), nullptr);
    EXPECT_FALSE(help->node()->activeSelf());

    BuildMenu* menu = Common::buildMenu.get();
    ASSERT_NE(menu, nullptr);
    // The "?" lives in the build menu, in cruiser mode.
    Common::ChangeMode(false, false);
    menu->ToggleBuildMode(true);
    frames(1);
    menu->ShowCurrentHelp();  // nothing selected: how building works
    EXPECT_TRUE(help->node()->activeSelf());
    const std::string general = help->textPrefab->text();
    EXPECT_EQ(general.find("Sorry"), std::string::npos) << general;
    // The box must carry the name that belongs to the menu's general help, looked up through the
    // box itself so that the test does not depend on the language.
    EXPECT_NE(general.find(help->GetNameByDescription(menu->generalBuildHelp)), std::string::npos)
        << general;
    // The box has to be closed here, because ShowCurrentHelp() on an open box would close it
    // instead of showing the item's page.
    help->HideBox();

    std::vector<BuildItem*> items;
    engine.activeScene().root()->getBehavioursInChildren<BuildItem>(items, true);
    ASSERT_FALSE(items.empty());
    items.front()->SelectThis();
    menu->ShowCurrentHelp();
    frames(1);
    EXPECT_TRUE(help->node()->activeSelf());
    std::vector<TextLabel*> texts;
    help->node()->getBehavioursInChildren<TextLabel>(texts, false);
    bool named = false;
    // The name is looked for in the current language, whose number is the index into the item's
    // texts. Any label in the box may hold it.
    for (const TextLabel* t : texts)
        named = named || t->text().find(
                             items.front()->multiLangName->textInLanguages[static_cast<std::size_t>(
                                 Common::GetLanguage())]) != std::string::npos;
    EXPECT_TRUE(named) << "the help page names the item";

    // A second "?" closes the box; it closes too with the menu, and on the switch to the shuttle.
    menu->ShowCurrentHelp();
    EXPECT_FALSE(help->node()->activeSelf());
    // The box is opened again before each way of closing it, so that each check sees its own cause
    // at work.
    menu->ShowCurrentHelp();
    menu->ToggleBuildMode(false);
    frames(1);
    EXPECT_FALSE(help->node()->activeSelf()) << "the build menu closed";
    menu->ToggleBuildMode(true);
    menu->ShowCurrentHelp();
    frames(1);
    // This makes sure the box is open before the switch; otherwise the last check could pass
    // without the switch doing anything.
    ASSERT_TRUE(help->node()->activeSelf());
    Common::ChangeMode(true, false);
    frames(1);
    EXPECT_FALSE(help->node()->activeSelf()) << "the shuttle took over";
}

TEST_F(MainScene, ALongHelpPageScrollsInsideTheBox) {
    frames(5);
    Common::ChangeMode(false, false);
    BuildMenu* menu = Common::buildMenu.get();
    ASSERT_NE(menu, nullptr);
    menu->ToggleBuildMode(true);
    Node* item = engine.activeScene().find("Canvas/BuildPanel/Page2/Item_rocket_launcher");
    ASSERT_NE(item, nullptr);
    item->getBehaviour<BuildItem>()->SelectThis();
    menu->ShowCurrentHelp();
    // The heights read below depend on the page's layout, which needs frames to settle after the
    // text is set.
    frames(2);
    Node* view = engine.activeScene().find("Canvas/HelpBox/View");
    ASSERT_NE(view, nullptr);
    auto* scroll = view->getBehaviour<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    RectTransform* content = scroll->content.get();
    ASSERT_NE(content, nullptr);
    const float viewHeight = view->getBehaviour<RectTransform>()->height();
    // The test rests on this item's page being taller than the box. If its text ever gets shorter,
    // this stops the test, and another item with a long page is needed.
    ASSERT_GT(content->height(), viewHeight) << "the stats table runs past the box";
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "a page opens at its top";
    // The position runs from 1 at the top to 0 at the bottom.
    scroll->setVerticalNormalizedPosition(0);
    frames(1);
    // At the end the content has moved up by the part that does not fit: a page 500 high in a view
    // of 300 stands at 200.
    EXPECT_NEAR(content->anchoredPosition().y, content->height() - viewHeight, 0.5f)
        << "scrolled to the end, the last line shows at the bottom of the box";
}

TEST_F(MainScene, ItsMessagesGoToALogFile) {
    frames(2);
    Common::DebugLogWarning("a test warning");
    // The file is read while the scene is still running, so the warning must have reached the disk
    // by the time the call that logged it returns.
    std::ifstream in(BugLogger::logPath);
    std::stringstream text;
    text << in.rdbuf();
    // Searching backwards from position 0 can match at the very start and nowhere else, so a
    // result of 0 means that the path begins with this test's log folder.
    EXPECT_EQ(BugLogger::logPath.rfind((dir / "Logs").string(), 0), 0u) << BugLogger::logPath;
    EXPECT_NE(text.str().find("Warning, text = <<a test warning>>"), std::string::npos);
}

TEST_F(MainScene, AMissingSceneIsLoggedAndTheLevelPlaysOn) {
    frames(5);
    CommonStuff* stuff = Common::commonStuff.get();
    ASSERT_NE(stuff, nullptr);
    stuff->GoToScene("Hangar");
    frames(5);
    EXPECT_EQ(engine.activeScene().name(), "Main");
    ASSERT_FALSE(errors.empty());
    // The last error must name the scene that was asked for. Earlier ones may come from the
    // loading and are not looked at.
    EXPECT_NE(errors.back().find("Hangar"), std::string::npos) << errors.back();
    const double before = engine.time().time();
    frames(10);
    EXPECT_GT(engine.time().time(), before);  // game time still runs
    EXPECT_NE(Common::motherBlock.get(), nullptr);
}

}  // namespace

namespace {

// The practice range end to end: the shuttle shoots the still target with Space, which drops
// its kill money as cogs, and flying the shuttle over them raises the money by exactly that.
class ShuttleRange : public MainScene {
  protected:
    // The base loads the battle scene first, and the range then takes its place. Nothing more is
    // registered here, so registerMainScene() has to register the range as well.
    void SetUp() override {
        MainScene::SetUp();
        engine.loadScene("ShuttleRange");
        engine.frame(0);
    }
};

TEST_F(ShuttleRange, ShootingTheTargetAndFlyingOverItsDropsRaisesTheMoneyByItsKillMoney) {
    frames(90);  // shuttle mode at full speed
    Node* targetNode = engine.activeScene().find("PracticeTarget");
    ASSERT_NE(targetNode, nullptr);
    const Ref<Entity> target = targetNode->getBehaviour<Entity>();
    // The reward is read now because the target no longer exists when the money is checked.
    const int reward = target->MoneyForKill;
    const std::int64_t before = Common::Money();
    Entity* shuttle = Common::myShip.get();
    ASSERT_NE(shuttle, nullptr);
    // Face the target from above, then hold fire.
    const glm::vec3 at = targetNode->position();
    shuttle->node()->setPosition(at + glm::vec3{0, 5, -1});
    // The shuttle stands five units above the target, and half a turn points its nose down at it.
    shuttle->node()->setRotation(180);
    frames(1);
    // A key stays down until it is released by the second call, so the shuttle fires for all of
    // the 120 frames.
    engine.input().key(platform::KeyCode::Space, true);
    frames(120);
    engine.input().key(platform::KeyCode::Space, false);
    ASSERT_FALSE(target) << "the target is shot down";
    EXPECT_EQ(Common::Money(), before) << "nothing is paid before the drops are collected";
    // Down over the drops: the arrow key turns nothing (the nose points there) and thrusts.
    engine.input().key(platform::KeyCode::Down, true);
    frames(40);
    engine.input().key(platform::KeyCode::Down, false);
    // The key is up again, and these two seconds leave time to gather the remaining drops before
    // the exact sum is checked.
    frames(120);
    EXPECT_EQ(Common::Money(), before + reward);
}

}  // namespace

namespace {

TEST_F(MainScene, AGhostOverTheCruiserStaysAGhostUntilItHasLeftIt) {
    frames(90);
    // The shuttle is kept as a plain Entity, and setting the ghost time needs the ship's own type.
    // A different type gives null and ends the test at the next line.
    auto* shuttle = dynamic_cast<MyShip*>(Common::myShip.get());
    ASSERT_NE(shuttle, nullptr);
    shuttle->SetGhostForTime(0.5f);
    const glm::vec3 core = Common::motherBlock->node()->position();
    // The place is remembered before the move, for the way back. Its depth is kept over the core
    // too, so the shuttle moves only across the plane.
    const glm::vec3 aside = shuttle->node()->position();
    shuttle->node()->setPosition({core.x, core.y, aside.z});
    // One second, twice the ghost time set above, so a ghost that depended on the time alone would
    // be over by now.
    frames(60);
    EXPECT_TRUE(shuttle->IsGhost()) << "its time is up, but it overlaps the core";
    shuttle->node()->setPosition(aside);
    frames(3);
    EXPECT_FALSE(shuttle->IsGhost());
}

}  // namespace
