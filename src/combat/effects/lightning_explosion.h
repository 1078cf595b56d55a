#pragma once
// The blast of a lightning weapon: shortly after it shows, it switches off the energy nodes of
// every cruiser block within its radius for a while.

#include "platform/behaviour.h"
#include "platform/fresh.h"

namespace platform {
class ParticleSystem;
struct Material;
}  // namespace platform

/// What a lightning blast is: authored on its template and copied whole into every instance.
struct LightningExplosionDef {
    float radius = 1.5f;
    float disableTime = 1.2f;
    /// Game seconds between the effect showing and the switch-off.
    float disableStartOffset = 0.1f;
    platform::Ref<platform::ParticleSystem> prtclSystem;
};

struct LightningExplosionState {
    /// The effect's own copy of the particles' material; null until made.
    platform::Material* mat = nullptr;
};

class LightningExplosion : public platform::Cloneable<LightningExplosion> {
  public:
    std::string_view typeName() const override { return "LightningExplosion"; }

    LightningExplosionDef def;
    platform::Fresh<LightningExplosionState> state;

    void awake() override;
    void onEnable() override;
    /// Switches off the nodes within the radius now.
    void DisableNodesInRange();
    void remapReferences(const platform::CloneMap& map) override;
};
