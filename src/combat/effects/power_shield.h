#pragma once
// A damageable bubble around a shield carrier: hits damage the shield instead of the ship, it
// flashes in proportion to each hit, and when it dies it plays its death animation, tells its
// carrier and leaves once the animation asks it to.

#include <array>
#include <glm/vec3.hpp>

#include "combat/killable.h"
#include "platform/fresh.h"
#include "platform/object.h"

class ShieldBurst;
class ShieldCarrier;
namespace platform {
struct Material;
}  // namespace platform

/// What a power shield is: authored on its template and copied whole into every instance.
struct PowerShieldDef {
    float damage = 1;
    /// The carrier overwrites it at creation.
    float maxHealth = 10;
    /// The shield's maximum health as a share of its carrier's.
    float ShieldHPPercent = 1;
    float reverseColorDuration = 0.5f;
    float reverseColorPower = 1;
    std::array<float, 5> resists{};
    bool DestroyOnAnimEnd = true;
};

/// A living shield's health, flash and death; a template copy starts it anew.
struct PowerShieldState {
    bool killed = false;
    /// Set by the shield's authored animation: at the next physics step the shield loses
    /// `damage` health once.
    bool dealDamage = false;
    float currentReverseDuration = 0;
    float currentReverseStartPower = 0;
    /// Its sign flips after every physics step.
    float currentReversePower = -100;
    float health = 10;
    /// The local scale at death; zero while alive.
    glm::vec3 startSize{0, 0, 0};
    /// Driven by the death animation.
    float AnimationScaleModifier = 1;
    /// The death animation, found at creation and enabled at death.
    platform::Ref<ShieldBurst> anim;
    /// This shield's own material (a copy made at creation); null without a renderer.
    platform::Material* mat = nullptr;
    /// The carrier, when one is among the ancestors.
    ShieldCarrier* shieldMob = nullptr;
    platform::Ref<platform::Behaviour> carrierBehaviour;
    /// World scale along x at creation: protected ships read it as the shield's radius.
    float radius = 3;
};

class PowerShield : public platform::Cloneable<PowerShield, Killable> {
  public:
    std::string_view typeName() const override { return "PowerShield"; }

    PowerShieldDef def;
    platform::Fresh<PowerShieldState> state;

    float Health() const override { return state->health; }
    void SetHealth(float value) override;
    void Kill(bool dummy) override;
    using Killable::GetDamage;
    void GetDamage(std::span<const float> damage) override;
    void GetDamage(float exactDamage, damageTypes damageType) override;

    /// Called by the death animation as it ends.
    void DestroyThisObj();

    void awake() override;
    void fixedUpdate() override;

  private:
    ShieldCarrier* carrier() const;
};
