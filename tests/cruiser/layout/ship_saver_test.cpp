// The layout saver in a running level: indexing the build items, collecting the cruiser, and
// rebuilding a stored layout (through bytes) in a fresh level.

#include "cruiser/layout/ship_saver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../cruiser_fixture.h"
#include "core/common_render.h"
#include "cruiser/build/build_item.h"
#include "cruiser/build/build_menu.h"
#include "cruiser/mother_block.h"
#include "energy/power_node.h"
#include "energy/wire.h"
#include "energy/wire_connection.h"
#include "energy/wiring/wire_builder.h"
#include "platform/node.h"
#include "platform/render/line_renderer.h"

namespace {

using ShipLayout::SaveBlock;
using ShipLayout::SaveWire;
using ShipLayout::SerializableCell;
using ShipLayout::Ship;

// IDs only have to differ from each other and from 99, the ID the core has in the tests below.
constexpr int kArmour = 7;
constexpr int kPlate = 8;  // a block without an energy node
constexpr int kLong = 12;  // 2x1, reaches only upwards
constexpr int kWire = 500;
// The 2x2 core covers (10, 10) to (11, 11), so (12, 10) is the first free cell to its right, where
// the tests start building.
constexpr Vector2Int kCore{10, 10};

// Makes the prefab a shop item refers to. Without powered the block has no PowerNode, so a wire
// has nothing to attach to.
std::shared_ptr<platform::Template> blockTemplate(const char* name, int id, Vector2Int size,
                                                  Common::SearchTypes type, bool powered) {
    auto root = std::make_unique<platform::Node>(name);
    Block* block = root->addBehaviour<Block>();
    block->Player = true;
    block->def.ID = id;
    block->def.size = size;
    block->def.howToSearchTouchingBlocks = type;
    block->MaxHealth = 10;
    block->_curHealth = 10;
    if (powered) root->addBehaviour<PowerNode>()->hasDisablableMaterial = false;
    return std::make_shared<platform::Template>(std::move(root));
}

// The templates belong to the fixture and outlive a level, so a layout collected in one level can
// be rebuilt in the next. The raw pointers below belong to the current scene, and level() sets
// them anew.
class ShipSaverTest : public cruiser_testing::CruiserTest {
  protected:
    std::shared_ptr<platform::Template> armour =
        blockTemplate("Armour", kArmour, {1, 1}, Common::SearchTypes::Cross3x3, true);
    std::shared_ptr<platform::Template> plate =
        blockTemplate("Plate", kPlate, {1, 1}, Common::SearchTypes::Cross3x3, false);
    std::shared_ptr<platform::Template> longBlock =
        blockTemplate("Long", kLong, {2, 1}, Common::SearchTypes::OnTop, true);
    std::shared_ptr<platform::Template> core = [] {
        auto root = std::make_unique<platform::Node>("MotherBlock");
        root->addBehaviour<MotherBlock>();
        return std::make_shared<platform::Template>(std::move(root));
    }();
    std::shared_ptr<platform::Template> wireTemplate = [] {
        auto root = std::make_unique<platform::Node>("Wire");
        root->addBehaviour<platform::LineRenderer>();
        // The same rate that lay() passes by hand, so a laid wire and a rebuilt one can be held to
        // the same value.
        root->addBehaviour<Wire>()->nrgPerSec = 5;
        return std::make_shared<platform::Template>(std::move(root));
    }();

    ShipSaver* saver = nullptr;
    platform::Node* ship = nullptr;
    platform::Node* shop = nullptr;
    MotherBlock* coreBlock = nullptr;

    // The base comes first because it resets the grid and the map, which level() then sets up for
    // its own size.
    void SetUp() override {
        CruiserTest::SetUp();
        level();
    }
    // The base destroys the scene first. The grid geometry and the map are reset after that,
    // because level() changed the map size and the next test must not inherit it.
    void TearDown() override {
        CruiserTest::TearDown();
        core::gridGeometry() = core::GridGeometry{};
        cruiser::RecreateOccupancyMap();
    }

    // Adds the item under whatever node shop points to at the moment. The saver knows nothing of
    // it until its next Init().
    BuildItem* item(int id, std::shared_ptr<platform::Template> prefab, bool isWire = false) {
        BuildItem* made = shop->createChild("Item")->addBehaviour<BuildItem>();
        made->ID = id;
        made->prefab = std::move(prefab);
        made->isWire = isWire;
        return made;
    }

    /// A new level: the always-active host, a 20x20 build menu, the wire tool, the shop with its
    /// items, the saver and a started 2x2 core block at kCore.
    void level() {
        core::gridGeometry().MapSize = {20, 20};  // the menu's, for the core's placement
        engine.startScene("Level", [this](platform::Scene& s) {
            host = s.createNode("Always")->addBehaviour<cruiser_testing::Host>();
            ship = s.createNode("Ship");
            BuildMenu* menu = s.createNode("BuildMenu")->addBehaviour<BuildMenu>();
            menu->ShipParent = ship;
            menu->MapSize = {20, 20};
            shop = s.createNode("Shop");
            item(kArmour, armour);
            item(kPlate, plate);
            item(kWire, wireTemplate, true);
            // Items of a page not shown are indexed all the same.
            shop->createChild("HiddenPage")->setActive(false);
            // The three items above are children 0 to 2, so the hidden page is child 3. Pointing
            // shop at it makes item() build there, and the pointer has to go back to the parent
            // before the saver is given it.
            shop = shop->child(3);
            item(kLong, longBlock);
            shop = shop->parent();
            WireBuilder* tool = s.createNode("WireTool")->addBehaviour<WireBuilder>();
            // Both values differ from what a wire gets when there is no tool, so a test can tell
            // which of the two was used.
            tool->wiresZ = -3;
            tool->normalTimeWireGlitch = {-7, 0, 0, 0};
            saver = s.createNode("Saver")->addBehaviour<ShipSaver>();
            saver->shopParent = shop;
            saver->MotherBlockPrefab = core;
            platform::Node* coreNode = s.createNode("MotherBlock");
            coreNode->setPosition(Common::CellToWorld(kCore));
            coreBlock = coreNode->addBehaviour<MotherBlock>();
            coreBlock->Player = true;
            coreBlock->def.size = {2, 2};
            coreBlock->MaxHealth = 10;
            coreBlock->_curHealth = 10;
        });
        // The scene start replaced the host that the base SetUp made, so the global has to point
        // to the new one.
        Common::alwaysActiveMono = host;
        EnergyManager::ClearAllData();  // as the level bootstrap does
        saver->Init();
        // Starts the core, so that the tests find it listed and on its cells.
        frames(1);
    }

    /// Builds a block as the build menu does: under the ship, its ID on the map.
    Block* build(const std::shared_ptr<platform::Template>& prefab, Vector2Int cell,
                 float rotation = 0) {
        platform::Node* made = prefab->instantiate(ship, Common::CellToWorld(cell), rotation);
        Block* block = made->getBehaviour<Block>();
        // The map is marked at once with def.size as it stands, whatever the rotation, while the
        // block itself starts only with the next frame. Run one before using its state.
        cruiser::occupancyMap().Fill(cell, block->def.size, block->def.ID);
        return block;
    }
    /// Lays a wire as the wire tool does, its first point on a cell of the source's block.
    void lay(Block* from, Block* to, Vector2Int firstCell) {
        // Both blocks must have started and must carry a PowerNode. The line ends on the
        // receiver's own coordinate, but it may begin on another cell of a larger source block.
        // That difference is what a stored wire keeps as its offset.
        platform::Node* made = wireTemplate->instantiate(ship, {0, 0, 0}, 0);
        Wire* wire = made->getBehaviour<Wire>();
        wire->WireBlockID = kWire;
        made->getBehaviour<platform::LineRenderer>()->SetPositions(
            {Common::CellToWorld(firstCell), Common::CellToWorld(to->state->coordinate)});
        WireConnection::Create(from->node()->getBehaviour<PowerNode>(),
                               to->node()->getBehaviour<PowerNode>(), 5, made, wire, true);
    }

    // Walks the scene tree and not Common::AllBlocks, so a block that was built but never listed
    // is counted too.
    int countInScene(auto pick) {
        std::vector<Block*> all;
        for (const auto& top : engine.activeScene().root()->children()) {
            top->getBehavioursInChildren<Block>(all, true);
        }
        return static_cast<int>(std::count_if(all.begin(), all.end(), pick));
    }
    // Matches part of a message, so a test can name just the ID or the words it cares about.
    bool loggedContaining(const std::string& text) const {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& e) { return e.find(text) != std::string::npos; });
    }
};

// Shop order is armour, plate, wire, then the long block on the hidden page. The wire goes to a
// list of its own, and the core, which is no shop item, closes the block list with ID 99.
TEST_F(ShipSaverTest, IndexingFindsEveryItemAndEndsTheBlockListWithTheCore) {
    ASSERT_EQ(saver->BuildItems.size(), 4u);
    EXPECT_EQ(saver->BuildItems[3]->ID, kLong);  // under an inactive page
    const std::vector<int> blockIds = [&] {
        std::vector<int> ids;
        for (const auto& pair : saver->ID_BLOCK_PAIRS) ids.push_back(pair.value1);
        return ids;
    }();
    EXPECT_EQ(blockIds, (std::vector<int>{kArmour, kPlate, kLong, 99}));
    EXPECT_EQ(saver->ID_BLOCK_PAIRS.back().value2, core);
    ASSERT_EQ(saver->ID_WIRE_PAIRS.size(), 1u);
    EXPECT_EQ(saver->ID_WIRE_PAIRS[0].value1, kWire);
    EXPECT_EQ(Common::GetBuildItemByID(kLong), saver->BuildItems[3].get());
    EXPECT_EQ(Common::GetBuildItemByID(kWire), saver->BuildItems[2].get());

    saver->Init();  // from scratch, not appended
    EXPECT_EQ(saver->ID_BLOCK_PAIRS.size(), 4u);
    EXPECT_EQ(saver->BuildItems.size(), 4u);
    EXPECT_TRUE(errors.empty());

    // The error list was empty just above, so the message must come from this lookup. An unknown
    // ID gives null.
    EXPECT_EQ(Common::GetBuildItemByID(41), nullptr);
    EXPECT_TRUE(loggedContaining("41"));
}

TEST_F(ShipSaverTest, ADuplicateItemIdKeepsTheFirstItemAndIsLogged) {
    BuildItem* first = saver->BuildItems[0].get();
    // Shares the ID of the first item but has another prefab. Both stay in BuildItems, and the
    // lookup by ID still gives the first.
    item(kArmour, plate);
    saver->Init();
    EXPECT_EQ(saver->BuildItems.size(), 5u);
    EXPECT_EQ(Common::GetBuildItemByID(kArmour), first);
    EXPECT_TRUE(loggedContaining("7"));

    // With the flag set, Init() leaves the lists alone: item 77 is not picked up and the count
    // stays at 5.
    saver->initialized = true;
    item(77, plate);
    saver->Init();
    EXPECT_EQ(saver->BuildItems.size(), 5u);
}

TEST_F(ShipSaverTest, ACruiserRebuildsThroughBytesOnTheSameCellsTurnsMarksAndWire) {
    Block* a = build(armour, {12, 10});
    // Lies on (12, 11) and (13, 11). Its pattern is one-sided, so a lost or wrong turn would show
    // in the connection matrix.
    Block* turned = build(longBlock, {12, 11}, 270);
    frames(1);
    lay(turned, a, {13, 11});
    // Copies, because level() destroys these blocks before the comparison.
    const core::BoolMatrix pattern = *turned->state->connectionMatrix;
    const core::Array2D<std::int32_t> marks = cruiser::occupancyMap().cells();

    const Ship saved = ShipSaver::CollectShipData();
    ASSERT_TRUE(saved.blocks && saved.wires);
    // Blocks are stored in list order with the core first.
    EXPECT_EQ(*saved.blocks, (std::vector<SaveBlock>{{99, SerializableCell(kCore), 0},
                                                     {kArmour, SerializableCell({12, 10}), 0},
                                                     {kLong, SerializableCell({12, 11}), 270}}));
    SaveWire wire;
    wire.fromPoint = SerializableCell({12, 11});
    wire.toPoint = SerializableCell({12, 10});
    // The first point lies on (13, 11) and the source block on (12, 11), which leaves (1, 0).
    wire.offset = SerializableCell({1, 0});
    wire.ID = kWire;
    EXPECT_EQ(*saved.wires, std::vector<SaveWire>{wire});

    const Ship stored = nrbf::fromBytes<Ship>(nrbf::toBytes(saved), "layout");
    level();
    ShipLayout::LoadShipToScene(stored);
    // The marks must be complete as soon as the load returns, before any frame has started the new
    // blocks.
    EXPECT_EQ(cruiser::occupancyMap().cells(), marks);
    frames(1);
    EXPECT_TRUE(EnergyManager::wireConnections.empty());  // wires wait for the blocks
    frames(2);

    // Collecting the rebuilt ship must give the same record, so saving and loading again changes
    // nothing.
    EXPECT_EQ(ShipSaver::CollectShipData(), saved);
    EXPECT_EQ(cruiser::occupancyMap().cells(), marks);
    EXPECT_EQ(countInScene([](Block* b) { return dynamic_cast<MotherBlock*>(b) != nullptr; }), 1);
    // The list order is kept: the core is 0, the armour 1 and the long block 2.
    const Block* rebuilt = Common::AllBlocks[2];
    // The node may report the same turn as another angle, so it is brought into one turn before
    // comparing.
    EXPECT_FLOAT_EQ(ShipLayout::StoredRotation(rebuilt->node()->rotation()), 270);
    EXPECT_EQ(*rebuilt->state->connectionMatrix, pattern);
    EXPECT_EQ(rebuilt->node()->parent(), ship);

    ASSERT_EQ(EnergyManager::wireConnections.size(), 1u);
    const WireConnection& wc = *EnergyManager::wireConnections[0];
    EXPECT_EQ(wc.source.get(), rebuilt->node()->getBehaviour<PowerNode>());
    EXPECT_EQ(wc.receiver.get(), Common::AllBlocks[1]->node()->getBehaviour<PowerNode>());
    EXPECT_FLOAT_EQ(wc.energyPerSec, 5);
    EXPECT_EQ(wc.wire->WireBlockID, kWire);
    EXPECT_EQ(wc.wireTransform->parent(), ship);
    const platform::LineRenderer& line = *wc.lineRend;
    ASSERT_EQ(line.positionCount(), 2);
    glm::vec3 start = Common::CellToWorld(Vector2Int{13, 11});
    glm::vec3 end = Common::CellToWorld(Vector2Int{12, 10});
    // The depth comes from the wire tool's wiresZ and not from the stored layout.
    start.z = end.z = -3;
    EXPECT_EQ(line.GetPosition(0), start);
    EXPECT_EQ(line.GetPosition(1), end);
    EXPECT_EQ(Common::GetVectorFromBlock(line, "_GlitchSpeed"), (glm::vec4{-7, 0, 0, 0}));
    EXPECT_TRUE(errors.empty());
}

// The stored core record has another cell and another turn on purpose. Neither may reach the core
// that already stands in the level.
TEST_F(ShipSaverTest, TheCoreIsNeverBuiltByALoadAndKeepsItsCells) {
    Ship stored;
    stored.blocks = std::vector<SaveBlock>{{99, SerializableCell({3, 3}), 90},
                                           {kArmour, SerializableCell({12, 10}), 0}};
    stored.wires.reset();  // an older layout without wires
    ShipLayout::LoadShipToScene(stored);
    frames(3);

    EXPECT_EQ(countInScene([](Block* b) { return dynamic_cast<MotherBlock*>(b) != nullptr; }), 1);
    EXPECT_EQ(coreBlock->state->coordinate, kCore);
    EXPECT_FLOAT_EQ(coreBlock->node()->rotation(), 0);
    EXPECT_EQ(cruiser::occupancyMap().Get({3, 3}), CellMap::Free);
    // Two opposite corners of the 2x2 core show that its footprint is still marked.
    for (Vector2Int c : {kCore, Vector2Int{11, 11}}) EXPECT_EQ(cruiser::occupancyMap().Get(c), 99);
    EXPECT_EQ(cruiser::occupancyMap().Get({12, 10}), kArmour);
    // The core and the one armour block.
    EXPECT_EQ(Common::AllBlocks.size(), 2u);
    EXPECT_TRUE(EnergyManager::wireConnections.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(ShipSaverTest, FaultyRecordsAreSkipped) {
    build(armour, {12, 10});
    build(plate, {13, 10});
    build(armour, {12, 12});
    frames(1);
    // Taken before the loads, so that any block or wire node left behind by a faulty record shows
    // as a higher count.
    const std::size_t shipChildren = ship->childCount();

    auto wireRecord = [](Vector2Int from, Vector2Int to, int id) {
        SaveWire w;
        w.fromPoint = SerializableCell(from);
        w.toPoint = SerializableCell(to);
        w.ID = id;
        return w;
    };
    struct Case {
        const char* name;
        std::vector<SaveBlock> blocks;
        std::vector<SaveWire> wires;
        const char* logged;  // null: skipped without a word
    };
    // Each case holds one faulty record, and the wire cases start from the armour at (12, 10), so
    // only the far end or the ID can be at fault. The plate at (13, 10) stands for a block that
    // cannot take a wire.
    const Case cases[] = {
        {"block of an unknown ID", {{41, SerializableCell({5, 5}), 0}}, {}, "41"},
        {"wire of an unknown ID", {}, {wireRecord({12, 10}, {12, 12}, 42)}, "42"},
        {"wire to an empty cell", {}, {wireRecord({12, 10}, {15, 15}, kWire)}, "no block"},
        {"wire to a block without a node", {}, {wireRecord({12, 10}, {13, 10}, kWire)}, "node"},
        {"wire without points", {}, {SaveWire{}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the messages of the case before, so a match below belongs to this one.
        errors.clear();
        Ship stored;
        stored.blocks = c.blocks;
        stored.wires = c.wires;
        ShipLayout::LoadShipToScene(stored);
        frames(3);
        // The load starts from an empty map; only the core's four cells are marked again.
        const auto& cells = cruiser::occupancyMap().cells().cells();
        // The blocks built above still stand, but their marks are gone, since the load resets the
        // map and these records place nothing.
        EXPECT_EQ(std::count(cells.begin(), cells.end(), CellMap::Free),
                  static_cast<std::ptrdiff_t>(cells.size()) - 4);
        EXPECT_EQ(ship->childCount(), shipChildren);
        EXPECT_TRUE(EnergyManager::wireConnections.empty());
        if (c.logged) {
            EXPECT_TRUE(loggedContaining(c.logged));
        } else {
            EXPECT_TRUE(errors.empty());
        }
    }
}

TEST_F(ShipSaverTest, WithoutTheWireToolAWireIsDrawnWithTheToolsDefaults) {
    // Leaves no tool to take the depth and the glitch speed from.
    engine.destroy(Common::wireBuilder->node());
    build(armour, {12, 10});
    build(armour, {12, 11});
    frames(1);
    SaveWire w;
    w.fromPoint = SerializableCell({12, 10});
    w.toPoint = SerializableCell({12, 11});
    w.ID = kWire;
    Ship stored;
    // An empty list builds nothing, so the wire has to find the two blocks that already stand.
    stored.blocks = std::vector<SaveBlock>{};
    stored.wires = std::vector<SaveWire>{w};
    ShipLayout::LoadShipToScene(stored);
    frames(3);
    ASSERT_EQ(EnergyManager::wireConnections.size(), 1u);
    const platform::LineRenderer& line = *EnergyManager::wireConnections[0]->lineRend;
    ASSERT_EQ(line.positionCount(), 2);
    EXPECT_EQ(line.GetPosition(0), Common::CellToWorld(Vector2Int{12, 10}));  // no offset: z 0
    // -2 is the value used without a tool, where the tool in level() would have given -7.
    EXPECT_EQ(Common::GetVectorFromBlock(line, "_GlitchSpeed"), (glm::vec4{-2, 0, 0, 0}));
}

// level() has already filled the lists, so the message can only appear if the load indexes the
// items again and finds none.
TEST_F(ShipSaverTest, EmptyTemplateListsAreLoggedWhenSearched) {
    saver->shopParent = nullptr;
    saver->MotherBlockPrefab = nullptr;
    Ship stored;
    stored.blocks = std::vector<SaveBlock>{};
    SaveWire w;
    // Both ends lie on the core, so the wire record itself names occupied cells and the search for
    // its template is what fails.
    w.fromPoint = SerializableCell(kCore);
    w.toPoint = SerializableCell({11, 11});
    w.ID = kWire;
    stored.wires = std::vector<SaveWire>{w};
    ShipLayout::LoadShipToScene(stored);
    frames(3);
    EXPECT_TRUE(loggedContaining("CANNOT SEARCH IN EMPTY"));
    EXPECT_TRUE(EnergyManager::wireConnections.empty());
}

// With no block at the source there is no cell to store. The whole record stays at its defaults,
// without the wire's ID, even though the receiver has a block.
TEST_F(ShipSaverTest, AWireFromANodeOnNoBlockIsStoredWithoutPoints) {
    Block* a = build(armour, {12, 10});
    frames(1);
    platform::Node* loose = engine.activeScene().createNode("Loose");
    PowerNode* node = loose->addBehaviour<PowerNode>();
    platform::Node* made = wireTemplate->instantiate(ship, {0, 0, 0}, 0);
    Wire* wire = made->getBehaviour<Wire>();
    wire->WireBlockID = kWire;
    WireConnection::Create(node, a->node()->getBehaviour<PowerNode>(), 5, made, wire, true);
    EXPECT_EQ(ShipSaver::CollectShipData().wires, std::vector<SaveWire>{SaveWire{}});
}

TEST_F(ShipSaverTest, DeletingTheShipEmptiesTheShipParentTheNetworkAndTheBlockList) {
    Block* a = build(armour, {12, 10});
    Block* b = build(armour, {12, 11});
    frames(1);
    lay(a, b, {12, 10});
    // The block list and the network are empty as soon as the call returns, while the nodes under
    // the ship are checked only after a frame.
    ShipSaver::DeleteCurrentShip();
    // The core is dropped from the list as well, although its node stays in the scene.
    EXPECT_TRUE(Common::AllBlocks.empty());
    EXPECT_TRUE(EnergyManager::wireConnections.empty());
    EXPECT_TRUE(EnergyManager::powerNodes.empty());
    frames(1);
    EXPECT_EQ(ship->childCount(), 0u);
    EXPECT_TRUE(Common::motherBlock);  // the core stands outside the ship parent
}

}  // namespace
