#include "energy/power_node.h"

#include <algorithm>

#include "combat/entity.h"
#include "combat/game_clock.h"
#include "core/common_grid.h"
#include "core/common_render.h"
#include "core/common_time.h"
#include "energy/energy_manager.h"
#include "energy/wire_connection.h"

PowerNode::~PowerNode() {
    // The step walks raw pointers: a node that goes without being unregistered must not stay.
    std::erase(EnergyManager::powerNodes, this);
    EnergyManager::NodeGone(*this);
}

void PowerNode::SetEnergy(float value) {
    if (value != _energy) SetMaterialEnergy(value / maxEnergy);
    _energy = value;
}

bool PowerNode::Enabled() const {
    return combat::GameClock() > disableEndTime;
}

void PowerNode::start() {
    linkEntity();
    // The stored value itself, not the fill fraction: the first change writes the fraction.
    SetMaterialEnergy(Energy());
    EnergyManager::NodeAdded(*this);
    if (!hasDisablableMaterial) return;
    // One frame later the entity on this object has linked itself.
    const platform::Ref<PowerNode> self = this;
    Common::doSmthLater(
        [self] {
            PowerNode* node = self.get();
            if (!node) return;
            Entity* entity = node->connectedEntity.get();
            platform::SpriteRenderer* sprite = entity ? entity->SpriteRend.get() : nullptr;
            if (!sprite) return;
            Common::SetColorInBlock(*sprite, "_DisabledColor", node->disabledColor);
            if (!node->sprRenderer) node->sprRenderer = platform::Ref<platform::Renderer>(sprite);
        },
        1, this);
}

void PowerNode::linkEntity() {
    // The entity on this object joins the network through its first node, which takes the
    // entity's cell.
    Entity* entity = node()->getBehaviour<Entity>();
    if (!entity || node()->getBehaviour<PowerNode>() != this) return;
    entity->powerNode = this;
    thisCell = Common::WorldToCell(node()->position());
    connectedEntity = entity;
    EnergyManager::powerNodes.push_back(this);
    EnergyManager::NetworkChanged();
}

void PowerNode::CastEnergy() {
    if (!Enabled()) return;
    // Incoming and outgoing alike; each transfer runs from the wire's source to its receiver.
    for (std::size_t i = 0; i < connections.size(); ++i) connections[i]->Cast();
}

void PowerNode::UpdateConnections() {
    for (std::size_t i = 0; i < connections.size();) {
        const std::shared_ptr<WireConnection> wire = connections[i];
        if (wire->source && wire->receiver) {
            ++i;
            continue;
        }
        wire->Destroy();
        // Destroy() takes it out of this list; make sure, so the walk always moves on.
        if (i < connections.size() && connections[i] == wire) {
            connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void PowerNode::ManageSound() {
    platform::AudioSource* source = audioSource.get();
    if (!source) return;
    const bool enabled = Enabled();
    if (source->isPlaying() && !enabled) source->Stop();
    if (!source->isPlaying() && enabled) source->Play();
    SetVolume(minMaxVolume.x + Energy() * (minMaxVolume.y - minMaxVolume.x) / maxEnergy);
}

void PowerNode::fixedUpdate() {
    if (Enabled() && _matDisabledDirty) {
        _matDisabledDirty = false;
        SetMaterialDisabled(false);
    }
    ManageSound();
}

void PowerNode::SetMaterialEnergy(float value) {
    _matEnergy = value;
    if (!hasEnergyMaterial) return;
    if (platform::Renderer* renderer = sprRenderer.get()) {
        Common::SetFloatInBlock(*renderer, "_Energy", value);
    }
}

void PowerNode::SetMaterialDisabled(bool value) {
    if (hasDisablableMaterial) {
        if (platform::Renderer* renderer = sprRenderer.get()) {
            Common::SetFloatInBlock(*renderer, "_Disabled", value ? 1.0f : 0.0f);
        }
    }
    _matDisabled = value;
}

float PowerNode::Volume() const {
    const platform::AudioSource* source = audioSource.get();
    return source ? source->volume : 0.0f;
}

void PowerNode::SetVolume(float value) {
    if (platform::AudioSource* source = audioSource.get()) source->volume = value;
}

void PowerNode::DisableForTime(float time, bool add) {
    const float now = combat::GameClock();
    disableEndTime = add ? std::max(disableEndTime, now) + time : now + time;
    SetMaterialDisabled(true);
    _matDisabledDirty = true;
}

bool PowerNode::IsConnectedTo(const PowerNode* target) const {
    for (const auto& wire : connections) {
        const PowerNode* from = wire->source.get();
        const PowerNode* to = wire->receiver.get();
        if ((from == this && to == target) || (from == target && to == this)) return true;
    }
    return false;
}

void PowerNode::remapReferences(const platform::CloneMap& map) {
    // A copy starts unwired; only references into the copied tree are kept.
    connections.clear();
    map.remap(connectedEntity);
    map.remap(sprRenderer);
    map.remap(audioSource);
}
