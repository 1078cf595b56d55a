/*
 * Turns the shop's build items into lookup tables, and gathers or clears the cruiser in the scene.
 * Init fills the tables, which then serve both GetBuildItemByID and the rebuilding of stored
 * layouts, so it has to run before either. The saver registers itself in a shared reference
 * through which the lookups reach it.
 */
#include "cruiser/layout/ship_saver.h"

#include <string>

#include "core/common_log.h"
#include "cruiser/block.h"
#include "cruiser/block_registry.h"
#include "cruiser/build/build_item.h"
#include "cruiser/build/build_menu.h"
#include "cruiser/cell_map.h"
#include "energy/energy_manager.h"
#include "platform/engine.h"
#include "platform/node.h"

void ShipSaver::awake() {
    Common::shipSaver = this;
}

void ShipSaver::onDestroy() {
    // Another saver may have registered since; only the current one clears the reference.
    if (Common::shipSaver.get() == this) Common::shipSaver.reset();
}

void ShipSaver::Init() {
    if (initialized) return;
    // Repeated calls would otherwise append every template pair again.
    BuildItems.clear();
    idToBuildItem.clear();
    ID_BLOCK_PAIRS.clear();
    ID_WIRE_PAIRS.clear();

    std::vector<BuildItem*> found;
    if (const platform::Node* root = shopParent.get()) {
        root->getBehavioursInChildren<BuildItem>(found, true);
    }
    for (BuildItem* item : found) {
        // Taken before the append, so it is the position this item is about to get.
        const int index = static_cast<int>(BuildItems.size());
        BuildItems.emplace_back(item);
        // Two items with one ID are a content fault: the first keeps the ID.
        if (!idToBuildItem.try_emplace(item->ID, index).second) {
            // The later item still stays in BuildItems and in its pair list.
            Common::DebugLogError("Two build items carry the ID " + std::to_string(item->ID));
        }
        (item->isWire ? ID_WIRE_PAIRS : ID_BLOCK_PAIRS).emplace_back(item->ID, item->prefab);
    }
    // The core block takes its ID when it starts, so its template reads 0 until then: the
    // pair carries the ID every started core block has.
    ID_BLOCK_PAIRS.emplace_back(CellMap::MotherBlockID, MotherBlockPrefab);
}

ShipSaver::Ship ShipSaver::CollectShipData() {
    Ship ship;
    ship.blocks = ShipLayout::CollectBlocks();
    ship.wires = ShipLayout::CollectWires();
    return ship;
}

void ShipSaver::DeleteCurrentShip() {
    if (const BuildMenu* menu = Common::buildMenu.get()) {
        if (const platform::Node* parent = menu->ShipParent.get()) {
            for (const auto& child : parent->children()) platform::engine().destroy(child.get());
        }
    }
    // The registries are emptied here directly, so a layout collected right afterwards has no
    // blocks left from the old cruiser.
    EnergyManager::ClearAllData();
    Common::AllBlocks.clear();
}

namespace Common {

BuildItem* GetBuildItemByID(int blockID) {
    const ShipSaver* saver = shipSaver.get();
    if (!saver) {
        DebugLogError("No layout saver to find the build item " + std::to_string(blockID));
        return nullptr;
    }
    // Init adds the core block only to ID_BLOCK_PAIRS, so its ID is not found here unless a build
    // item carries it too.
    const auto it = saver->idToBuildItem.find(blockID);
    if (it == saver->idToBuildItem.end()) {
        DebugLogError("No build item carries the ID " + std::to_string(blockID));
        return nullptr;
    }
    return saver->BuildItems[static_cast<std::size_t>(it->second)].get();
}

}  // namespace Common
