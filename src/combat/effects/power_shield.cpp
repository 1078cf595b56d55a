/*
 * Tracks a shield's health, drives the flash value its material shows, and hands its death to the
 * burst animation and the carrier. Damage and healing both go through SetHealth, which starts the
 * flash and calls Kill at zero; fixedUpdate then moves the flash forward. Kill records the local
 * scale, and from then on fixedUpdate only rescales the bubble by AnimationScaleModifier, which
 * ShieldBurst writes until it calls DestroyThisObj.
 */
#include "combat/effects/power_shield.h"

#include <algorithm>

#include "combat/effects/shield_burst.h"
#include "combat/effects/shield_carrier.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

void PowerShield::awake() {
    // The nearest ancestor with a carrier wins. The raw interface pointer is kept beside a Ref to
    // the same behaviour, and carrier() hands it out only while that Ref holds.
    for (platform::Node* n = node()->parent(); n && !state->carrierBehaviour; n = n->parent()) {
        for (const auto& b : n->behaviours()) {
            if (auto* c = dynamic_cast<ShieldCarrier*>(b.get())) {
                state->carrierBehaviour = b.get();
                state->shieldMob = c;
                break;
            }
        }
    }
    state->anim = node()->getBehaviour<ShieldBurst>();
    if (platform::Renderer* renderer = node()->getBehaviour<platform::Renderer>()) {
        state->mat = &renderer->material();
    }
    state->health = def.maxHealth;
    state->radius = node()->lossyScale().x;
}

ShieldCarrier* PowerShield::carrier() const {
    // The carrier may be gone before its shield.
    return state->carrierBehaviour ? state->shieldMob : nullptr;
}

void PowerShield::SetHealth(float value) {
    if (value < state->health) {
        const float hit = state->health - value;
        // Without a maximum there is nothing to measure the hit against.
        const float share = def.maxHealth != 0 ? hit / def.maxHealth : 0;
        // Between steps currentReversePower holds the strength left in the running flash, so a
        // weaker hit does not restart it.
        if (state->currentReversePower < share) {
            state->currentReverseDuration = def.reverseColorDuration;
            state->currentReverseStartPower = state->currentReversePower =
                hit * def.reverseColorPower / def.maxHealth;
        }
    }
    // Kill comes before the write, so in OnShieldLose the shield still reports its health from
    // before the hit.
    if (value <= 0) Kill(true);
    state->health = value;
}

void PowerShield::GetDamage(float exactDamage, damageTypes /*damageType*/) {
    if (exactDamage != 0) SetHealth(Health() - exactDamage);
}

void PowerShield::GetDamage(std::span<const float> damage) {
    const std::size_t n = std::min(damage.size(), def.resists.size());
    for (std::size_t t = 0; t < n; ++t) {
        const float d = damage[t];
        if (d > 0) {
            GetDamage(d * (1 - def.resists[t]), static_cast<damageTypes>(t));
        } else if (d < 0) {
            SetHealth(Health() - d);  // heals, past the maximum too
        }
    }
}

void PowerShield::Kill(bool /*dummy*/) {
    if (state->killed) return;
    state->killed = true;
    state->startSize = node()->localScale();
    // An animation added after the shield woke is found now.
    if (!state->anim) state->anim = node()->getBehaviour<ShieldBurst>();
    if (ShieldBurst* a = state->anim.get()) a->setEnabled(true);
    if (ShieldCarrier* c = carrier()) c->OnShieldLose();
}

void PowerShield::DestroyThisObj() {
    if (def.DestroyOnAnimEnd) platform::engine().destroy(node());
}

void PowerShield::fixedUpdate() {
    if (state->startSize != glm::vec3{0, 0, 0}) {
        node()->setLocalScale(state->startSize * state->AnimationScaleModifier);
        return;
    }
    if (state->dealDamage) {
        SetHealth(Health() - def.damage);
        state->dealDamage = false;
    }
    if (state->currentReverseDuration < -0.02f) return;
    const float t =
        def.reverseColorDuration != 0
            ? std::clamp(1 - state->currentReverseDuration / def.reverseColorDuration, 0.0f, 1.0f)
            : 1.0f;
    const float to = def.maxHealth != 0 ? 1 - state->health / def.maxHealth : 1;
    // Runs from minus the start power to the share of health lost. A hit of 2 on a full shield of
    // 10, with reverseColorPower 1, gives start 0.2 and to 0.2: p is -0.2 at t 0, 0 at t 0.5 and
    // 0.2 at t 1.
    const float p = -state->currentReverseStartPower + (to + state->currentReverseStartPower) * t;
    state->currentReversePower = p;
    if (state->mat) state->mat->SetFloat("_Damages", p);
    state->currentReversePower = -p;
    state->currentReverseDuration -= platform::engine().time().fixedDeltaTime();
}
