// The build menu in a running scene: check cells, the build button, building, rotation, pages
// and the wire and turret hand-offs.

#include "cruiser/build/build_menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../../support/service_double.h"
#include "../cruiser_fixture.h"
#include "core/common_state.h"
#include "core/services/game_statistics.h"
#include "cruiser/build/build_item.h"
#include "cruiser/build/build_services.h"
#include "cruiser/build_check_display.h"
#include "platform/node.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"

namespace {

// Serves both as the ID of the armour item and as the map value that its own requirement looks
// for.
constexpr int kArmour = 7;
constexpr int N = 3;  // check cells per side; the centre is (1, 1)

/// Stands in for the tools above the build menu and records what the menu asks of them.
struct ToolsAbove : WireTool, SellTool, HelpDisplay, GameStatistics {
    bool wireSelected = false;
    int deselected = 0;
    std::vector<bool> sell;
    std::vector<float> wireSpeed;
    int points = 0;
    // Tests replace this to choose which cells a wire may use; until then it refuses them all.
    std::function<bool(Vector2Int)> pointGood = [](Vector2Int) { return false; };
    std::vector<std::string> texts;
    std::vector<std::pair<std::string, bool>> itemHelps;
    std::vector<int> towers;

    bool WireToolSelected() const override { return wireSelected; }
    // Clears the flag as well as counting, so a caller that asks WireToolSelected first finds
    // nothing left to deselect the next time.
    void DeselectWireTools() override {
        ++deselected;
        wireSelected = false;
    }
    bool IsPointGood(Vector2Int cell) const override { return pointGood(cell); }
    void SelectWirePoint() override { ++points; }
    void ScaleWireAnimations(float factor) override { wireSpeed.push_back(factor); }
    void ToggleSellTool(bool on) override { sell.push_back(on); }
    void ShowItemHelp(const platform::Node& root, bool isWire) override {
        itemHelps.emplace_back(root.name(), isWire);
    }
    void ShowHelpText(const std::string& text) override { texts.push_back(text); }
    void AddBuiltTower(int id) override { towers.push_back(id); }
};

// Builds a small scene around a real menu: a 20 x 20 map, 3 x 3 check cells, two pages, the arrows
// and a button. One ToolsAbove object is installed under four service types, so whatever the menu
// asks of the outside ends up in one record. It is declared ahead of the installers because they
// are constructed from it.
class BuildMenuTest : public cruiser_testing::CruiserTest {
  protected:
    BuildMenu* menu = nullptr;
    ToolsAbove tools;
    InstalledService<WireTool> wireTool{tools};
    InstalledService<SellTool> sellTool{tools};
    InstalledService<HelpDisplay> help{tools};
    InstalledService<GameStatistics> statistics{tools};
    // The raw pointers here point into the scene made in SetUp; the scene owns the nodes, and the
    // fixture deletes none of them.
    platform::Node* camera = nullptr;
    platform::Node* ship = nullptr;
    platform::Node* cells = nullptr;
    platform::Node* marker = nullptr;
    platform::Button* button = nullptr;
    std::vector<platform::Node*> pages;
    std::unique_ptr<platform::Node> itemsRoot = std::make_unique<platform::Node>("Items");

    void SetUp() override {
        CruiserTest::SetUp();
        platform::Scene& s = engine.activeScene();
        camera = s.createNode("Camera");
        Common::mainCamera = camera->addBehaviour<platform::Camera>();
        ship = s.createNode("Ship");
        cells = s.createNode("CheckCells");
        marker = cells->createChild("Selection");
        platform::Node* previews = s.createNode("Preview");
        button = s.createNode("BuildButton")->addBehaviour<platform::Button>();
        platform::Node* arrowsNode = s.createNode("Arrows");
        arrowsNode->setActive(false);
        RotateArrows* arrows = arrowsNode->addBehaviour<RotateArrows>();
        for (int p = 0; p < 2; ++p) pages.push_back(s.createNode("Page"));

        auto cell = std::make_unique<platform::Node>("CheckCell");
        cell->addBehaviour<platform::SpriteRenderer>();

        platform::Node* menuNode = s.createNode("BuildMenu");
        // The menu's node stays inactive while its fields are filled in and is switched on at the
        // end. The menu needs the map size, the cell prefab and the pages when it starts up, so a
        // field set after the activation would come too late for the grid and the check cells.
        menuNode->setActive(false);
        menu = menuNode->addBehaviour<BuildMenu>();
        // The menu itself is the build check display, which is how a dying block gets the check
        // cells refreshed.
        services::Service<BuildCheckDisplay>::install(*menu, *menu);
        menu->CellSelection = marker;
        menu->checkCellPrefab = std::make_shared<platform::Template>(std::move(cell));
        menu->ShipParent = ship;
        menu->PreviewParent = previews;
        menu->buildButton = button;
        menu->rotateArrows = arrows;
        menu->checkCellsNum = N;
        menu->MapSize = {20, 20};
        // The world centre of the middle cell (10, 10). With cells of size 1, cell 5 therefore has
        // its centre at -5.5.
        menu->coordinatesZero = {-0.5f, -0.5f};
        menu->Menus = {pages[0], pages[1]};
        menuNode->setActive(true);
        // The arrows wake after the menu, once it is set up.
        arrowsNode->setActive(true);
    }
    void TearDown() override {
        // The camera, the menu flag, the money, the grid geometry and the occupancy map are global
        // and would carry over into the next test. The geometry goes back to its default before
        // the map is made again, so that the two agree.
        Common::mainCamera.reset();
        Common::isInBuildMenu = false;
        Common::money = 0;
        CruiserTest::TearDown();
        core::gridGeometry() = core::GridGeometry{};
        cruiser::RecreateOccupancyMap();
    }

    /// An item on a button under the menu, building a template of a node with a Block child.
    BuildItem* item(int id, Vector2Int size, std::vector<Common::SearchTypes> types = {},
                    std::vector<NumberEnumeration> needed = {}, int price = 10) {
        auto root = std::make_unique<platform::Node>("Built");
        // Body has to be the first child: the test for items of even width reads the turned angle
        // from child(0). The block's ID is left unset here, because building is expected to fill
        // it in from the item.
        Block* block = root->createChild("Body")->addBehaviour<Block>();
        block->Player = true;
        block->def.size = size;
        block->MaxHealth = 10;
        block->_curHealth = 10;
        root->createChild("Turret");
        auto preview = std::make_unique<platform::Node>("Ghost");
        preview->createChild("Turret");

        BuildItem* made = engine.activeScene().createNode("ItemButton")->addBehaviour<BuildItem>();
        made->prefab = std::make_shared<platform::Template>(std::move(root));
        made->previewPrefab = std::make_shared<platform::Template>(std::move(preview));
        made->ID = id;
        made->size = size;
        made->price = price;
        made->searchType = std::move(types);
        made->neededBlocks = std::move(needed);
        return made;
    }
    // Armour that has to touch armour: it needs the value 7 in one of the four cells beside it.
    BuildItem* armourItem() {
        return item(kArmour, {1, 1}, {Common::SearchTypes::Cross3x3},
                    {NumberEnumeration({}, {kArmour})});
    }
    // Writes to the map alone, with no block behind the value; the placement rules read nothing
    // else.
    void mark(Vector2Int cell, int id = kArmour) { cruiser::occupancyMap().Set(cell, id); }
    /// Selects the cell through its world centre, as a tap would.
    void tap(Vector2Int cell) {
        const glm::vec3 centre = Common::CellToWorld(cell);
        menu->SelectCellAt({centre.x, centre.y});
    }
    // One coordinate serves for both x and y, since the map is square and its cells are too.
    static float centreOf(int cell) { return Common::CellToWorld(Vector2Int{cell, cell}).x; }
    // Reads the verdict from the colour of the check cell. Whether the cell is visible is a
    // separate matter, tested through enabled().
    bool good(int i, int j) const { return menu->checkCell(i, j)->color == Common::GoodCellColor; }
};

TEST_F(BuildMenuTest, CreationOwnsTheGridAndLaysOutTheCheckCells) {
    EXPECT_EQ(Common::buildMenu.get(), menu);
    EXPECT_EQ(core::gridGeometry().MapSize, (Vector2Int{20, 20}));
    EXPECT_EQ(cruiser::occupancyMap().MapSize(), (Vector2Int{20, 20}));
    // The selection starts in the middle of the map, 20 / 2 = 10 on each axis, and tests that
    // never tap rely on it.
    EXPECT_EQ(menu->selectedCellCoord, (Vector2Int{10, 10}));
    EXPECT_EQ(menu->checkingCells.size(), static_cast<std::size_t>(N * N));
    ASSERT_NE(menu->checkCell(0, 0), nullptr);
    EXPECT_FLOAT_EQ(menu->checkCell(0, 0)->node()->localPosition().z, 30);
    EXPECT_EQ(menu->checkCell(0, 0)->node()->parent(), cells);
    EXPECT_EQ(menu->thisMenu.get(), pages[0]);
}

TEST_F(BuildMenuTest, CheckCellsShowEveryCornerAroundTheSelection) {
    mark({4, 5});  // armour left of the selected cell (5, 5)
    mark({6, 4});  // and right-down of it
    menu->ToggleBuildMode(true);
    tap({5, 5});
    EXPECT_EQ(menu->selectedCellCoord, (Vector2Int{5, 5}));
    armourItem()->SelectThis();
    // Cell (i, j) stands for (4 + i, 4 + j).
    const bool expected[N][N] = {
        {true, false, true},   // (4, 4) below (4, 5), (4, 5) taken, (4, 6) above (4, 5)
        {true, true, false},   // (5, 4) beside (6, 4), (5, 5) beside (4, 5), (5, 6) diagonals
        {false, true, false},  // (6, 4) taken, (6, 5) above (6, 4), (6, 6) nothing
    };
    for (int i = 0; i < N; ++i) {
        for (int j = 0; j < N; ++j) {
            EXPECT_EQ(good(i, j), expected[i][j]) << i << "," << j;
            const glm::vec3 centre = Common::CellToWorld(Vector2Int{4 + i, 4 + j});
            const glm::vec3 at = menu->checkCell(i, j)->node()->position();
            EXPECT_FLOAT_EQ(at.x, centre.x);
            EXPECT_FLOAT_EQ(at.y, centre.y);
        }
    }
    // The answer for the selected cell itself, the same as the centre check cell (1, 1).
    EXPECT_TRUE(menu->CanBuildHere());
    const glm::vec3 m = marker->position();
    EXPECT_FLOAT_EQ(m.x, centreOf(5));
    EXPECT_FLOAT_EQ(m.y, centreOf(5));
}

TEST_F(BuildMenuTest, CheckCellsShowOnlyOverFreeCells) {
    mark({4, 5});
    menu->ToggleBuildMode(true);
    tap({5, 5});
    armourItem()->SelectThis();
    // A hidden check cell has its renderer off, whatever its colour says.
    auto shown = [&](int i, int j) { return menu->checkCell(i, j)->enabled(); };
    for (int i = 0; i < N; ++i) {
        for (int j = 0; j < N; ++j) EXPECT_EQ(shown(i, j), !(i == 0 && j == 1)) << i << "," << j;
    }
    // Building covers the centre: its cell goes bare, and the check still says taken.
    Common::money = 100;
    menu->BuildSelected();
    EXPECT_FALSE(shown(1, 1));
    EXPECT_FALSE(menu->CanBuildHere());
    // The block leaves the map again (sold, or lost): the cell shows once more.
    cruiser::occupancyMap().Set({5, 5}, 0);
    // Writing to the map does not tell the menu, so the change shows only after a refresh.
    menu->RefreshBuildCheck();
    EXPECT_TRUE(shown(1, 1));
    EXPECT_TRUE(menu->CanBuildHere());
    // Cells off the map show nothing either.
    tap({0, 0});
    // With (0, 0) selected, check cell (0, 0) stands for (-1, -1) off the map and (2, 2) for the
    // free cell (1, 1).
    EXPECT_FALSE(shown(0, 0));
    EXPECT_TRUE(shown(2, 2));
}

TEST_F(BuildMenuTest, TapsSelectTheCellUnderThePoint) {
    // Cell 11 spans 0 to 1 on each axis, so 0.5 falls into it, 2.7 into 13 and -3.2 into 7. The
    // boundary at 1 goes up to 12, while 0 itself stays with cell 10.
    struct Tap {
        glm::vec2 point;
        Vector2Int cell;
    };
    // Cell size 1, half (10, 10): boundaries above zero belong to the next cell.
    const std::vector<Tap> taps{{{0.5f, 0.5f}, {11, 11}},
                                {{-0.5f, -0.5f}, {10, 10}},
                                {{0, 0}, {10, 10}},
                                {{1, 1}, {12, 12}},
                                {{-3.2f, 2.7f}, {7, 13}}};
    for (const Tap& t : taps) {
        menu->SelectCellAt(t.point);
        EXPECT_EQ(menu->selectedCellCoord, t.cell);
        EXPECT_EQ(Common::WorldToCell(glm::vec3{t.point, 0}), t.cell);
        const glm::vec3 centre = Common::CellToWorld(t.cell);
        EXPECT_FLOAT_EQ(marker->position().x, centre.x);
        EXPECT_FLOAT_EQ(marker->position().y, centre.y);
    }
}

TEST_F(BuildMenuTest, CheckCellsFollowTheCameraInWholeCells) {
    menu->ToggleBuildMode(true);
    tap({12, 12});
    armourItem()->SelectThis();
    // World positions before the camera moves. The parent of the cells follows the camera, so its
    // children must be shifted back for the marker and the check cells to stay over the same map
    // cells.
    const glm::vec3 markerAt = marker->position();
    const glm::vec3 cellAt = menu->checkCell(0, 0)->node()->position();
    camera->setPosition({2.4f, -1.7f, -10});
    frames(1);
    // The camera's offset is cut towards zero to whole cells: 2.4 gives 2 and -1.7 gives -1, not
    // -2.
    EXPECT_FLOAT_EQ(cells->position().x, 2);
    EXPECT_FLOAT_EQ(cells->position().y, -1);
    EXPECT_FLOAT_EQ(marker->position().x, markerAt.x);
    EXPECT_FLOAT_EQ(marker->position().y, markerAt.y);
    EXPECT_FLOAT_EQ(menu->checkCell(0, 0)->node()->position().x, cellAt.x);
    EXPECT_FLOAT_EQ(menu->checkCell(0, 0)->node()->position().y, cellAt.y);

    menu->ToggleBuildMode(false);  // closed: the frame step does nothing
    camera->setPosition({9, 9, -10});
    frames(1);
    EXPECT_FLOAT_EQ(cells->position().x, 2);
}

TEST_F(BuildMenuTest, SquareOverTheMapEdgeShowsOutsideCornersBad) {
    menu->ToggleBuildMode(true);
    // The top left corner of the map: check column i = 0 is then column -1 and check row j = 2 is
    // row 20, both outside. The item has no requirements, so the edge alone decides.
    tap({0, 19});
    item(3, {1, 1})->SelectThis();
    for (int i = 0; i < N; ++i) {
        for (int j = 0; j < N; ++j) EXPECT_EQ(good(i, j), i > 0 && j < 2) << i << "," << j;
    }
}

TEST_F(BuildMenuTest, BuildButtonNeedsMoneyAGoodCellAndAnItem) {
    menu->ToggleBuildMode(true);
    frames(1);
    EXPECT_FALSE(button->interactable());  // nothing selected
    // Left of the starting selection (10, 10), so the cell is good and the missing money is all
    // that keeps the button off in the next step.
    mark({9, 10});
    BuildItem* armour = armourItem();
    armour->SelectThis();
    Common::money = armour->price - 1;
    // The button is brought up to date in the menu's frame step, so each change needs a frame
    // before it is read.
    frames(1);
    EXPECT_FALSE(button->interactable());
    Common::money = armour->price;
    frames(1);
    EXPECT_TRUE(button->interactable());
    // Far from the armour, so the button goes off again for the cell although the money still
    // suffices.
    tap({15, 15});
    frames(1);
    EXPECT_FALSE(button->interactable());
}

TEST_F(BuildMenuTest, BuildingPlacesPaysMarksAndRegisters) {
    const std::vector<int>& towers = tools.towers;
    Common::money = 100;
    menu->ToggleBuildMode(true);
    tap({5, 6});
    // A 2 x 2 item at (5, 6) takes columns 5 and 6 and rows 6 and 7. Its node sits at the centre
    // of the corner cell, not of the footprint.
    BuildItem* turret = item(120, {2, 2}, {}, {}, 30);
    turret->SelectThis();
    menu->BuildSelected();

    ASSERT_EQ(ship->childCount(), 1u);
    platform::Node* built = ship->child(0);
    EXPECT_FLOAT_EQ(built->position().x, centreOf(5));
    EXPECT_FLOAT_EQ(built->position().y, centreOf(6));
    // 100 less the price of 30.
    EXPECT_EQ(Common::money, 70);
    for (Vector2Int c : {Vector2Int{5, 6}, {6, 6}, {5, 7}, {6, 7}}) {
        EXPECT_EQ(cruiser::occupancyMap().Get(c), 120);
    }
    EXPECT_EQ(cruiser::occupancyMap().Get({7, 6}), 0);
    Block* block = built->getBehaviourInChildren<Block>(true);
    ASSERT_NE(block, nullptr);
    // The template's block carried no such ID; it was copied from the item while building.
    EXPECT_EQ(block->def.ID, 120);
    EXPECT_EQ(towers, std::vector<int>{120});
    EXPECT_FALSE(menu->CanBuildHere());  // refreshed: the cell is taken now

    // A second press on the taken cell builds nothing and costs nothing.
    menu->BuildSelected();
    EXPECT_EQ(ship->childCount(), 1u);
    EXPECT_EQ(Common::money, 70);

    // The map is marked at once, but the block joins the block list and learns its coordinate in
    // its first frame.
    frames(1);
    EXPECT_TRUE(listed(block));
    EXPECT_EQ(block->state->coordinate, (Vector2Int{5, 6}));
}

TEST_F(BuildMenuTest, OnlyTurretIDsCountAsBuiltTowers) {
    const std::vector<int>& towers = tools.towers;
    menu->ToggleBuildMode(true);
    int column = 2;
    // Both sides of each limit: the IDs from 100 to 199 are turrets, 99 and 200 are not.
    for (int id : {99, 100, 199, 200}) {
        // Moves two columns on each time, to 4, 6, 8 and 10, so each item finds a free cell.
        tap({column += 2, 5});
        item(id, {1, 1})->SelectThis();
        menu->BuildSelected();
    }
    EXPECT_EQ(towers, (std::vector<int>{100, 199}));
}

TEST_F(BuildMenuTest, ArrowsTurnThePreviewAndTheCheck) {
    menu->ToggleBuildMode(true);
    RotateArrows* arrows = menu->rotateArrows.get();
    arrows->RotateRight();  // no preview yet: nothing happens
    EXPECT_EQ(menu->CurrentRotation(), 0);

    mark({7, 8});  // above the selected cell (7, 7)
    tap({7, 7});
    // Needs armour on its left, but the armour is above. One turn to the right brings the wanted
    // cell there, so only the first of the four turns below makes the placement good.
    BuildItem* leftNeeder =
        item(4, {1, 1}, {Common::SearchTypes::OnLeft}, {NumberEnumeration({}, {kArmour})});
    leftNeeder->SelectThis();
    EXPECT_FALSE(menu->CanBuildHere());
    std::vector<int> stored;
    for (int k = 0; k < 4; ++k) {
        arrows->RotateRight();
        stored.push_back(menu->CurrentRotation());
        if (k == 0) {
            EXPECT_TRUE(menu->CanBuildHere());  // the left cell turned up
        }
    }
    // The stored turn wraps round: the third right turn reads -1, and the fourth is back at 0.
    EXPECT_EQ(stored, (std::vector<int>{1, 2, -1, 0}));

    arrows->RotateRight();
    menu->BuildSelected();
    ASSERT_EQ(ship->childCount(), 1u);
    // The node's angle does not wrap as the stored turn does: after five right turns it stands at
    // -450 degrees while CurrentRotation is 1. A single left turn therefore brings the latter back
    // to 0.
    EXPECT_FLOAT_EQ(ship->child(0)->rotation(), -90 * 5);
    arrows->RotateLeft();
    EXPECT_EQ(menu->CurrentRotation(), 0);
}

TEST_F(BuildMenuTest, EvenWidthItemsTurnThePreviewsChild) {
    menu->ToggleBuildMode(true);
    tap({3, 3});
    item(5, {2, 2})->SelectThis();
    // The root sits on the centre of the corner cell (3, 3), and turning it there would swing a 2
    // x 2 body off the cells it was checked for. The child is turned instead, and the root stays
    // at 0.
    ASSERT_TRUE(menu->rotateArrows->RotateChild);
    menu->rotateArrows->RotateRight();
    menu->BuildSelected();
    ASSERT_EQ(ship->childCount(), 1u);
    platform::Node* built = ship->child(0);
    EXPECT_FLOAT_EQ(built->rotation(), 0);
    EXPECT_FLOAT_EQ(built->child(0)->rotation(), -90);

    // Selecting again replaces the preview and starts unturned.
    item(6, {1, 1})->SelectThis();
    EXPECT_FALSE(menu->rotateArrows->RotateChild);
    EXPECT_EQ(menu->CurrentRotation(), 0);
    // The replaced preview is destroyed with the frame; counted earlier, it could still be among
    // the children.
    frames(1);
    EXPECT_EQ(menu->PreviewParent->childCount(), 1u);
}

TEST_F(BuildMenuTest, OpeningClosingAndPages) {
    platform::Scene& s = engine.activeScene();
    platform::Node* shown = s.createNode("Shown");
    platform::Node* hidden = s.createNode("Hidden");
    platform::Node* closeOnly = s.createNode("CloseOnly");
    // HideShowStuff is visible while the menu is open, HideWhenBuild while it is closed. A
    // hideOnly node is still active after opening and is hidden on closing.
    menu->HideShowStuff = {shown};
    menu->HideWhenBuild = {hidden};
    menu->hideOnly = {closeOnly};
    const std::vector<float>& wireSpeed = tools.wireSpeed;

    menu->ToggleBuild();
    EXPECT_TRUE(Common::isInBuildMenu);
    EXPECT_TRUE(menu->active);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_TRUE(closeOnly->activeSelf());

    menu->GoToMenu(1);
    EXPECT_FALSE(pages[0]->activeSelf());
    EXPECT_TRUE(pages[1]->activeSelf());
    EXPECT_EQ(menu->thisMenu.get(), pages[1]);
    menu->GoToMenu(2);  // no such page: the shown one stays
    EXPECT_TRUE(pages[1]->activeSelf());
    EXPECT_EQ(menu->thisMenu.get(), pages[1]);

    menu->ToggleBuild();
    EXPECT_FALSE(Common::isInBuildMenu);
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_TRUE(hidden->activeSelf());
    EXPECT_FALSE(closeOnly->activeSelf());
    // Closing goes back to the first page, so the next opening does not start on page 1.
    EXPECT_EQ(menu->thisMenu.get(), pages[0]);
    // The two factors cancel out: 100 on opening times 0.01 on closing gives 1, which leaves the
    // wire animations at their former speed. An opening without its closing would leave them
    // scaled.
    EXPECT_EQ(wireSpeed, (std::vector<float>{100, 0.01f}));
}

TEST_F(BuildMenuTest, WireItemsAskTheWireTool) {
    // Accepts column 5 alone. With (4, 4) selected the check columns are 3, 4 and 5, so just i = 2
    // turns good, and the ordinary placement rules have no say.
    tools.pointGood = [](Vector2Int c) { return c.x == 5; };
    auto wireRoot = std::make_unique<platform::Node>("Wire");
    wireRoot->addBehaviour<platform::LineRenderer>();
    BuildItem* wireItem = engine.activeScene().createNode("WireButton")->addBehaviour<BuildItem>();
    wireItem->prefab = std::make_shared<platform::Template>(std::move(wireRoot));
    wireItem->isWire = true;
    Common::money = 50;

    menu->ToggleBuildMode(true);
    tap({4, 4});
    wireItem->SelectThis();
    ASSERT_TRUE(menu->wire);
    for (int i = 0; i < N; ++i) {
        for (int j = 0; j < N; ++j) EXPECT_EQ(good(i, j), i == 2);
    }
    // For a wire the press is passed on to the wire tool as a chosen point: no node appears under
    // the ship and no money is taken.
    menu->BuildSelected();
    EXPECT_EQ(tools.points, 1);
    EXPECT_EQ(ship->childCount(), 0u);
    EXPECT_EQ(Common::money, 50);
}

TEST_F(BuildMenuTest, SelectingAnItemSwitchesTheOtherToolsOff) {
    tools.wireSelected = true;
    armourItem()->SelectThis();
    armourItem()->SelectThis();
    // The first selection deselects the wire tool, which clears its flag, so the second has
    // nothing to deselect. The sell tool is told to switch off both times.
    EXPECT_EQ(tools.deselected, 1);
    EXPECT_EQ(tools.sell, (std::vector<bool>{false, false}));
}

TEST_F(BuildMenuTest, ChecksFollowTheMapWhenABlockDies) {
    Block* armour = add({9, 10});
    frames(1);
    // The map value is set by hand to go with the block, so that the armour item at the starting
    // cell (10, 10) finds its neighbour.
    cruiser::occupancyMap().Set({9, 10}, kArmour);
    menu->ToggleBuildMode(true);
    armourItem()->SelectThis();
    ASSERT_TRUE(menu->CanBuildHere());
    // The death frees the cell and then calls the menu through BuildCheckDisplay. No frame runs in
    // between, so the new answer must be there as soon as Kill returns. With the two steps
    // swapped, the menu would check against the old map.
    armour->Kill(true);
    EXPECT_EQ(cruiser::occupancyMap().Get({9, 10}), 0);
    EXPECT_FALSE(menu->CanBuildHere());
}

TEST_F(BuildMenuTest, HelpGoesToTheCurrentItemOrTheGeneralText) {
    menu->generalBuildHelp = "How to build";
    // Nothing is selected yet, so the general text is shown. After a selection the item's help is
    // asked for instead, with the root of its prefab, hence the name "Built" and not that of the
    // button.
    menu->ShowCurrentHelp();
    armourItem()->SelectThis();
    menu->ShowCurrentHelp();
    EXPECT_EQ(tools.texts, std::vector<std::string>{"How to build"});
    EXPECT_EQ(tools.itemHelps, (std::vector<std::pair<std::string, bool>>{{"Built", false}}));
}

}  // namespace
