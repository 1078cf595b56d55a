/*
 * Steps a dead shield's swelling and fading by the fixed time step, writing the scale into the
 * shield's state for PowerShield to apply.
 */
#include "combat/effects/shield_burst.h"

#include <algorithm>

#include "combat/effects/power_shield.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/render/sprite_renderer.h"

void ShieldBurst::fixedUpdate() {
    PowerShield* shield = node()->getBehaviour<PowerShield>();
    if (!shield) return;
    state_->elapsed += platform::engine().time().fixedDeltaTime();
    const float t = def.seconds > 0 ? std::clamp(state_->elapsed / def.seconds, 0.0f, 1.0f) : 1;
    shield->state->AnimationScaleModifier = 1 + (def.endScale - 1) * t;
    if (auto* sprite = node()->getBehaviour<platform::SpriteRenderer>()) {
        // A negative value means not read yet; the opacity is taken once, so the fade keeps
        // scaling from the same start.
        if (state_->startAlpha < 0) state_->startAlpha = sprite->color.a;
        sprite->color.a = state_->startAlpha * (1 - t);
    }
    if (t >= 1) {
        // Switched off first, since the shield stays when DestroyOnAnimEnd is false.
        setEnabled(false);
        shield->DestroyThisObj();
    }
}
