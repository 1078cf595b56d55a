#include "combat/effects/power_shield.h"

#include <algorithm>

#include "combat/effects/shield_carrier.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/ui/animator.h"

void PowerShield::awake() {
    for (platform::Node* n = node()->parent(); n && !carrierBehaviour_; n = n->parent()) {
        for (const auto& b : n->behaviours()) {
            if (auto* c = dynamic_cast<ShieldCarrier*>(b.get())) {
                carrierBehaviour_ = b.get();
                shieldMob = c;
                break;
            }
        }
    }
    anim = node()->getBehaviour<platform::Animator>();
    if (platform::Renderer* renderer = node()->getBehaviour<platform::Renderer>()) {
        mat = &renderer->material();
    }
    health = maxHealth;
    radius = node()->lossyScale().x;
}

ShieldCarrier* PowerShield::carrier() const {
    // The carrier may be gone before its shield.
    return carrierBehaviour_ ? shieldMob : nullptr;
}

void PowerShield::SetHealth(float value) {
    if (value < health) {
        const float hit = health - value;
        // Without a maximum there is nothing to measure the hit against.
        const float share = maxHealth != 0 ? hit / maxHealth : 0;
        if (currentReversePower < share) {
            currentReverseDuration = reverseColorDuration;
            currentReverseStartPower = currentReversePower = hit * reverseColorPower / maxHealth;
        }
    }
    if (value <= 0) Kill(true);
    health = value;
}

void PowerShield::GetDamage(float exactDamage, damageTypes /*damageType*/) {
    if (exactDamage != 0) SetHealth(Health() - exactDamage);
}

void PowerShield::GetDamage(std::span<const float> damage) {
    const std::size_t n = std::min(damage.size(), resists.size());
    for (std::size_t t = 0; t < n; ++t) {
        const float d = damage[t];
        if (d > 0) {
            GetDamage(d * (1 - resists[t]), static_cast<damageTypes>(t));
        } else if (d < 0) {
            SetHealth(Health() - d);  // heals, past the maximum too
        }
    }
}

void PowerShield::Kill(bool /*dummy*/) {
    if (killed) return;
    killed = true;
    startSize = node()->localScale();
    if (platform::Animator* a = anim.get()) a->setEnabled(true);
    if (ShieldCarrier* c = carrier()) c->OnShieldLose();
}

void PowerShield::DestroyThisObj() {
    if (DestroyOnAnimEnd) platform::engine().destroy(node());
}

void PowerShield::fixedUpdate() {
    if (startSize != glm::vec3{0, 0, 0}) {
        node()->setLocalScale(startSize * AnimationScaleModifier);
        return;
    }
    if (dealDamage) {
        SetHealth(Health() - damage);
        dealDamage = false;
    }
    if (currentReverseDuration < -0.02f) return;
    const float t = reverseColorDuration != 0
                        ? std::clamp(1 - currentReverseDuration / reverseColorDuration, 0.0f, 1.0f)
                        : 1.0f;
    const float to = maxHealth != 0 ? 1 - health / maxHealth : 1;
    const float p = -currentReverseStartPower + (to + currentReverseStartPower) * t;
    currentReversePower = p;
    if (mat) mat->SetFloat("_Damages", p);
    currentReversePower = -p;
    currentReverseDuration -= platform::engine().time().fixedDeltaTime();
}
