#pragma once
// The cruiser layout saver on the main scene: indexes the build items by ID, collects the
// attached cruiser into a stored layout, and rebuilds a stored layout in the scene.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/value_pair.h"
#include "cruiser/layout/ship_layout.h"
#include "platform/behaviour.h"
#include "platform/clone.h"

class Block;
class BuildItem;
class Wire;

using TemplatePairs =
    std::vector<Common::ValuePair<int, std::shared_ptr<const platform::Template>>>;

class ShipSaver : public platform::Cloneable<ShipSaver> {
  public:
    std::string_view typeName() const override { return "ShipSaver"; }

    using Ship = ShipLayout::Ship;
    using SaveBlock = ShipLayout::SaveBlock;
    using SaveWire = ShipLayout::SaveWire;
    using SerializableCell = ShipLayout::SerializableCell;

    /// Block ID -> block template, the core's last.
    TemplatePairs ID_BLOCK_PAIRS;
    /// Wire ID -> wire template.
    TemplatePairs ID_WIRE_PAIRS;
    /// The build menu's root; every build item lives under it.
    platform::Ref<platform::Node> shopParent;
    /// When set, Init does nothing.
    bool initialized = false;
    /// Every build item under shopParent, inactive ones included, in scene order.
    std::vector<platform::Ref<BuildItem>> BuildItems;
    /// Build item ID -> index in BuildItems.
    std::map<int, int> idToBuildItem;
    /// The core block's template (its object is named "MotherBlock").
    std::shared_ptr<const platform::Template> MotherBlockPrefab;

    /// Rebuilds the indexes from scratch.
    void Init();
    /// The attached blocks and the network's wires as a new layout.
    static Ship CollectShipData();
    /// Destroys everything under the build menu's ship parent, clears the energy network and
    /// empties AllBlocks.
    static void DeleteCurrentShip();

    void awake() override;
    void onDestroy() override;
};

namespace ShipLayout {

/// One record per block of AllBlocks, in order.
std::vector<SaveBlock> CollectBlocks();
/// One record per connection of the energy network, in order.
std::vector<SaveWire> CollectWires();
SaveBlock MakeSaveBlock(const Block& block);
/// A wire missing its connection, an end or an end's block keeps the defaults (no points).
SaveWire MakeSaveWire(const Wire& wire);

/// Rebuilds the layout: blocks now, wires two frames later on the always-active host.
void LoadShipToScene(const Ship& ship);
/// Instantiates one block (never the core) and marks its footprint.
void Create(const SaveBlock& record);
/// Lays one wire between the blocks at its two cells.
void Create(const SaveWire& record);

}  // namespace ShipLayout

namespace Common {
/// The saver of the running level; registered when it is created.
inline platform::Ref<ShipSaver> shipSaver;

/// The build item of an ID, or null (logged) when no item carries it.
BuildItem* GetBuildItemByID(int blockID);
}  // namespace Common
