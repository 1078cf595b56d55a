// Saving and loading the layout of a 1,000-block cruiser (armour, batteries, stations and
// junction boxes, 500 wires): collecting it into a stored layout, and rebuilding that layout
// in a fresh level until its wires are laid, two frames after its blocks.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/common_grid.h"
#include "core/common_state.h"
#include "cruiser/block.h"
#include "cruiser/block_registry.h"
#include "cruiser/build/build_item.h"
#include "cruiser/build/build_menu.h"
#include "cruiser/cell_map.h"
#include "cruiser/layout/ship_saver.h"
#include "cruiser/mother_block.h"
#include "energy/energy_manager.h"
#include "energy/junction_box.h"
#include "energy/power_node.h"
#include "energy/power_station.h"
#include "energy/wire.h"
#include "energy/wire_connection.h"
#include "energy/wireless_arc.h"
#include "energy/wiring/wire_builder.h"
#include "platform/clone.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/render/line_renderer.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr Vector2Int kOrigin{80, 80};
constexpr int kColumns = 40;
constexpr int kRows = 25;
constexpr Vector2Int kCore{kOrigin.x + 18, kOrigin.y + 12};  // 2x2, inside the rectangle
// Counts the core as one block, so 999 others are placed around it.
constexpr int kBlocks = 1000;
constexpr int kWires = 500;
// A rebuild that has not laid its wires by then is broken, not slow.
constexpr int kMaxFrames = 10;

// The value serves as the block's ID, as its mark in the occupancy map and, less one, as its index
// in blocks_. The numbers must therefore run from 1 without gaps, in the order the constructor
// builds the templates.
enum Kind : int { Armour = 1, Battery = 2, Station = 3, Box = 4 };
// Has to differ from the four block IDs, since wires and blocks are sold in the same shop.
constexpr int kWireID = 500;

class Host : public platform::Behaviour {};

// Armour gets no power node, so the pointer stays null and the energy setup is skipped. The other
// three kinds are set up through the same PowerNode pointer, each starting with 20 of 100 energy.
std::shared_ptr<platform::Template> blockTemplate(Kind kind,
                                                  const std::shared_ptr<platform::Template>& arc) {
    auto root = std::make_unique<platform::Node>("Block");
    Block* block = root->addBehaviour<Block>();
    block->Player = true;
    block->def.ID = kind;
    block->MaxHealth = 10;
    block->_curHealth = 10;
    PowerNode* node = nullptr;
    if (kind == Battery) node = root->addBehaviour<PowerNode>();
    if (kind == Station) node = root->addBehaviour<PowerStation>();
    if (kind == Box) {
        auto* box = root->addBehaviour<JunctionBox>();
        box->Lightning = arc;
        node = box;
    }
    if (node) {
        node->maxEnergy = 100;
        node->_energy = 20;
    }
    return std::make_shared<platform::Template>(std::move(root));
}

std::shared_ptr<platform::Template> arcTemplate() {
    auto root = std::make_unique<platform::Node>("Arc");
    root->addBehaviour<WirelessArc>();
    return std::make_shared<platform::Template>(std::move(root));
}

std::shared_ptr<platform::Template> wireTemplate() {
    auto root = std::make_unique<platform::Node>("Wire");
    root->addBehaviour<platform::LineRenderer>();
    root->addBehaviour<Wire>()->nrgPerSec = 5;
    return std::make_shared<platform::Template>(std::move(root));
}

std::shared_ptr<platform::Template> coreTemplate() {
    auto root = std::make_unique<platform::Node>("MotherBlock");
    MotherBlock* core = root->addBehaviour<MotherBlock>();
    core->Player = true;
    core->def.size = {2, 2};
    core->MaxHealth = 100;
    core->_curHealth = 100;
    return std::make_shared<platform::Template>(std::move(root));
}

// The order of the tests decides shared multiples: 50 is a box though it divides by 10, and 20 is
// a station though it divides by 4. Over n = 0 to 998 this gives 40 boxes, 80 stations, 200
// batteries and 679 armour blocks.
Kind kindOf(int n) {
    if (n % 25 == 0) return Box;
    if (n % 10 == 0) return Station;
    if (n % 4 == 0) return Battery;
    return Armour;
}

/// Levels with the build menu, the shop, the wire tool and the saver, and the cruiser built in
/// the first of them as the build menu and the wire tool would build it.
class Bench {
  public:
    Bench() {
        platform::Log::setStderrEnabled(false);
        logSubscription_ = platform::Log::subscribe([this](const platform::LogEntry& e) {
            // Only the first error is kept, since later ones may merely follow from it.
            // LayoutCollectAndRebuild fails its run with this message.
            if (e.level == platform::LogLevel::Error && firstError_.empty())
                firstError_ = e.message;
        });
        const auto arc = arcTemplate();
        for (Kind kind : {Armour, Battery, Station, Box})
            blocks_.push_back(blockTemplate(kind, arc));
        NewLevel();
        BuildCruiser();
        // Taken once the cruiser is complete: the rebuilt ship is compared with this layout, and
        // RunUntilWired takes the number of wires to wait for from it.
        original_ = ShipSaver::CollectShipData();
    }
    ~Bench() {
        // The registries below are static and outlive the bench, so they are cleared for the next
        // one. The level is left first, while the engine still exists. The log listener captures
        // this object and must be removed before it goes.
        engine_.startScene("Empty", {});
        EnergyManager::ClearAllData();
        EnergyManager::SetCellLookup(nullptr);
        Common::AllBlocks.clear();
        Common::island.clear();
        Common::uncollected.clear();
        Common::alwaysActiveMono.reset();
        platform::Log::unsubscribe(logSubscription_);
    }

    platform::Engine& engine() { return engine_; }
    const ShipSaver::Ship& original() const { return original_; }
    const std::string& firstError() const { return firstError_; }

    /// A fresh main scene as a level starts it: empty registries and map, the started core.
    void NewLevel() {
        // Cleared before the scene starts, because the new blocks and wires are registered in the
        // same static places. Anything left over would mix two levels and make RunUntilWired count
        // old wires.
        EnergyManager::ClearAllData();
        Common::AllBlocks.clear();
        cruiser::RecreateOccupancyMap();
        engine_.startScene("Main", [this](platform::Scene& s) {
            Common::alwaysActiveMono = s.createNode("Always")->addBehaviour<Host>();
            // Replaced with every level; a ship node kept from an earlier scene must not be used
            // as a parent.
            ship_ = s.createNode("Ship");
            BuildMenu* menu = s.createNode("BuildMenu")->addBehaviour<BuildMenu>();
            menu->ShipParent = ship_;
            platform::Node* shop = s.createNode("Shop");
            for (const auto& prefab : blocks_) {
                // The ID is read from the prefab's own block, so a shop item and the block it
                // places cannot disagree.
                item(shop, prefab->prototype().getBehaviour<Block>()->def.ID, prefab, false);
            }
            item(shop, kWireID, wire_, true);
            s.createNode("WireTool")->addBehaviour<WireBuilder>()->wiresZ = -1;
            ShipSaver* saver = s.createNode("Saver")->addBehaviour<ShipSaver>();
            saver->shopParent = shop;
            saver->MotherBlockPrefab = core_;
            // The core is placed without a parent, while the other blocks go under the ship node.
            core_->instantiate(nullptr, Common::CellToWorld(kCore), 0);
        });
        // Init runs only after the callback has given the saver its shop and core prefab. The
        // frame after it lets the level run once before anything is built or loaded.
        Common::shipSaver.get()->Init();
        engine_.frame(kFrame);
    }

    /// Frames until the rebuilt wires are all laid; false if they never are.
    bool RunUntilWired() {
        // At least one frame is run before the wires are counted. It returns as soon as the 500 of
        // the original are there, so the time measured by the caller includes just the frames that
        // were needed.
        for (int i = 0; i < kMaxFrames; ++i) {
            engine_.frame(kFrame);
            if (EnergyManager::wireConnections.size() >= original_.wires->size()) return true;
        }
        return false;
    }

  private:
    static void item(platform::Node* shop, int id, std::shared_ptr<platform::Template> prefab,
                     bool isWire) {
        BuildItem* made = shop->createChild("Item")->addBehaviour<BuildItem>();
        made->ID = id;
        made->prefab = std::move(prefab);
        made->isWire = isWire;
    }

    void BuildCruiser() {
        std::vector<Vector2Int> cells;
        for (int y = 0; y < kRows; ++y) {
            for (int x = 0; x < kColumns; ++x) {
                const Vector2Int cell{kOrigin.x + x, kOrigin.y + y};
                // With the core at (98, 92) this leaves out x 98 to 99 and y 92 to 93, four cells.
                const bool underCore = cell.x >= kCore.x && cell.x < kCore.x + 2 &&
                                       cell.y >= kCore.y && cell.y < kCore.y + 2;
                if (!underCore) cells.push_back(cell);
            }
        }
        // The core's cells are taken: a short row on top makes up the thousand.
        for (int x = 0; static_cast<int>(cells.size()) < kBlocks - 1; ++x) {
            // The rectangle gives 1,000 - 4 = 996 cells, so three more go on row 105, at x 80 to
            // 82. That makes 999, and the core is the thousandth.
            cells.push_back({kOrigin.x + x, kOrigin.y + kRows});
        }
        std::vector<PowerNode*> nodes;
        for (int n = 0; n < static_cast<int>(cells.size()); ++n) {
            const auto& prefab = blocks_[static_cast<std::size_t>(kindOf(n) - 1)];
            // Rotations cycle through 0, 90, 180 and 270 degrees, so n = 6 is turned by 180.
            platform::Node* made = prefab->instantiate(ship_, Common::CellToWorld(cells[n]),
                                                       static_cast<float>(90 * (n % 4)));
            cruiser::occupancyMap().Fill(cells[n], {1, 1}, kindOf(n));
            // Armour has no power node and stays out of the list, so wires are drawn between power
            // blocks only.
            if (PowerNode* node = made->getBehaviour<PowerNode>()) nodes.push_back(node);
        }
        // The blocks get a frame of their own before any wire is laid between them.
        engine_.frame(kFrame);

        platform::Random& random = engine_.random();
        const int count = static_cast<int>(nodes.size());
        // Only a wire really laid is counted; a rejected pair is simply drawn again. The loop ends
        // because 320 power blocks offer 51,040 pairs for 500 wires.
        for (int laid = 0; laid < kWires;) {
            // The index is valid only because the upper bound of Range is left out.
            PowerNode* from = nodes[static_cast<std::size_t>(random.Range(0, count))];
            PowerNode* to = nodes[static_cast<std::size_t>(random.Range(0, count))];
            // The wire tool joins two nodes once, in either direction.
            if (from == to || from->IsConnectedTo(to)) continue;
            platform::Node* made = wire_->instantiate(ship_, {0, 0, 0}, 0);
            Wire* wire = made->getBehaviour<Wire>();
            wire->WireBlockID = kWireID;
            // The line runs between the centres of the two nodes' cells and is set before the
            // connection takes over the wire.
            made->getBehaviour<platform::LineRenderer>()->SetPositions(
                {Common::CellToWorld(from->thisCell), Common::CellToWorld(to->thisCell)});
            WireConnection::Create(from, to, 5, made, wire, true);
            ++laid;
        }
        engine_.frame(kFrame);
    }

    // Declared first and so destroyed last, after the templates and the stored layout.
    platform::Engine engine_{11};
    int logSubscription_ = 0;
    std::string firstError_;
    std::vector<std::shared_ptr<platform::Template>> blocks_;
    std::shared_ptr<platform::Template> wire_ = wireTemplate();
    std::shared_ptr<platform::Template> core_ = coreTemplate();
    platform::Node* ship_ = nullptr;
    ShipSaver::Ship original_;
};

// Both lists are optional and are read unchecked, so the ship must come from a collected layout.
std::string label(const ShipSaver::Ship& ship) {
    return std::to_string(ship.blocks->size()) + " blocks, " + std::to_string(ship.wires->size()) +
           " wires";
}

void LayoutCollect(benchmark::State& state) {
    // The level and its cruiser are built before the loop, so only the collecting is timed.
    Bench bench;
    for (auto _ : state) {
        ShipSaver::Ship ship = ShipSaver::CollectShipData();
        benchmark::DoNotOptimize(ship);
    }
    state.SetLabel(label(bench.original()));
}
BENCHMARK(LayoutCollect)->Unit(benchmark::kMillisecond);

void LayoutCollectAndRebuild(benchmark::State& state) {
    Bench bench;
    for (auto _ : state) {
        // Must come before NewLevel, which clears the registries and the scene that the layout is
        // collected from.
        const ShipSaver::Ship ship = ShipSaver::CollectShipData();
        // Leaving the old level and opening the new one is not the layout's work.
        state.PauseTiming();
        bench.NewLevel();
        state.ResumeTiming();
        ShipLayout::LoadShipToScene(ship);
        // The clock is running again here, so the frames spent waiting for the wires belong to the
        // result.
        if (!bench.RunUntilWired()) {
            state.SkipWithError("the rebuilt wires never appeared");
            break;
        }
    }
    // Each round rebuilds what the previous one left: it must still be the cruiser built first.
    if (!(ShipSaver::CollectShipData() == bench.original())) {
        state.SkipWithError("the rebuilt cruiser differs from the one built");
    } else if (!bench.firstError().empty()) {
        state.SkipWithError(("logged: " + bench.firstError()).c_str());
    }
    state.SetLabel(label(bench.original()));
}
BENCHMARK(LayoutCollectAndRebuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
