// Picking an existing wire with a short tap near it, for the cutters and the reverse tool.

#include <limits>

#include "core/services/service.h"
#include "energy/energy_manager.h"
#include "energy/wire_connection.h"
#include "energy/wiring/wire_builder.h"
#include "energy/wiring/wire_sell_offers.h"
#include "platform/node.h"

namespace energy {

float SqrDistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float length2 = ab.x * ab.x + ab.y * ab.y;
    float t = 0;
    // A segment of zero length would divide by zero; its nearest point is its one point.
    if (length2 > 0) {
        // Projects p onto the line through a and b, giving 0 at a and 1 at b.
        t = ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length2;
        // Clamping keeps the nearest point on the segment. For a (0,0), b (4,0) and p (6,1), t is
        // 24/16 = 1.5 and becomes 1, so the offset from b is (2,1) and the result 5.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
    }
    const glm::vec2 d = p - (a + t * ab);
    return d.x * d.x + d.y * d.y;
}

}  // namespace energy

Wire* WireBuilder::GetClosestWire(glm::vec2 worldPoint, float maxDistance) {
    float best = std::numeric_limits<float>::max();
    Wire* result = nullptr;
    // Distances are compared squared, which saves the roots: a reach of 0.5 becomes 0.25. The test
    // below is strict, so a wire at exactly that distance is not picked.
    const float limit = maxDistance * maxDistance;
    for (const auto& connection : EnergyManager::wireConnections) {
        const platform::LineRenderer* line = connection ? connection->lineRend.get() : nullptr;
        if (!line) continue;
        const auto& points = line->positions();
        // Starts at the second point, so a line with fewer than two points has no segment and
        // cannot be picked.
        for (std::size_t k = 1; k < points.size(); ++k) {
            const float d = energy::SqrDistanceToSegment(worldPoint, points[k - 1], points[k]);
            if (d < best && d < limit) {
                best = d;
                result = connection->wire.get();
            }
        }
    }
    return result;
}

void WireBuilder::OnTap(glm::vec2 worldPoint) {
    point = worldPoint;
    // The old pick is dropped first, so after a tap that misses ReverseSelectedWire has no wire to
    // turn.
    selectedWire.reset();
    switch (selectedTool) {
        case Tools::Reverse: {
            selectedWire = GetClosestWire(point, maxWireSelectionDist);
            Wire* picked = selectedWire.get();
            if (!picked) return;
            // A sell offer may still be open from the cutters, so it is hidden before the reverse
            // offer appears.
            services::service<WireSellOffers>().HideSellOffer();
            if (picked->thisConnection) picked->thisConnection->HighlightOne();
            if (platform::Node* offer = reverseWireOffer.get()) offer->setActive(true);
            return;
        }
        case Tools::WireCutters: {
            selectedWire = GetClosestWire(point, maxWireSelectionDist);
            if (Wire* picked = selectedWire.get()) {
                services::service<WireSellOffers>().OfferWireForSale(*picked);
            }
            return;
        }
        case Tools::None:
        case Tools::MagnifyingGlass:
            return;
    }
}
