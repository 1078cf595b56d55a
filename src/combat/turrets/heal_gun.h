#pragma once
// A turret that aims a beam at damaged friendly blocks (and the shuttle) and heals them. The
// beam is shown only while the owner's energy node holds more than a shot's worth and the ray
// reaches the target; the healing of each shot is the gun's damage turned negative.

#include <cstdint>
#include <functional>
#include <vector>

#include "combat/turrets/gun.h"

/// The healing ray's filter: the layers it reports.
struct ContactFilter {
    std::uint32_t layerMask = platform::Layers::kAllLayers;
};

/// What a heal gun adds to a turret's definition.
struct HealGunDef {
    ContactFilter cont;
    bool canHealShuttle = true;
    /// Factor on the healing the shuttle receives.
    float shuttleHealPower = 0.25f;
    /// Candidate test: damaged entities only.
    std::function<bool(const Entity&)> selector = [](const Entity& e) {
        return e.Health() < e.MaxHealth;
    };
};

struct HealGunState {
    /// Scratch of the ray's hits.
    std::vector<platform::RaycastHit2D> contacts;
    /// The ray reached the target this physics step.
    bool touchingTarget = false;
    platform::Ref<Entity> enTarget;
    /// Reused candidate list of the target search.
    std::vector<platform::Ref<Entity>> candidates;
};

class HealGun : public platform::Cloneable<HealGun, Gun> {
  public:
    std::string_view typeName() const override { return "HealGun"; }

    HealGunDef healDef;
    platform::Fresh<HealGunState> healState;

    /// Every entry is -|damage x attackBoost|: always healing.
    void DamageInto(std::span<float> out) const override;
    void InitGrades() override;
    void start() override;
    void CreateShot() override;
    void fixedUpdate() override;
    void ManageTargets() override;
    void FindTarget(float maxDist) override;
    using Gun::FindTarget;

    /// Whether the node is the target, one of its children or one of its parents.
    bool isTarget(const platform::Node* node);

  private:
    void hideBeam();
};
