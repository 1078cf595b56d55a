// What a step of the undo history keeps of wires and charges, and how it puts them back.

#include <algorithm>
#include <unordered_map>

#include "core/common_render.h"
#include "cruiser/block_registry.h"
#include "cruiser/build/build_item.h"
#include "cruiser/build/build_menu.h"
#include "cruiser/layout/ship_saver.h"
#include "cruiser/undo/undo_history.h"
#include "energy/energy_manager.h"
#include "energy/power_node.h"
#include "energy/wire.h"
#include "energy/wire_connection.h"
#include "energy/wiring/wire_builder.h"
#include "platform/node.h"
#include "platform/render/line_renderer.h"

namespace undo {
namespace {

// The place is found by address. A wire that is not in the list gives the list's size, which
// restoreOrder later takes as the end.
std::size_t indexIn(const std::vector<std::shared_ptr<WireConnection>>& list,
                    const WireConnection& wire) {
    const auto it = std::ranges::find_if(list, [&](const auto& c) { return c.get() == &wire; });
    return static_cast<std::size_t>(it - list.begin());
}

// Null when the cell holds no block or its block has no PowerNode, so callers have to check.
PowerNode* nodeAtCell(Vector2Int cell) {
    const platform::Node* block = Common::FindTransformByCell(cell);
    return block ? block->getBehaviour<PowerNode>() : nullptr;
}

// The name comes from the current wire tool, or from a default-built one while there is none. The
// returned pointer refers into that object's string, so use it at once and do not keep it.
const char* glitchName() {
    static const WireBuilder defaults;
    const WireBuilder* tool = Common::wireBuilder.get();
    return (tool ? tool->wireAnimSpeedParamName : defaults.wireAnimSpeedParamName).c_str();
}

/// Puts each item back at its recorded index: all of them out first, then in by rising index,
/// so that every index means what it meant when the items were recorded.
template <class T>
void restoreOrder(std::vector<T>& list, std::vector<std::pair<T, std::size_t>> placed) {
    for (const auto& [item, index] : placed) {
        if (const auto it = std::ranges::find(list, item); it != list.end()) list.erase(it);
    }
    // Say [A, B, C, D] lost B (1) and C (2), and the two came back as [A, D, C, B]. With both out,
    // [A, D] takes B at 1, then C at 2, which gives [A, B, C, D]. Putting C in first would end as
    // [A, B, D, C].
    std::ranges::sort(placed, {}, &std::pair<T, std::size_t>::second);
    for (const auto& [item, index] : placed) {
        // An index past the end, as indexIn gives for a wire it did not find, is cut to the end of
        // the list.
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), item);
    }
}

}  // namespace

// Empty slots are skipped, so the record can be shorter than the network. RestoreCharges then sees
// two different sizes and matches by cell instead of by position.
std::vector<NodeCharge> Charges() {
    std::vector<NodeCharge> charges;
    charges.reserve(EnergyManager::powerNodes.size());
    for (const PowerNode* node : EnergyManager::powerNodes) {
        if (node) charges.push_back({node->thisCell, node->_energy});
    }
    return charges;
}

void RestoreCharges(const std::vector<NodeCharge>& charges) {
    std::vector<PowerNode*>& nodes = EnergyManager::powerNodes;
    // After an exact undo the network is in the recorded order: one pass, no lookups.
    const bool sameOrder =
        nodes.size() == charges.size() &&
        std::ranges::equal(nodes, charges, [](const PowerNode* n, const NodeCharge& c) {
            return n && n->thisCell == c.cell;
        });
    if (sameOrder) {
        for (std::size_t i = 0; i < nodes.size(); ++i) nodes[i]->SetEnergy(charges[i].energy);
        return;
    }
    // The network differs from the record, so charges are matched by cell: a node without a
    // recorded charge keeps its present one, and a charge whose cell has no node is dropped.
    std::unordered_map<std::int64_t, float> byCell;
    byCell.reserve(charges.size());
    // x fills the upper half and y the lower, so (1, 2) gives 0x100000002. A negative y also flips
    // the upper half, but different cells still give different keys.
    const auto key = [](Vector2Int c) { return (static_cast<std::int64_t>(c.x) << 32) ^ c.y; };
    for (const NodeCharge& c : charges) byCell.emplace(key(c.cell), c.energy);
    for (PowerNode* node : nodes) {
        if (!node) continue;
        if (const auto it = byCell.find(key(node->thisCell)); it != byCell.end())
            node->SetEnergy(it->second);
    }
}

// Call this while the wire is still in the lists, since its three indexes are read from them. A
// missing end, Wire or line renderer leaves the matching fields at their defaults.
WireRecord RecordWire(const WireConnection& wire) {
    WireRecord r;
    const PowerNode* from = wire.source.get();
    const PowerNode* to = wire.receiver.get();
    if (from) {
        r.from = from->thisCell;
        r.sourceIndex = indexIn(from->connections, wire);
    }
    if (to) {
        r.to = to->thisCell;
        r.receiverIndex = indexIn(to->connections, wire);
    }
    if (const Wire* w = wire.wire.get()) r.id = w->WireBlockID;
    r.rate = wire.energyPerSec;
    if (const platform::LineRenderer* line = wire.lineRend.get()) {
        r.points = line->positions();
        r.glitch = Common::GetVectorFromBlock(*line, glitchName());
    }
    r.listIndex = indexIn(EnergyManager::wireConnections, wire);
    if (const BuildMenu* menu = Common::buildMenu.get()) r.menuWasOpen = menu->active;
    return r;
}

// Everything needed is checked before the prefab is instantiated, so a missing end, item or menu
// gives null and leaves nothing behind. Callers have to handle null.
std::shared_ptr<WireConnection> RestoreWire(const WireRecord& record) {
    PowerNode* from = nodeAtCell(record.from);
    PowerNode* to = nodeAtCell(record.to);
    const BuildItem* item = Common::GetBuildItemByID(record.id);
    const BuildMenu* menu = Common::buildMenu.get();
    if (!from || !to || !item || !item->prefab || !menu) return nullptr;
    platform::Node* made = item->prefab->instantiate(menu->ShipParent.get(), {0, 0, 0}, 0);
    Wire* wire = made->getBehaviourInChildren<Wire>(true);
    auto connection = WireConnection::Create(from, to, record.rate, made, wire, true);
    // Without a connection the new object would stay on the ship as a wire that joins nothing, so
    // it is removed again.
    if (!connection) {
        platform::engine().destroy(made);
        return nullptr;
    }
    if (wire) wire->WireBlockID = record.id;
    if (auto* line = made->getBehaviour<platform::LineRenderer>()) {
        line->SetPositions(record.points);
        if (record.glitch) {
            // The menu opening multiplies every wire's animation by 100, closing divides it.
            const bool open = menu->active;
            // A value of 50 recorded with the menu open becomes 0.5 if the menu is closed now; 0.5
            // recorded with it closed becomes 50 if it is open. Equal states keep the value.
            const float scale = open == record.menuWasOpen ? 1.0f : open ? 100.0f : 0.01f;
            Common::SetVectorInBlock(*line, glitchName(), *record.glitch * scale);
        }
    }
    return connection;
}

// Call this once all wires of the step are laid, and leave out those that RestoreWire could not
// make: a null connection is dereferenced here.
void RestoreWireOrder(
    const std::vector<std::pair<std::shared_ptr<WireConnection>, WireRecord>>& wires) {
    using Placed = std::vector<std::pair<std::shared_ptr<WireConnection>, std::size_t>>;
    Placed inList;
    // One node can be an end of several restored wires. They go into a single restoreOrder call,
    // because each recorded index counts the other wires as present.
    std::unordered_map<PowerNode*, Placed> inNodes;
    for (const auto& [connection, record] : wires) {
        inList.emplace_back(connection, record.listIndex);
        if (PowerNode* from = connection->source.get())
            inNodes[from].emplace_back(connection, record.sourceIndex);
        if (PowerNode* to = connection->receiver.get())
            inNodes[to].emplace_back(connection, record.receiverIndex);
    }
    restoreOrder(EnergyManager::wireConnections, std::move(inList));
    for (auto& [node, placed] : inNodes) restoreOrder(node->connections, std::move(placed));
    // The boxes' outputs follow their wires' order: the whole map, as a rebuild would give it.
    EnergyManager::NetworkChanged();
    EnergyManager::UpdateEnergyMap();
}

}  // namespace undo
