/*
 * Makes, runs, turns and removes the wires that carry energy between nodes. Create enters a
 * connection in the manager's list and, if asked, in both nodes' lists. Both Cast forms work out a
 * bounded amount and leave the change of the two nodes to transfer. Reverse and Destroy also keep
 * a junction box's output list in step with the wire's direction, and like Create they report a
 * changed network to EnergyManager. The highlight is one weak reference shared by all connections.
 */
#include "energy/wire_connection.h"

#include <algorithm>
#include <utility>

#include "core/common_log.h"
#include "core/common_render.h"
#include "energy/energy_manager.h"
#include "energy/junction_box.h"
#include "energy/power_node.h"
#include "energy/wire.h"
#include "platform/engine.h"

std::shared_ptr<WireConnection> WireConnection::Create(PowerNode* Source, PowerNode* Receiver,
                                                       float EnergyPerSec,
                                                       platform::Node* WireTransform,
                                                       Wire* thisWire,
                                                       bool autoAddToSourceNreceiversLists) {
    if (!Source || !Receiver) {
        Common::DebugLogError("A wire needs a node at both ends");
        return nullptr;
    }
    auto connection = std::make_shared<WireConnection>(Key{});
    connection->energyPerSec = EnergyPerSec;
    connection->source = Source;
    connection->receiver = Receiver;
    connection->wireTransform = WireTransform;
    // With false neither node lists the wire, though the manager's list below still gets it.
    if (autoAddToSourceNreceiversLists) {
        Source->connections.push_back(connection);
        Receiver->connections.push_back(connection);
    }
    EnergyManager::wireConnections.push_back(connection);
    EnergyManager::NetworkChanged();
    EnergyManager::WireAdded(*connection);
    // WireAdded has already run, so during that call the connection still had no wire and no
    // lineRend. From here the wire object holds a shared owner of the connection, while the
    // connection holds only a Ref back.
    if (thisWire) {
        connection->wire = thisWire;
        thisWire->thisConnection = connection;
    }
    if (WireTransform) connection->lineRend = WireTransform->getBehaviour<platform::LineRenderer>();
    return connection;
}

void WireConnection::Cast() {
    const PowerNode* from = source.get();
    const PowerNode* to = receiver.get();
    // A wire whose end is gone waits for the next map update to be removed.
    if (!from || !to) return;
    // The smallest bound wins: with 0.1 due for the step, 3 stored at the source and 9.95 of 10 at
    // the receiver, 0.05 moves.
    transfer(std::min({energyPerSec * EnergyManager::EnergyTimeStep, from->Energy(),
                       to->maxEnergy - to->Energy()}));
}

void WireConnection::Cast(float energy) {
    const PowerNode* from = source.get();
    const PowerNode* to = receiver.get();
    if (!from || !to) return;
    transfer(std::min({energy, energyPerSec * EnergyManager::EnergyTimeStep, from->Energy(),
                       to->maxEnergy - to->Energy()}));
}

void WireConnection::transfer(float amount) {
    // Negative amounts (a disabled or overfull end) move energy backwards by the same rule.
    if (amount == 0) return;
    PowerNode* from = source.get();
    PowerNode* to = receiver.get();
    from->SetEnergy(from->Energy() - amount);
    to->SetEnergy(to->Energy() + amount);
}

void WireConnection::Reverse() {
    EnergyManager::NetworkChanged();
    const std::shared_ptr<WireConnection> self = shared_from_this();
    // Must run before the swap, while source still names the old sending end. For a wire from box
    // A to box B, A loses the output here and B gains it in the check after the swap.
    if (auto* box = dynamic_cast<JunctionBox*>(source.get())) {
        std::erase(box->outputConnections, self);
    }
    std::swap(source, receiver);
    if (auto* box = dynamic_cast<JunctionBox*>(source.get())) {
        box->outputConnections.push_back(self);
    }
    // The next map update puts both ends' outputs back in their wires' order.
    EnergyManager::OutputsChanged(source.get());
    EnergyManager::OutputsChanged(receiver.get());
    // Wires are drawn from source to receiver, so the two end points trade places too; a line with
    // fewer than two points has nothing to trade.
    if (platform::LineRenderer* line = lineRend.get(); line && line->positionCount() >= 2) {
        const glm::vec3 first = line->GetPosition(0);
        line->SetPosition(0, line->GetPosition(1));
        line->SetPosition(1, first);
    }
}

void WireConnection::Destroy() {
    // The lists below may hold the last owners.
    const std::shared_ptr<WireConnection> self = shared_from_this();
    EnergyManager::NetworkChanged();
    // Either end may already be gone, so each is unlinked on its own.
    if (PowerNode* from = source.get()) {
        std::erase(from->connections, self);
        if (auto* box = dynamic_cast<JunctionBox*>(from)) std::erase(box->outputConnections, self);
    }
    if (PowerNode* to = receiver.get()) std::erase(to->connections, self);
    std::erase(EnergyManager::wireConnections, self);
    if (platform::Node* object = wireTransform.get()) platform::engine().destroy(object);
}

void WireConnection::HighlightOne() {
    UnhighlightLast();
    // A weak reference, so a remembered highlight does not keep a destroyed wire alive.
    lastHighlighted = weak_from_this();
    if (platform::LineRenderer* line = lineRend.get()) {
        Common::SetFloatInBlock(*line, highlightParamName, 10);
    }
}

void WireConnection::UnHighlight() {
    if (platform::LineRenderer* line = lineRend.get()) {
        Common::SetFloatInBlock(*line, highlightParamName, 0);
    }
}

void WireConnection::UnhighlightLast() {
    // The lock yields nothing when no wire was highlighted or the last one no longer exists.
    if (const std::shared_ptr<WireConnection> last = lastHighlighted.lock()) {
        if (last->lineRend) last->UnHighlight();
    }
    lastHighlighted.reset();
}
