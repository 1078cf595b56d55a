// Rebuilding a stored layout in the scene: the blocks at once, the wires two frames later,
// once the rebuilt blocks have started and registered on the grid.

#include <memory>
#include <string>
#include <utility>

#include "core/common_collections.h"
#include "core/common_log.h"
#include "core/common_render.h"
#include "core/common_state.h"
#include "core/common_time.h"
#include "cruiser/block.h"
#include "cruiser/block_registry.h"
#include "cruiser/build/build_menu.h"
#include "cruiser/cell_map.h"
#include "cruiser/layout/ship_saver.h"
#include "cruiser/mother_block.h"
#include "energy/energy_manager.h"
#include "energy/power_node.h"
#include "energy/wire.h"
#include "energy/wire_connection.h"
#include "energy/wiring/wire_builder.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/render/line_renderer.h"

namespace ShipLayout {
namespace {

constexpr int kWireDelayFrames = 2;

platform::Node* shipParent() {
    const BuildMenu* menu = Common::buildMenu.get();
    return menu ? menu->ShipParent.get() : nullptr;
}

std::shared_ptr<const platform::Template> templateOf(const TemplatePairs ShipSaver::*pairs, int id,
                                                     const char* kind) {
    const ShipSaver* saver = Common::shipSaver.get();
    std::shared_ptr<const platform::Template> found;
    if (saver) found = Common::getB(saver->*pairs, id);
    if (!found) {
        Common::DebugLogError(std::string("Skipped a stored ") + kind +
                              ": no template has the ID " + std::to_string(id));
    }
    return found;
}

}  // namespace

void Create(const SaveBlock& record) {
    const auto prefab = templateOf(&ShipSaver::ID_BLOCK_PAIRS, record.ID, "block");
    if (!prefab) return;
    const platform::Node& prototype = prefab->prototype();
    // The core block already stands in the scene.
    if (prototype.name() == "MotherBlock") return;
    if (!record.coordinate) {
        Common::DebugLogError("Skipped a stored block without a cell, ID " +
                              std::to_string(record.ID));
        return;
    }
    const Vector2Int cell = *record.coordinate;
    prefab->instantiate(shipParent(), Common::CellToWorld(cell), record.rotation);
    const Block* block = prototype.getBehaviourInChildren<Block>(true);
    cruiser::occupancyMap().Fill(cell, block ? block->def.size : Vector2Int{1, 1}, record.ID);
}

void Create(const SaveWire& record) {
    if (!record.fromPoint || !record.toPoint) return;
    const Vector2Int from = *record.fromPoint;
    const Vector2Int to = *record.toPoint;
    const platform::Node* fromBlock = Common::FindTransformByCell(from);
    const platform::Node* toBlock = Common::FindTransformByCell(to);
    if (!fromBlock || !toBlock) {
        Common::DebugLogError("Skipped a stored wire whose end cell holds no block");
        return;
    }
    const auto prefab = templateOf(&ShipSaver::ID_WIRE_PAIRS, record.ID, "wire");
    if (!prefab) return;

    platform::Node* made = platform::instantiate(prefab->prototype(), shipParent());
    auto* line = made->getBehaviourInChildren<platform::LineRenderer>(true);
    Wire* wire = made->getBehaviourInChildren<Wire>(true);
    const auto connection = WireConnection::Create(
        fromBlock->getBehaviour<PowerNode>(), toBlock->getBehaviour<PowerNode>(),
        wire ? static_cast<float>(wire->nrgPerSec) : 0.0f, made, wire, true);
    if (!connection) {
        // Refused for a missing energy node; no wire object may linger without its connection.
        platform::engine().destroy(made);
        return;
    }

    // The wire tool's look; a level without the tool draws with the tool's defaults.
    const WireBuilder fallback;
    const WireBuilder* tool = Common::wireBuilder.get();
    const WireBuilder& look = tool ? *tool : fallback;
    if (line) {
        Common::SetVectorInBlock(*line, look.wireAnimSpeedParamName, look.normalTimeWireGlitch);
    }
    if (wire) wire->WireBlockID = record.ID;
    if (line) {
        glm::vec3 start = Common::CellToWorld(Vector2Int(*(record.fromPoint + record.offset)));
        glm::vec3 end = Common::CellToWorld(to);
        start.z = look.wiresZ;
        end.z = look.wiresZ;
        line->SetPositions({start, end});
    }
}

void LoadShipToScene(const Ship& ship) {
    ShipSaver* saver = Common::shipSaver.get();
    if (!saver) {
        Common::DebugLogError("No layout saver: the stored cruiser is not rebuilt");
        return;
    }
    saver->Init();
    cruiser::RecreateOccupancyMap();
    // A core block that has already started keeps its cells; one still to start marks them
    // itself.
    if (const MotherBlock* core = Common::motherBlock.get()) {
        for (const Block* block : Common::AllBlocks) {
            if (block == core)
                cruiser::occupancyMap().Fill(core->state->coordinate, core->def.size, core->def.ID);
        }
    }
    if (ship.blocks) {
        for (const SaveBlock& record : *ship.blocks) Create(record);
    }
    platform::Behaviour* host = Common::alwaysActiveMono.get();
    if (host && ship.blocks && !ship.blocks->empty()) {
        // The blocks start at the next frame: their energy nodes join the map together once
        // they all have, not one map update each.
        auto batch = std::make_shared<EnergyMapBatch>();
        Common::doSmthLater([batch]() mutable { batch.reset(); }, 1, host);
    }
    if (!ship.wires) return;
    if (!host) {
        Common::DebugLogError("No always-active host: the stored wires are not rebuilt");
        return;
    }
    Common::doSmthLater(
        [wires = *ship.wires] {
            // Laying wires moves no block and nothing reads the energy map meanwhile: the end
            // cells come from an index of the blocks, and the map is refreshed once at the end.
            const cruiser::SteadyBlocks steady;
            const EnergyMapBatch batch;
            for (const SaveWire& record : wires) Create(record);
        },
        kWireDelayFrames, host);
}

}  // namespace ShipLayout
