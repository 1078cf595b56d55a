#pragma once
// The data of a shield carrier that the ships around it read: the power shield they gather
// behind. The carrier's own conduct (registering in Common::shieldMobs, sizing its shield,
// sidestepping and what it does once its shield is gone) builds on this class.

#include <vector>

#include "combat/effects/power_shield.h"
#include "combat/effects/shield_carrier.h"
#include "enemies/simple_mob.h"

/// What a shield carrier adds to a ship's definition.
struct ShieldMobDef {
    platform::Ref<PowerShield> powerShield;
};

class ShieldMob : public platform::Cloneable<ShieldMob, SimpleMob>, public ShieldCarrier {
  public:
    std::string_view typeName() const override { return "ShieldMob"; }

    ShieldMobDef shieldDef;

    /// The carrier's reaction to the loss of its shield; none yet.
    void OnShieldLose() override {}

    void remapReferences(const platform::CloneMap& map) override {
        SimpleMob::remapReferences(map);
        map.remap(shieldDef.powerShield);
    }
};

namespace Common {

/// The living shield carriers; escorts look for a protector among them.
inline std::vector<platform::Ref<ShieldMob>> shieldMobs;

}  // namespace Common
