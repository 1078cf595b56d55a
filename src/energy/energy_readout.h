#pragma once
// What each separate energy network does, read off the step's plain arrays after a step: what
// its stations make, what its nodes hold and what was drawn from them between two steps
// (shots, shields), per second; and which nodes starve. Two nodes are in one network when a
// wire or a junction box's wireless ring joins them, directly or through others.
// Nothing here allocates once the arrays have grown to the network's size.

#include <cstdint>
#include <vector>

#include "energy/energy_graph.h"

namespace energy {

struct NetworkFigures {
    /// Per second: what the network's enabled stations make, what was drawn from its nodes.
    float produces = 0;
    float spends = 0;
    /// What its nodes hold now, and could hold.
    float stores = 0;
    float capacity = 0;
    std::uint32_t nodeCount = 0;
    std::uint32_t starvingCount = 0;
    /// The node the figures are shown at: the first station, else the first node.
    std::uint32_t anchor = kNoNode;
};

class EnergyReadout {
  public:
    /// Below this share of its capacity a node that got nothing in a step starves.
    float starveShare = 0.1f;
    /// How much of a new step's drawing the shown rate takes in (the rest is the old rate).
    float spendSmoothing = 0.2f;

    /// Just before a step, with the stores as the nodes hold them; `rebuilt` when the arrays
    /// were built afresh (their slots mean other nodes now).
    void beforeStep(const EnergyGraph& graph, bool rebuilt);
    /// Just after the step of dt seconds. Without `stepped` the arrays were only read (the
    /// network changed between steps): nothing moved, so a low node starves when its
    /// network makes nothing.
    void afterStep(const EnergyGraph& graph, float dt, bool stepped = true);

    const std::vector<NetworkFigures>& networks() const { return networks_; }
    /// The network of a node slot, or kNoNode.
    std::uint32_t networkOf(std::uint32_t node) const {
        return node < networkOfNode_.size() ? networkOfNode_[node] : kNoNode;
    }
    bool starving(std::uint32_t node) const {
        return node < starving_.size() && starving_[node] != 0;
    }
    /// Counts every finished readout, so a display knows when to redraw.
    std::uint64_t version() const { return version_; }

  private:
    std::uint32_t root(std::uint32_t node);
    void join(std::uint32_t a, std::uint32_t b);
    void findNetworks(const EnergyGraph& graph);

    std::vector<float> before_;
    std::vector<float> after_;
    std::vector<float> spendRate_;
    std::vector<std::uint32_t> parent_;
    std::vector<std::uint32_t> networkOfNode_;
    std::vector<std::uint8_t> role_;
    std::vector<std::uint8_t> starving_;
    std::vector<NetworkFigures> networks_;
    bool fresh_ = true;
    std::uint64_t version_ = 0;
};

}  // namespace energy
