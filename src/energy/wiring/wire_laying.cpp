// Laying a wire: the first press of the build button fixes the source node, the second joins
// it to the node at the newly selected cell and charges the wire item's price.

#include <cmath>
#include <string>

#include "core/common_render.h"
#include "core/common_state.h"
#include "core/services/service.h"
#include "cruiser/block_registry.h"
#include "cruiser/build/build_menu.h"
#include "cruiser/build/build_services.h"
#include "cruiser/cell_map.h"
#include "energy/wire_connection.h"
#include "energy/wiring/wire_builder.h"
#include "platform/log.h"
#include "platform/node.h"

namespace {

/// The node on the own scene object of the block at a cell, or null.
PowerNode* nodeAtCell(Vector2Int cell) {
    const platform::Node* block = Common::FindTransformByCell(cell);
    return block ? block->getBehaviour<PowerNode>() : nullptr;
}

/// Equal within the engine's vector tolerance, in the plane of the grid.
bool samePoint(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = a - b;
    return d.x * d.x + d.y * d.y < 1e-10f;
}

}  // namespace

bool WireBuilder::HasFirstPoint() const {
    return firstPoint != NoPoint;
}

void WireBuilder::Clear() {
    firstPoint = NoPoint;
    if (platform::Node* marker = Selection.get()) marker->setActive(false);
}

bool WireBuilder::isPointGood(Vector2Int cell) const {
    const CellMap& map = cruiser::occupancyMap();
    return map.IsInside(cell) && GoodAnchors.Contains(map.Get(cell));
}

void WireBuilder::SelectPoint() {
    BuildMenu* menu = Common::buildMenu.get();
    if (!menu) return;
    const Vector2Int cell = menu->selectedCellCoord;
    const platform::Node* marker = menu->CellSelection.get();
    const glm::vec3 p = (marker ? marker->position() : glm::vec3{0, 0, 0}) + menu->buildPosOffset;
    const glm::vec3 here{p.x, p.y, wiresZ};

    const auto refuse = [](Refusal why, Vector2Int at) {
        services::service<RefusalDisplay>().Refuse(why, at);
    };
    if (!HasFirstPoint()) {
        // A cell without a node cannot start a wire: the press is refused like a bad cell.
        PowerNode* from = isPointGood(cell) ? nodeAtCell(cell) : nullptr;
        if (!from) {
            refuse(Refusal::NoEnergyNode, cell);
            return;
        }
        firstPoint = here;
        source = from;
        if (platform::Node* shown = Selection.get()) {
            shown->setActive(true);
            shown->setPosition(firstPoint);
        }
        return;
    }
    // The marker's own z differs from the wires' z, so only x and y are compared.
    if (samePoint(here, firstPoint)) {
        refuse(Refusal::WireSameBlock, cell);
        return;
    }
    if (!isPointGood(cell)) {
        refuse(Refusal::NoEnergyNode, cell);
        return;
    }
    target = nodeAtCell(cell);
    if (!target) {
        refuse(Refusal::NoEnergyNode, cell);
        return;
    }
    // Too long a wire keeps its first end, like a bad cell: the player picks a nearer one.
    const float cellWidth = core::gridGeometry().cellSize.x;
    const glm::vec2 span{here.x - firstPoint.x, here.y - firstPoint.y};
    if (maxWireLength > 0 && cellWidth > 0 &&
        std::sqrt(span.x * span.x + span.y * span.y) / cellWidth > maxWireLength + 1e-4f) {
        refuse(Refusal::WireTooLong, cell);
        return;
    }

    PowerNode* from = source.get();
    PowerNode* to = target.get();
    if (!from) {
        // The source's block went away between the presses.
    } else if (from == to || from->IsConnectedTo(to)) {
        platform::Log::info("UNAVAILABLE CONNECTION: ALREADY CONNECTED");
        refuse(from == to ? Refusal::WireSameBlock : Refusal::WireAlreadyJoined, cell);
    } else if (menu->selectedItem) {
        const platform::Template& kind = *menu->selectedItem;
        const Wire* kindWire = kind.prototype().getBehaviourInChildren<Wire>(true);
        platform::Node* made = kind.instantiate(menu->ShipParent.get(), {0, 0, 0}, 0);
        Wire* madeWire = made->getBehaviourInChildren<Wire>(true);
        const float rate = kindWire ? static_cast<float>(kindWire->nrgPerSec) : 0.0f;
        const auto laid = WireConnection::Create(from, to, rate, made, madeWire, true);
        if (auto* line = made->getBehaviour<platform::LineRenderer>()) {
            Common::SetVectorInBlock(*line, wireAnimSpeedParamName, slowTimeWireGlitch);
            line->SetPositions({firstPoint, here});
        }
        if (madeWire && kindWire) madeWire->WireBlockID = kindWire->WireBlockID;
        if (const BuildItem* item = menu->CurBuildItem()) {
            Common::SetMoney(Common::Money() - item->price);
            if (laid) services::service<BuildHistory>().WireLaid(laid, item->price);
        }
    }
    Clear();
}
