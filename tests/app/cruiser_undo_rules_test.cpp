// The undo history's rules in the battle scene: what ends it (back to shuttle mode, a block
// shot down, a sale that cuts blocks off), how deep it goes, and a sold wired block coming back
// to its place in every list with its wear and its wires.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../platform/engine_fixture.h"
#include "core/common_grid.h"
#include "core/common_render.h"
#include "core/common_state.h"
#include "cruiser/block.h"
#include "cruiser/block_registry.h"
#include "cruiser/build/build_item.h"
#include "cruiser/build/build_menu.h"
#include "cruiser/sell/unistall_block.h"
#include "cruiser/undo/undo_history.h"
#include "energy/energy_manager.h"
#include "energy/power_node.h"
#include "energy/wire_connection.h"
#include "level/common_stuff.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/render/line_renderer.h"
#include "platform/screen.h"
#include "scenes/main/main_scene.h"

namespace {

// Ids that item() matches against BuildItem::ID; kWire picks the wire that lay() draws.
constexpr int kArmour = 1;
constexpr int kBattery = 10;
constexpr int kWire = 201;

// Loads a fresh Main scene for each test and drives it through the build menu, the seller and the
// undo history. State is read back from the Common and EnergyManager globals, so the helpers
// advance frames between steps.
class UndoRules : public platform::testing::EngineTest {
  public:
    // The process id keeps test programs running at the same time apart; TearDown deletes the
    // folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gc-undo-" + std::to_string(getpid()));
    // These three pointers are borrowed from the loaded scene and its globals, not owned here.
    UndoHistory* history = nullptr;
    BuildMenu* menu = nullptr;
    UnistallBlock* seller = nullptr;
    // Middle cell of the grid, where the core block sits; at() measures its offsets from here.
    Vector2Int core{};

    // The data folder and screen size are set before the scene loads. A failed assertion here
    // keeps the test body from running.
    void SetUp() override {
        platform::files::setDataDirectory(dir);
        platform::Screen::width = 1280;
        platform::Screen::height = 720;
        platform::Log::setStderrEnabled(false);
        scenes::registerMainScene(engine);
        engine.loadScene("Main");
        engine.frame(0);
        frames(5);
        Common::commonStuff->ChangeMode(false);
        frames(5);
        history = engine.activeScene().root()->getBehaviourInChildren<UndoHistory>();
        menu = Common::buildMenu.get();
        seller = Common::blockUninstaller.get();
        ASSERT_TRUE(history && menu && seller);
        menu->ToggleBuildMode(true);
        // A fixed sum, so the tests can work out the money expected after builds and undos.
        Common::SetMoney(1000);
        core = core::gridGeometry().half();
    }
    void TearDown() override {
        platform::Log::setStderrEnabled(true);
        std::filesystem::remove_all(dir);
    }

    // Returns null for an unknown id; build() and lay() dereference the result at once, so the id
    // must be on the menu.
    BuildItem* item(int id) {
        std::vector<BuildItem*> items;
        engine.activeScene().root()->getBehavioursInChildren<BuildItem>(items, true);
        for (BuildItem* i : items) {
            if (i->ID == id) return i;
        }
        return nullptr;
    }
    void select(Vector2Int cell) {
        const glm::vec3 at = Common::CellToWorld(cell);
        menu->SelectCellAt({at.x, at.y});
    }
    // The item is chosen before the cell, since CanBuildHere() judges the current selection. A
    // failed assertion leaves only this helper, not the calling test.
    void build(int id, Vector2Int cell) {
        item(id)->SelectThis();
        select(cell);
        ASSERT_TRUE(menu->CanBuildHere()) << cell.x << "," << cell.y;
        menu->BuildSelected();
        frames(1);
    }
    // A wire takes two BuildSelected() calls, one at each end. Nothing is checked here, so callers
    // assert the number of connections.
    void lay(Vector2Int from, Vector2Int to) {
        item(kWire)->SelectThis();
        select(from);
        menu->BuildSelected();
        select(to);
        menu->BuildSelected();
        frames(1);
    }
    // Null when the cell is empty or its node carries no Block.
    Block* blockAt(Vector2Int cell) {
        platform::Node* node = Common::FindTransformByCell(cell);
        return node ? node->getBehaviour<Block>() : nullptr;
    }
    // Sells by way of the offer and its acceptance, the path the history has to record, instead of
    // uninstalling the block directly.
    void sell(Vector2Int cell) {
        seller->SetMode(UnistallBlock::Modes::Block);
        seller->SelectedEntity = blockAt(cell);
        seller->ShowOffer();
        seller->AcceptSell();
        frames(1);
    }
    Vector2Int at(int dx, int dy) const { return {core.x + dx, core.y + dy}; }
};

TEST_F(UndoRules, TheHistoryEndsOnShuttleModeOnABlockShotDownAndOnASaleThatCutsBlocksOff) {
    struct Case {
        const char* name;
        // A plain function pointer holds no captures, so the fixture is passed in as an argument.
        void (*end)(UndoRules&);
    } cases[] = {
        {"back to shuttle mode", [](UndoRules&) { Common::commonStuff->ChangeMode(true); }},
        {"a block shot down", [](UndoRules& t) { t.blockAt(t.at(-1, 0))->Kill(true); }},
        // The armour left of the core holds the one beyond it: the outer one floats away.
        {"a sale that cuts a block off", [](UndoRules& t) { t.sell(t.at(-1, 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one scene, and the first leaves it in shuttle mode.
        Common::commonStuff->ChangeMode(false);
        frames(70);
        build(kArmour, at(-1, 0));
        // Built outwards, so that the outer armour has the inner one as its neighbour.
        build(kArmour, at(-2, 0));
        // Proves there was something to lose before the case ends the history.
        ASSERT_EQ(history->size(), 2u);
        c.end(*this);
        frames(2);
        EXPECT_EQ(history->size(), 0u);
        const auto money = Common::Money();
        // Undo on an empty history must do nothing; a refund here would mean a step had survived.
        history->Undo();
        frames(2);
        EXPECT_EQ(Common::Money(), money);
        // Clear the cells for the next case.
        for (Vector2Int cell : {at(-1, 0), at(-2, 0)}) {
            // Depending on the case, either armour may already be gone.
            if (Block* b = blockAt(cell)) b->Uninstall(false, false, false, false);
        }
        frames(400);  // floating blocks burst and go
    }
}

TEST_F(UndoRules, OnlyTheNewestStepsAreKept) {
    history->maxSteps = 3;
    for (int x = 1; x <= 5; ++x) build(kArmour, at(x, 0));
    EXPECT_EQ(history->size(), 3u);
    // Two more undos than there are steps: the last two must change nothing.
    for (int i = 0; i < 5; ++i) {
        history->Undo();
        frames(1);
    }
    EXPECT_EQ(Common::AllBlocks.size(), 3u);  // the core and the two oldest
    // Five armours paid for and three refunded in full leave two prices spent.
    EXPECT_EQ(Common::Money(), 1000 - 2 * item(kArmour)->price);
}

TEST_F(UndoRules, ASoldWiredBatteryComesBackWornWithItsWiresInTheirPlaces) {
    // The one sold was built first, has two wires and holds nothing else to the cruiser: it
    // must go back to its early places in the lists, not to their ends.
    const Vector2Int sold = at(1, 0), b = at(0, 1), c = at(1, 1);
    // The third battery touches the second as well as this one, so the sale cuts nothing off and
    // the history survives it.
    build(kBattery, sold);
    build(kBattery, b);
    build(kBattery, c);
    // The battery to be sold is in the first and third wires, once at each end. Its sale leaves
    // only the middle one, so the undo must put wires back on both sides of it.
    lay(sold, c);
    lay(b, c);
    lay(b, sold);
    ASSERT_EQ(EnergyManager::wireConnections.size(), 3u);
    Block* middle = blockAt(sold);
    // Half health tells the worn block from a newly built one.
    middle->SetHealth(middle->MaxHealth / 2);
    for (std::size_t i = 0; i < EnergyManager::powerNodes.size(); ++i) {
        // Each store gets its own charge, 1.5, 2.5 and so on, so a lost or swapped one shows.
        EnergyManager::powerNodes[i]->SetEnergy(1.5f + static_cast<float>(i));
    }
    // Writes blocks, nodes, wires and money in list order, so a block that returns at the wrong
    // place changes the text just as a wrong value does.
    const auto describe = [] {
        std::string s;
        for (const Block* b : Common::AllBlocks) {
            s += std::to_string(b->state->coordinate.x) + ":" + std::to_string(b->Health()) + " ";
        }
        for (const PowerNode* n : EnergyManager::powerNodes) {
            s += std::to_string(n->thisCell.x) + "=" + std::to_string(n->_energy) + "[";
            for (const auto& w : n->connections)
                s += std::to_string(w->source->thisCell.x) + ">" +
                     std::to_string(w->receiver->thisCell.x) + " ";
            s += "] ";
        }
        for (const auto& w : EnergyManager::wireConnections)
            s += std::to_string(w->source->thisCell.x) + ">" +
                 std::to_string(w->receiver->thisCell.x) + " ";
        return s + "money=" + std::to_string(Common::Money());
    };
    const std::string before = describe();

    sell(sold);
    ASSERT_EQ(EnergyManager::wireConnections.size(), 1u);
    // Guards the later comparison: the text must be able to show the sale.
    ASSERT_NE(describe(), before);
    history->Undo();
    frames(2);
    EXPECT_EQ(describe(), before);
    // Two frames must be enough for the undo to finish.
    EXPECT_FALSE(history->busy());

    // The steps before the sale still undo, on the block that came back.
    for (int i = 0; i < 6; ++i) {
        // Six steps remain, three batteries and three wires; undoing them leaves the core alone
        // and the full 1000.
        history->Undo();
        frames(2);
    }
    EXPECT_EQ(Common::AllBlocks.size(), 1u);
    EXPECT_TRUE(EnergyManager::wireConnections.empty());
    EXPECT_EQ(Common::Money(), 1000);
}

TEST_F(UndoRules, AWireSoldWithTheMenuOpenComesBackAfterItClosedAnimatingLikeTheOthers) {
    const Vector2Int a = at(1, 0), b = at(0, 1), c = at(1, 1);
    build(kBattery, a);
    build(kBattery, b);
    build(kBattery, c);
    lay(a, c);
    lay(b, c);
    ASSERT_EQ(EnergyManager::wireConnections.size(), 2u);
    seller->OfferWireForSale(*EnergyManager::wireConnections.front()->wire);
    seller->AcceptSell();
    frames(1);
    // Closed between the sale and the undo, so the wire comes back under a different menu state
    // from the one it was sold in.
    menu->ToggleBuildMode(false);
    history->Undo();
    frames(1);
    ASSERT_EQ(EnergyManager::wireConnections.size(), 2u);
    const auto speed = [](const std::shared_ptr<WireConnection>& w) {
        return Common::GetVectorFromBlock(*w->lineRend, "_GlitchSpeed");
    };
    // One of the two wires was never sold and serves as the reference, so no speed needs to be
    // written here.
    EXPECT_EQ(speed(EnergyManager::wireConnections[0]), speed(EnergyManager::wireConnections[1]));
}

}  // namespace
