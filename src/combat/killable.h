#pragma once
// Everything that has health, can be damaged and can be killed. The base keeps only the
// maximum health; everything else does nothing until a subclass gives it meaning.

#include <span>

#include "combat/damage_types.h"
#include "platform/behaviour.h"

class Killable : public platform::Behaviour {
  public:
    std::string_view typeName() const override { return "Killable"; }

    // The overridable operations, in their fixed order.
    virtual float Health() const { return 0; }
    virtual void SetHealth(float /*value*/) {}
    virtual void Kill(bool /*dummy*/) {}
    /// The one entry for hits: a damage vector indexed by damageTypes.
    virtual void GetDamage(std::span<const float> /*damage*/) {}
    virtual float MaxHealth() const { return _maxHealth; }
    virtual void SetMaxHealth(float value) { _maxHealth = value; }
    /// One already reduced amount of one type.
    virtual void GetDamage(float /*exactDamage*/, damageTypes /*damageType*/) {}
    virtual bool IsAlive() const { return Health() > 0; }

  protected:
    Killable() = default;
    Killable(const Killable&) = default;

  private:
    float _maxHealth = 10;
};
