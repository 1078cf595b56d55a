#include "combat/effects/damage_field.h"

#include <algorithm>

#include "combat/entity.h"
#include "core/common_log.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/physics/collider.h"

namespace {

// An entity keeps its maximum in its own field; other damageable things answer for theirs.
float maxHealthOf(const Killable& k) {
    if (const auto* entity = dynamic_cast<const Entity*>(&k)) return entity->MaxHealth;
    return k.MaxHealth();
}

Killable* killableOf(platform::Collider& collider) {
    for (platform::Node* n = collider.node(); n; n = n->parent()) {
        if (auto* k = n->getBehaviour<Killable>()) return k;
    }
    return nullptr;
}

}  // namespace

void DamageField::awake() {
    if (def.Damage.size() != 5) Common::DebugLogWarning("Damage not assigned properly!");
    state->scaled.reserve(def.Damage.size());
    // Room for a crowd, so a field shown again and again does not grow its list in combat.
    state->Damaged.reserve(16);
}

void DamageField::onTriggerEnter(platform::Collider& other) {
    if (Killable* k = killableOf(other)) state->Damaged.emplace_back(k);
}

void DamageField::onTriggerExit(platform::Collider& other) {
    const Killable* k = killableOf(other);
    if (!k) return;
    std::erase_if(state->Damaged, [k](const platform::Ref<Killable>& e) { return e.get() == k; });
}

void DamageField::onDisable() {
    state->Damaged.clear();
}

void DamageField::fixedUpdate() {
    const float dt = platform::engine().time().fixedDeltaTime();
    // Whatever died inside goes first; a hit may kill, so the list is walked by index.
    std::erase_if(state->Damaged, [](const platform::Ref<Killable>& e) { return !e; });
    for (std::size_t i = 0; i < state->Damaged.size(); ++i) {
        Killable* k = state->Damaged[i].get();
        if (!k) continue;
        if (def.useMaxHealthHPpercent) {
            k->SetHealth(k->Health() + dt * maxHealthOf(*k) * def.percent / -100);
        } else {
            state->scaled.assign(def.Damage.begin(), def.Damage.end());
            for (float& d : state->scaled) d *= dt;
            k->GetDamage(state->scaled);
        }
    }
}
