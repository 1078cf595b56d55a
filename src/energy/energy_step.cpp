/*
 * Moves the energy of a whole network forward by one time step, on plain arrays instead of scene
 * nodes. Stations generate first, then boxes send wirelessly, then casters push along their wires,
 * and finally stations are cut back to their maximum; each later phase reads stores the earlier
 * ones have changed, so the order decides the result. Stores does the arithmetic and marks changed
 * entries for the write-back. roundGave must be zeroed before a step, as a send sets its flags but
 * does not clear them.
 */
#include <algorithm>

#include "energy/energy_graph.h"

namespace energy {

void EnergyGraph::clear() {
    nodes.clear();
    edges.clear();
    stations.clear();
    sends.clear();
    receivers.clear();
    roundGave.clear();
    casters.clear();
}

namespace {

// The same arithmetic as the nodes' own Energy property: a disabled node reads -1, and writes
// go to the store unclamped.
class Stores {
  public:
    Stores(std::vector<EnergyNode>& nodes, float dt) : nodes_(nodes), dt_(dt) {}

    float read(std::uint32_t i) const {
        const EnergyNode& n = nodes_[i];
        return n.enabled ? n.energy : -1.0f;
    }
    // Negative when a node holds more than its maximum: 12 of 10 leaves -2.
    float room(std::uint32_t i) const { return nodes_[i].maxEnergy - read(i); }
    void write(std::uint32_t i, float value) {
        EnergyNode& n = nodes_[i];
        if (value != n.energy) n.changed = true;
        n.energy = value;
    }

    // A transfer of exactly 0 is skipped; negative ones move energy backwards.
    void cast(const EnergyEdge& edge, float amount) {
        // Without this a disabled end, read as -1, would have that -1 written over its stored
        // energy.
        if (amount == 0) return;
        write(edge.from, read(edge.from) - amount);
        write(edge.to, read(edge.to) + amount);
    }
    void cast(const EnergyEdge& edge) {
        if (edge.from == kNoNode || edge.to == kNoNode) return;
        cast(edge, std::min({perStep(edge), read(edge.from), room(edge.to)}));
    }
    void cast(const EnergyEdge& edge, float energy, bool bounded) {
        if (!bounded || edge.from == kNoNode || edge.to == kNoNode) return;
        cast(edge, std::min({energy, perStep(edge), read(edge.from), room(edge.to)}));
    }
    float demand(const EnergyEdge& edge) const {
        if (edge.to == kNoNode) return 0;
        return std::min(room(edge.to), perStep(edge));
    }
    float perStep(const EnergyEdge& edge) const { return edge.perSecond * dt_; }
    float dt() const { return dt_; }

  private:
    std::vector<EnergyNode>& nodes_;
    float dt_;
};

void sendWireless(EnergyGraph& g, Stores& s, WirelessSend& send) {
    send.rotations = 0;
    const std::uint32_t n = send.receiverCount;
    if (n == 0) return;
    const std::uint32_t* ring = g.receivers.data() + send.firstReceiver;
    std::uint8_t* gave = g.roundGave.data() + send.firstReceiver;
    const std::uint32_t box = send.node;
    const float budget = std::min(s.read(box), send.budgetPerSecond * s.dt());
    float required = 0;
    for (std::uint32_t k = 0; k < n; ++k) {
        if (ring[k] != kNoNode) required += s.room(ring[k]);
    }
    for (std::uint32_t k = 0; k < n; ++k) {
        // Stopping here leaves rotations at the number of finished rounds, so the write-back turns
        // the ring until the first unserved receiver is in front. The test on required also guards
        // the division below.
        if (required <= 0.0001f || s.read(box) == 0) break;
        float amount = 0;
        // After k rotations the first receiver is slot k.
        const std::uint32_t r = ring[k];
        if (r != kNoNode) {
            const float room = s.room(r);
            amount = std::max(0.0f, std::min({s.read(box), room, budget * room / required}));
            if (amount != 0) {
                gave[k] = 1;
                s.write(r, s.read(r) + amount);
                s.write(box, s.read(box) - amount);
            }
        }
        ++send.rotations;
        required -= amount;
    }
}

void shareByDemand(Stores& s, const EnergyEdge* wires, std::uint32_t count, std::uint32_t box) {
    // Only wires that can take something share: an overfull receiver has a negative demand.
    float sum = 0;
    for (std::uint32_t i = 0; i < count; ++i) sum += std::max(0.0f, s.demand(wires[i]));
    if (sum == 0) return;
    const float energy = s.read(box);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Asked again rather than kept from the sum, since an earlier wire may have filled the
        // same receiver. With energy 1.5 and demands of 1 and 2 the offers are 0.5 and 1; with
        // energy 6 they are 2 and 4, and cast cuts them to 1 and 2.
        const float share = s.demand(wires[i]);
        s.cast(wires[i], energy * share / sum, share > 0);
    }
}

}  // namespace

void stepEnergy(EnergyGraph& g, float dt) {
    Stores s(g.nodes, dt);
    // May lift a station above its maximum until the last loop: one at 10 of 10 that generates 0.5
    // can pass that 0.5 on during this step, before what is left over gets cut.
    for (const EnergyStation& station : g.stations) {
        s.write(station.node, s.read(station.node) + station.perSecond * dt);
    }
    for (WirelessSend& send : g.sends) sendWireless(g, s, send);
    for (const EnergyCaster& caster : g.casters) {
        const EnergyEdge* wires = g.edges.data() + caster.firstEdge;
        if (caster.sharesByDemand) {
            shareByDemand(s, wires, caster.edgeCount, caster.node);
        } else if (g.nodes[caster.node].enabled) {
            for (std::uint32_t i = 0; i < caster.edgeCount; ++i) s.cast(wires[i]);
        }
    }
    for (const EnergyStation& station : g.stations) {
        s.write(station.node, std::min(s.read(station.node), g.nodes[station.node].maxEnergy));
    }
}

}  // namespace energy
