#pragma once
// The kinds of grade the tree sells; the grades file keeps one level per kind, indexed by its
// value (slot 0 is never used).

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace GradeTree {

enum class GradeTypes : std::int32_t {
    ShuttleDamage = 1,
    ShuttleArmor = 2,
    ShuttleSpeed = 3,
    ShuttleAcceleration = 4,
    ShuttleHandling = 5,
    ShuttleMagnet = 6,
    ShuttleHealth = 7,
    CruiserDamage = 8,
    CruiserArmor = 9,
    CruiserGunRotationSpeed = 10,
    CruiserGunShootDistance = 11,
};

inline constexpr int kGradeTypeCount = 11;

/// Names in value order, starting with value 1.
inline constexpr std::array<std::string_view, kGradeTypeCount> kGradeTypeNames{
    "ShuttleDamage",           "ShuttleArmor",           "ShuttleSpeed",
    "ShuttleAcceleration",     "ShuttleHandling",        "ShuttleMagnet",
    "ShuttleHealth",           "CruiserDamage",          "CruiserArmor",
    "CruiserGunRotationSpeed", "CruiserGunShootDistance"};

inline std::string_view GradeTypeName(GradeTypes t) {
    const int v = static_cast<int>(t);
    return v >= 1 && v <= kGradeTypeCount ? kGradeTypeNames[static_cast<std::size_t>(v - 1)]
                                          : std::string_view("None");
}

inline std::optional<GradeTypes> ParseGradeType(std::string_view name) {
    for (int i = 0; i < kGradeTypeCount; ++i) {
        if (kGradeTypeNames[static_cast<std::size_t>(i)] == name) return GradeTypes(i + 1);
    }
    return std::nullopt;
}

/// The shuttle's grades scale its values by a ratio to level 0 (armor aside, which takes the
/// value itself).
inline bool IsShuttleGrade(GradeTypes t) {
    return static_cast<int>(t) >= 1 && static_cast<int>(t) <= 7;
}

enum class RequirementTypes : std::int32_t { Level1 = 0, HalfLevel = 1, GreaterLevel = 2 };

}  // namespace GradeTree
