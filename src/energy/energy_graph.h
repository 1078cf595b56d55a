#pragma once
// The energy network as plain arrays: node stores, the casts of the wire pass in processing
// order, the stations and the wireless sends, all in registration order. The manager builds
// the arrays when the network changes, refreshes the stores before each step and writes them
// back after it; the step itself touches no renderer, sound or scene node.

#include <cstdint>
#include <vector>

namespace energy {

inline constexpr std::uint32_t kNoNode = UINT32_MAX;

struct EnergyNode {
    float energy = 0;
    float maxEnergy = 0;
    /// Fixed for the step: the game clock does not move inside it.
    bool enabled = true;
    /// Some write changed the stored value, so its fill must be shown.
    bool changed = false;
};

/// One cast of the wire pass: a wire as one of its ends casts it.
struct EnergyEdge {
    std::uint32_t from = kNoNode;
    std::uint32_t to = kNoNode;
    float perSecond = 0;
};

struct EnergyStation {
    std::uint32_t node = kNoNode;
    float perSecond = 0;
};

/// A junction box's wireless send, over its receivers in their current order.
struct WirelessSend {
    std::uint32_t node = kNoNode;
    float budgetPerSecond = 0;
    std::uint32_t firstReceiver = 0;
    std::uint32_t receiverCount = 0;
    /// Set by the step: how far the receivers turned.
    std::uint32_t rotations = 0;
};

/// One entry of the wire pass: a plain node casts its wires both ways, a junction box shares
/// its energy among its output wires by their demand.
struct EnergyCaster {
    std::uint32_t node = kNoNode;
    bool sharesByDemand = false;
    std::uint32_t firstEdge = 0;
    std::uint32_t edgeCount = 0;
};

struct EnergyGraph {
    std::vector<EnergyNode> nodes;
    std::vector<EnergyEdge> edges;
    std::vector<EnergyStation> stations;
    std::vector<WirelessSend> sends;
    /// Node of each receiver slot, sends' ranges back to back.
    std::vector<std::uint32_t> receivers;
    /// Per receiver slot of a send: whether its round k gave energy (round k, not receiver k).
    std::vector<std::uint8_t> roundGave;
    std::vector<EnergyCaster> casters;

    /// Empties every array, keeping its storage.
    void clear();
};

/// One step of dt seconds, pass by pass: generation, wireless, wires, excess. A disabled plain
/// node casts none of its wires.
void stepEnergy(EnergyGraph& graph, float dt);

}  // namespace energy
