#pragma once
// A trigger area that hurts everything damageable inside it every physics step: by a damage
// vector per second, or by a share of maximum health per second.

#include <vector>

#include "combat/killable.h"
#include "platform/behaviour.h"
#include "platform/fresh.h"
#include "platform/object.h"

/// What a damage field is: authored on its template and copied whole into every instance.
struct DamageFieldDef {
    /// Not read.
    float updateTime = 0.1f;
    /// Damage per second by type.
    std::vector<float> Damage = std::vector<float>(5, 0.0f);
    bool useMaxHealthHPpercent = false;
    /// Percent of maximum health drained per second.
    float percent = 20;
};

struct DamageFieldState {
    /// Everything inside, once per collider that entered.
    std::vector<platform::Ref<Killable>> Damaged;
    std::vector<float> scaled;
};

class DamageField : public platform::Cloneable<DamageField> {
  public:
    std::string_view typeName() const override { return "DamageField"; }

    DamageFieldDef def;
    platform::Fresh<DamageFieldState> state;

    void awake() override;
    void fixedUpdate() override;
    /// A field taken off the scene forgets what was inside: the physics sends no exits to a
    /// hidden field, and a pooled one shown again elsewhere must not hurt what it left behind.
    void onDisable() override;
    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;
};
