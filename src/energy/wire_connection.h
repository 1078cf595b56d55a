#pragma once
// One wire between two energy nodes: energy flows from source to receiver at energyPerSec.
// Connections are shared: the nodes at both ends, the manager's list and the wire object hold
// them; Destroy() takes the wire out of all of them.

#include <memory>
#include <string>

#include "platform/object.h"
#include "platform/render/line_renderer.h"

namespace platform {
class Node;
}

class PowerNode;
class Wire;

class WireConnection : public std::enable_shared_from_this<WireConnection> {
    // Connections are made only by Create(), which hands out the shared owner.
    struct Key {
        explicit Key() = default;
    };

  public:
    static inline const std::string highlightParamName = "_Highlight";
    /// The one highlighted wire.
    static inline std::weak_ptr<WireConnection> lastHighlighted;

    platform::Ref<Wire> wire;
    platform::Ref<PowerNode> source;
    platform::Ref<PowerNode> receiver;
    platform::Ref<platform::Node> wireTransform;
    platform::Ref<platform::LineRenderer> lineRend;
    float energyPerSec = 0;

    explicit WireConnection(Key) {}

    /// Joins two nodes. The connection registers itself, updates the energy map and links
    /// itself with thisWire. A missing end is refused: logged, and nothing is made.
    static std::shared_ptr<WireConnection> Create(PowerNode* Source, PowerNode* Receiver,
                                                  float EnergyPerSec, platform::Node* WireTransform,
                                                  Wire* thisWire,
                                                  bool autoAddToSourceNreceiversLists);

    /// One transfer, bounded by the rate, the source's energy and the receiver's room.
    void Cast();
    /// The same with a further bound.
    void Cast(float energy);
    /// Swaps the direction (and the drawn end points); the map is not updated.
    void Reverse();
    /// Takes the wire out of both nodes and the manager, and destroys its scene object.
    void Destroy();

    void HighlightOne();
    void UnHighlight();
    static void UnhighlightLast();

  private:
    void transfer(float amount);
};
