/*
 * Wakes a small wiring scene and gives tests helpers that act on it through the menu and the wire
 * builder. SetUp creates the builder, its toggle group and the menu inactive, links their fields
 * and then switches them on, before the services are installed. From there battery() supplies ends
 * for wires, press() selects a cell and builds on it, and lay() chains two presses and returns the
 * connection they added to the shared list. Money, the menu flag, the last highlight, the grid
 * geometry and the occupancy map live outside the scene, so TearDown resets them for the next
 * test.
 */
#pragma once
// A running scene with the build menu, the wire tool and its toggle group, a wire item and
// blocks carrying energy nodes on grid cells.

#include <memory>
#include <string>
#include <vector>

#include "../../cruiser/cruiser_fixture.h"
#include "../../support/service_double.h"
#include "core/common_render.h"
#include "core/common_state.h"
#include "cruiser/build/build_item.h"
#include "cruiser/build/build_menu.h"
#include "cruiser/build/build_services.h"
#include "energy/power_node.h"
#include "energy/wire.h"
#include "energy/wire_connection.h"
#include "energy/wiring/wire_builder.h"
#include "level/level_services.h"
#include "platform/node.h"
#include "platform/render/line_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "presentation/hud_controls.h"

namespace wiring_testing {

constexpr int kBattery = 5;
// Left out of the builder's GoodAnchors, so a cell with this code is refused even when a node
// stands on it.
constexpr int kArmour = 7;
constexpr int kWireID = 300;
constexpr int kWireRate = 10;
constexpr int kWirePrice = 4;
// Differs from the cell marker's z of 5, so positions match only after z has been replaced, as
// wirePoint() does.
constexpr float kWiresZ = -2;

class WiringTest : public cruiser_testing::CruiserTest {
  protected:
    // The fixture owns none of the objects behind these pointers. Each test gets a new fixture
    // object, so they start as null until SetUp fills them.
    BuildMenu* menu = nullptr;
    WireBuilder* builder = nullptr;
    // The build menu's other tools, which these tests leave out.
    QuietService<SellTool> quietSellTool;
    QuietService<HelpDisplay> quietHelp;
    ToggleGroup* group = nullptr;
    BuildItem* wireItem = nullptr;
    platform::Node* ship = nullptr;
    platform::Node* marker = nullptr;
    platform::Node* firstMarker = nullptr;
    platform::Node* offer = nullptr;
    platform::Button* button = nullptr;
    std::vector<std::string> infos;
    int infoSubscription = 0;

    void SetUp() override {
        CruiserTest::SetUp();
        platform::Scene& s = engine.activeScene();
        ship = s.createNode("Ship");
        platform::Node* cells = s.createNode("CheckCells");
        marker = cells->createChild("Selection");
        marker->setPosition({0, 0, 5});
        button = s.createNode("BuildButton")->addBehaviour<platform::Button>();
        auto cell = std::make_unique<platform::Node>("CheckCell");
        cell->addBehaviour<platform::SpriteRenderer>();

        platform::Node* groupNode = s.createNode("Tools");
        // Stays inactive until the toggles exist and the builder is linked to the group, so
        // neither wakes half configured.
        groupNode->setActive(false);
        group = groupNode->addBehaviour<ToggleGroup>();
        for (int k = 0; k < 3; ++k) {
            group->toggles.emplace_back(
                groupNode->createChild("Toggle")->addBehaviour<platform::Image>());
        }
        firstMarker = s.createNode("FirstPoint");
        firstMarker->setActive(false);
        offer = s.createNode("ReverseOffer");
        offer->setActive(false);

        platform::Node* builderNode = s.createNode("WireBuilder");
        builderNode->setActive(false);
        builder = builderNode->addBehaviour<WireBuilder>();
        builder->toolGroup = group;
        builder->wiresZ = kWiresZ;
        builder->Selection = firstMarker;
        builder->reverseWireOffer = offer;
        builder->GoodAnchors = NumberEnumeration({}, {kBattery});
        builderNode->setActive(true);
        groupNode->setActive(true);

        platform::Node* menuNode = s.createNode("BuildMenu");
        menuNode->setActive(false);
        menu = menuNode->addBehaviour<BuildMenu>();
        menu->CellSelection = marker;
        menu->checkCellPrefab = std::make_shared<platform::Template>(std::move(cell));
        menu->ShipParent = ship;
        menu->buildButton = button;
        menu->checkCellsNum = 3;
        // Cells used by the tests have to fit in this map; the farthest is x = 13, the second half
        // of a two-cell block.
        menu->MapSize = {20, 20};
        menu->coordinatesZero = {-0.5f, -0.5f};
        menuNode->setActive(true);

        auto wireRoot = std::make_unique<platform::Node>("WireKind");
        wireRoot->addBehaviour<platform::LineRenderer>();
        // The Wire sits on a child while the line is on the root, so a copy has to be searched
        // below its root to find the Wire.
        Wire* kind = wireRoot->createChild("Body")->addBehaviour<Wire>();
        kind->nrgPerSec = kWireRate;
        kind->WireBlockID = kWireID;
        wireItem = s.createNode("WireButton")->addBehaviour<BuildItem>();
        wireItem->prefab = std::make_shared<platform::Template>(std::move(wireRoot));
        wireItem->isWire = true;
        wireItem->ID = kWireID;
        wireItem->price = kWirePrice;

        // What the level's bootstrap does once the scene has woken.
        level::installServices(*builder->node());
        // Subscribed last, so messages logged during setup do not reach infos. Other levels are
        // left out, which lets tests compare the whole list.
        infoSubscription = platform::Log::subscribe([this](const platform::LogEntry& e) {
            if (e.level == platform::LogLevel::Info) infos.push_back(e.message);
        });
    }
    void TearDown() override {
        // The callback captures this fixture, so it has to go before the fixture does.
        platform::Log::unsubscribe(infoSubscription);
        // A static that would otherwise carry a wire of this scene into the next test.
        WireConnection::lastHighlighted.reset();
        Common::isInBuildMenu = false;
        Common::money = 0;
        CruiserTest::TearDown();
        core::gridGeometry() = core::GridGeometry{};
        // Drops the codes that battery() and the tests wrote, which would make empty cells look
        // occupied later.
        cruiser::RecreateOccupancyMap();
    }

    /// A block with an energy node on a cell, marked in the map with code; started.
    PowerNode* battery(Vector2Int cell, Vector2Int size = {1, 1}, int code = kBattery) {
        Block* block = add(cell, size);
        PowerNode* node = block->node()->addBehaviour<PowerNode>();
        node->size = size;
        node->hasDisablableMaterial = false;
        // The scene and the map are filled separately, and a wire end needs both. A size of {2, 1}
        // at (12, 4) marks (12, 4) and (13, 4), so either cell leads to the same node.
        cruiser::occupancyMap().Fill(cell, size, code);
        frames(1);
        return node;
    }
    /// Selects the cell as a tap would, then presses the build button.
    void press(Vector2Int cell) {
        // Goes through world coordinates so that the menu's own conversion back to a cell is
        // exercised. The build button's state is not consulted.
        const glm::vec3 centre = Common::CellToWorld(cell);
        menu->SelectCellAt({centre.x, centre.y});
        menu->BuildSelected();
    }
    /// A wire laid through the tool while the menu is open.
    std::shared_ptr<WireConnection> lay(Vector2Int from, Vector2Int to) {
        // Comparing sizes keeps a refused attempt from returning an older wire. Both presses are
        // made regardless: if the first is refused, a suitable second cell becomes the first
        // point.
        const std::size_t before = EnergyManager::wireConnections.size();
        press(from);
        press(to);
        return EnergyManager::wireConnections.size() > before
                   ? EnergyManager::wireConnections.back()
                   : nullptr;
    }
    static glm::vec3 wirePoint(Vector2Int cell) {
        const glm::vec3 c = Common::CellToWorld(cell);
        return {c.x, c.y, kWiresZ};
    }
    static float glitch(const WireConnection& wc) {
        // Read from the renderer's own property block, so the value belongs to this one wire.
        return Common::GetVectorFromBlock(*wc.lineRend, "_GlitchSpeed").x;
    }
    static float highlight(const WireConnection& wc) {
        return Common::GetFloatFromBlock(*wc.lineRend, WireConnection::highlightParamName);
    }
};

}  // namespace wiring_testing
