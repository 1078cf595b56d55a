#pragma once
// A shield carrier: an enemy ship that flies with a power shield the ships around it gather
// behind. It never fires; it sidesteps when its target changes while it is close, and when its
// shield is lost it may turn into a fast rammer that spends its own hull on what it hits.

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "combat/effects/power_shield.h"
#include "combat/effects/shield_carrier.h"
#include "enemies/simple_mob.h"

/// What a shield carrier adds to a ship's definition.
struct ShieldMobDef {
    enum class BehaviourType : std::int32_t { Nothing = 0, SelfDestroy = 1, RecoverShield = 2 };

    platform::Ref<PowerShield> powerShield;
    BehaviourType afterDeathBehaviour = BehaviourType::Nothing;
    /// Share of the carrier's own maximum health dealt to what it rams.
    float SelfDestructionDamage = 0.5f;
};

/// What a flying carrier has seen and done; a template copy starts it anew.
struct ShieldMobState {
    platform::Ref<platform::Node> lastTarget;
    platform::Ref<platform::Node> currentTarget;
    /// The shield has been lost.
    bool behaviourActivated = false;
    glm::vec2 correctedPoint{0, 0};
    bool listed = false;
};

class ShieldMob : public platform::Cloneable<ShieldMob, SimpleMob>, public ShieldCarrier {
  public:
    using BehaviourType = ShieldMobDef::BehaviourType;
    std::string_view typeName() const override { return "ShieldMob"; }

    ShieldMobDef shieldDef;
    platform::Fresh<ShieldMobState> carrierState;

    /// The shield, while it is alive.
    PowerShield* LiveShield() const;

    void OnDeath() override;
    void start() override;
    /// Carriers never fire.
    void Shoot() override {}
    void fixedUpdate() override;
    void onCollisionEnter(const platform::Collision& collision) override;
    void OnShieldLose() override;

    void onDestroy() override;
    void remapReferences(const platform::CloneMap& map) override {
        SimpleMob::remapReferences(map);
        map.remap(shieldDef.powerShield);
    }

  private:
    void leaveList();
};

namespace Common {

/// The living shield carriers; escorts look for a protector among them.
inline std::vector<platform::Ref<ShieldMob>> shieldMobs;

}  // namespace Common
