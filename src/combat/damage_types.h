#pragma once
// The damage types. Damage and resist vectors are indexed by them.

#include <cstddef>
#include <cstdint>

enum class damageTypes : std::int32_t {
    LaserBullet = 0,
    Plasma = 1,
    Psy = 2,
    Physical = 3,
    Laser = 4,
};

/// Entries a damage or resist vector has: one per damage type (the length of Common::EmptyDamage).
inline constexpr std::size_t kDamageTypeCount = 5;
