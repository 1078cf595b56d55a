#pragma once
// The energy store of a block: capacity, stored energy, the wires that touch it and the shader
// values that show its fill and its disabled state. A disabled node reads as energy -1.
// At its creation step a node on an entity's object links itself with that entity, takes its
// cell and joins the network, then updates the energy map around itself.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "core/common_grid.h"
#include "platform/audio/audio_source.h"
#include "platform/behaviour.h"
#include "platform/render/renderer.h"

class Entity;
class WireConnection;

class PowerNode : public platform::Cloneable<PowerNode> {
  public:
    std::string_view typeName() const override { return "PowerNode"; }
    ~PowerNode() override;

    /// Every wire that touches this node, incoming and outgoing.
    std::vector<std::shared_ptr<WireConnection>> connections;
    float maxEnergy = 10;
    /// Stored energy; the authored value is what the block starts with.
    float _energy = 0;
    /// Grid cell of the node, taken from its entity's place at creation.
    Vector2Int thisCell;
    /// Footprint in cells from thisCell.
    Vector2Int size{1, 1};
    platform::Ref<Entity> connectedEntity;
    bool hasDisablableMaterial = true;
    bool hasEnergyMaterial = false;
    glm::vec4 disabledColor{1, 1, 1, 1};
    platform::Ref<platform::Renderer> sprRenderer;
    /// Optional hum, louder the fuller the node.
    platform::Ref<platform::AudioSource> audioSource;
    glm::vec2 minMaxVolume{0, 1};
    float _matEnergy = 1;
    bool _matDisabled = false;
    /// The disabled look must be cleared once the node is enabled again.
    bool _matDisabledDirty = false;
    /// Game clock until which the node is disabled.
    float disableEndTime = -1;

    // --- overridable, in order ---------------------------------------------------------
    virtual float Energy() const { return Enabled() ? _energy : -1.0f; }
    /// No clamping: the step relies on overfull and negative values passing through.
    virtual void SetEnergy(float value);
    virtual bool Enabled() const;
    /// The creation step.
    void start() override;
    /// This node's share of the wire pass. The step itself runs the same rules on its plain
    /// arrays.
    virtual void CastEnergy();
    /// Drops wires whose other end is gone.
    virtual void UpdateConnections();
    virtual void ManageSound();
    /// The physics step.
    void fixedUpdate() override;

    float MaterialEnergy() const { return _matEnergy; }
    void SetMaterialEnergy(float value);
    bool MaterialDisabled() const { return _matDisabled; }
    void SetMaterialDisabled(bool value);
    float Volume() const;
    void SetVolume(float value);

    /// Disables the node for time seconds; with add a running disable is extended.
    void DisableForTime(float time, bool add);
    bool IsConnectedTo(const PowerNode* target) const;

    void remapReferences(const platform::CloneMap& map) override;

  protected:
    /// A junction box shares its energy among its output wires instead of casting its wires.
    bool sharesByDemand_ = false;

  private:
    friend class EnergyManager;
    void linkEntity();
    // This node's entry in the step's arrays, valid while graphEpoch_ is the step's.
    std::uint32_t graphSlot_ = 0;
    std::uint64_t graphEpoch_ = 0;
};
