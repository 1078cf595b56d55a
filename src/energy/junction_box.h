#pragma once
// A node that forwards energy: over its output wires in proportion to their demand, and
// wirelessly to the nodes in the ring of cells around it.

#include <memory>
#include <vector>

#include "energy/power_node.h"
#include "energy/wireless_arc.h"
#include "platform/clone.h"

class JunctionBox : public platform::Cloneable<JunctionBox, PowerNode> {
  public:
    std::string_view typeName() const override { return "JunctionBox"; }
    JunctionBox() { sharesByDemand_ = true; }
    ~JunctionBox() override;

    /// Nodes in the ring of cells around the box (no boxes or stations).
    std::vector<platform::Ref<PowerNode>> wirelessReceivers;
    /// The wires whose source is this box.
    std::vector<std::shared_ptr<WireConnection>> outputConnections;
    float WirelessEnergyPerSec = 6;
    bool HasLightningEffectBetweenWireless = true;
    /// Template of the arc shown towards a receiver.
    std::shared_ptr<const platform::Template> Lightning;
    /// Arcs, paired by index with wirelessReceivers; surplus ones are kept.
    std::vector<platform::Ref<WirelessArc>> lightnings;

    /// What the receivers lack in total.
    float RequiredEnergy() const;

    void start() override;
    void CastEnergy() override;
    void UpdateConnections() override;

    void FindReceivers();
    void SendToWireless();
    void RotateReceivers();
    void RotateLightnings();

    void remapReferences(const platform::CloneMap& map) override;

  private:
    friend class EnergyManager;
    friend class WireConnection;
    // outputConnections as a whole rebuild finds them: the source's wires in connections order.
    void collectOutputs();
    // Back to the receiver order the last search found, arcs aimed and off, as a new search
    // would leave them while the ring is unchanged.
    void restoreRing();
    void aimArcs();

    std::vector<platform::Ref<PowerNode>> ringOrder_;
    bool outputsDirty_ = true;
    bool ringDirty_ = true;
    // Rotated or arcs switched since the last search.
    bool ringDisturbed_ = false;
};
