#pragma once
// The rows of the two upgrade windows bought with money: four for the cruiser, seven for the
// shuttle. The panel files keep one level per row, in this order.

#include <array>
#include <cstdint>
#include <string_view>

enum class BigShipGrades : std::int32_t {
    Attack = 0,
    Armor = 1,
    GunRotationSpeed = 2,
    GunShootDistance = 3,
};

enum class ShuttleGrades : std::int32_t {
    Attack = 0,
    Armor = 1,
    Speed = 2,
    Acceleration = 3,
    Handling = 4,
    Magnet = 5,
    Health = 6,
};

namespace panels {

/// Row names in row order, as content and the window's nodes name them.
inline constexpr std::array<std::string_view, 4> kBigShipRowNames{
    "Attack", "Armor", "GunRotationSpeed", "GunShootDistance"};
inline constexpr std::array<std::string_view, 7> kShuttleRowNames{
    "Attack", "Armor", "Speed", "Acceleration", "Handling", "Magnet", "Health"};

}  // namespace panels
