// Damage intake of Entity: resists, armor, the per-type side effects and stun.

#include <algorithm>
#include <cmath>

#include "combat/entity.h"
#include "combat/game_clock.h"
#include "combat/money_drop.h"
#include "core/common_state.h"
#include "platform/engine.h"

namespace {
// A stun lasts this long, and a new one may start only after the longer window.
constexpr float kStunSeconds = 1;
constexpr float kStunCooldown = 3;
constexpr float kStunChance = 0.2f;
}  // namespace

void Entity::TakeHit(Killable& target, std::span<const float> damage, bool byShuttle) {
    const bool wasAlive = target.IsAlive();
    if (byShuttle) wasShuttleLastDamager = true;
    target.GetDamage(damage);
    wasShuttleLastDamager = false;
    auto* entity = dynamic_cast<Entity*>(&target);
    if (byShuttle && entity && wasAlive && entity->Health() <= 0) {
        Common::SetGradePoints(Common::GradePoints() + entity->gradePointsForKill);
    }
}

bool Entity::isStunned() const {
    return combat::GameClock() - lastStunTime <= kStunSeconds;
}

float Entity::resistAt(std::size_t index) const {
    // A resist vector that is too short (reported at creation) resists nothing past its end.
    return index < resists.size() ? resists[index] : 0.0f;
}

float Entity::reduced(float damage, std::size_t index) const {
    const float afterResist = damage * (1 - resistAt(index));
    const float absorbed = std::min(maxDamageAbsorptionPercent * afterResist / 100, Armor);
    return afterResist - absorbed;
}

void Entity::GetDamage(std::span<const float> damage) {
    healthBeforeStart();
    // Entries past the damage types name no type and are ignored.
    const std::size_t count = std::min(damage.size(), kDamageTypeCount);
    for (std::size_t i = 0; i < count; ++i) {
        const float d = damage[i];
        if (d == 0) continue;
        if (d < 0) {
            SetHealth(Health() - d);
        } else {
            GetDamage(reduced(d, i), static_cast<damageTypes>(i));
        }
    }
}

void Entity::GetDamage(float exactDamage, damageTypes damageType) {
    healthBeforeStart();
    switch (damageType) {
        case damageTypes::Laser:
            if (Armor > 0) {
                Armor -= std::min(exactDamage / 5, Armor);
                exactDamage /= 2;
            }
            break;
        case damageTypes::Physical: {
            const float now = combat::GameClock();
            if (now - lastStunTime > kStunCooldown &&
                platform::engine().random().value() < kStunChance) {
                lastStunTime = now;
            }
            break;
        }
        case damageTypes::Plasma:
            // Only the hit that kills raises the drop; hits on the dead body do not.
            if (MoneyForKill >= 1 && !killed && !placedLoot.empty() &&
                Health() - exactDamage <= 0) {
                if (platform::Node* first = placedLoot.front().get()) {
                    if (auto* drop = first->getBehaviour<MoneyDrop>()) {
                        drop->AddMoney(static_cast<int>(std::trunc(MoneyForKill * 0.2f + 0.5f)));
                    }
                }
            }
            break;
        default:
            break;
    }
    SetHealth(Health() - exactDamage);
}

void Entity::PurifyDamage(std::span<float> damage) const {
    for (std::size_t i = 0; i < damage.size(); ++i) {
        if (damage[i] > 0) damage[i] = reduced(damage[i], i);
    }
}

void Entity::GetPureDamage(std::span<const float> damage) {
    healthBeforeStart();
    const std::size_t count = std::min(damage.size(), kDamageTypeCount);
    for (std::size_t i = 0; i < count; ++i) {
        const float d = damage[i];
        if (d > 0) {
            GetDamage(d, static_cast<damageTypes>(i));
        } else if (d < 0) {
            SetHealth(Health() - d);
        }
    }
}
