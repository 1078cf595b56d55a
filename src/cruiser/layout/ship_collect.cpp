// Collecting the attached cruiser into stored layout records.

#include "cruiser/block.h"
#include "cruiser/block_registry.h"
#include "cruiser/layout/ship_saver.h"
#include "energy/energy_manager.h"
#include "energy/power_node.h"
#include "energy/wire.h"
#include "energy/wire_connection.h"
#include "platform/node.h"

namespace ShipLayout {
namespace {

// The block is looked up on the energy node's own scene node. An unset end and an end without a
// block both give null, so callers need one test.
const Block* blockOf(const PowerNode* node) {
    return node ? node->node()->getBehaviour<Block>() : nullptr;
}

}  // namespace

// The angle goes through StoredRotation, so a block turned by -90 degrees is stored as 270.
SaveBlock MakeSaveBlock(const Block& block) {
    SaveBlock record;
    record.ID = block.def.ID;
    record.coordinate = SerializableCell(block.state->coordinate);
    record.rotation = StoredRotation(block.node()->rotation());
    return record;
}

std::vector<SaveBlock> CollectBlocks() {
    std::vector<SaveBlock> records;
    records.reserve(Common::AllBlocks.size());
    for (const Block* block : Common::AllBlocks) {
        // Null entries are skipped, so there can be fewer records than entries in AllBlocks.
        if (block) records.push_back(MakeSaveBlock(*block));
    }
    return records;
}

// The ID is filled in only once both end blocks are known, so an early return hands back an
// untouched default record, which Create later drops for its missing points.
SaveWire MakeSaveWire(const Wire& wire) {
    SaveWire record;
    const WireConnection* connection = wire.thisConnection.get();
    if (!connection) return record;
    const Block* from = blockOf(connection->source.get());
    const Block* to = blockOf(connection->receiver.get());
    if (!from || !to) return record;
    record.ID = wire.WireBlockID;
    record.fromPoint = SerializableCell(from->state->coordinate);
    record.toPoint = SerializableCell(to->state->coordinate);
    // Without a drawn first point the offset stays missing and the wire starts at fromPoint.
    if (const platform::LineRenderer* line = connection->lineRend.get();
        line && line->positionCount() > 0) {
        // With the source block at (3, 4) and a line starting in cell (4, 4), the offset is (1,
        // 0); Create adds it back to fromPoint.
        const Vector2Int first = Common::WorldToCell(line->GetPosition(0));
        record.offset = SerializableCell(
            {first.x - from->state->coordinate.x, first.y - from->state->coordinate.y});
    }
    return record;
}

std::vector<SaveWire> CollectWires() {
    std::vector<SaveWire> records;
    records.reserve(EnergyManager::wireConnections.size());
    for (const auto& connection : EnergyManager::wireConnections) {
        const Wire* wire = connection ? connection->wire.get() : nullptr;
        // A connection without a wire still gets an empty record, which keeps records and
        // connections matched by position.
        records.push_back(wire ? MakeSaveWire(*wire) : SaveWire{});
    }
    return records;
}

}  // namespace ShipLayout
