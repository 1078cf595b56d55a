#include "combat/common_damage.h"

#include "combat/damage_types.h"

namespace Common {
namespace {

float entry(std::span<const float> damage, damageTypes type) {
    const auto index = static_cast<std::size_t>(type);
    return index < damage.size() ? damage[index] : 0.0f;
}

}  // namespace

float GetDPS(std::span<const float> damage) {
    // Summed in this order so the float result matches the prices computed elsewhere.
    return 2 * entry(damage, damageTypes::Psy) +
           (1.15f * entry(damage, damageTypes::Physical) +
            ((entry(damage, damageTypes::LaserBullet) + 1.1f * entry(damage, damageTypes::Plasma)) +
             1.2f * entry(damage, damageTypes::Laser)));
}

}  // namespace Common
