#pragma once
// What a player's turret asks of the bought grades at its creation.

#include <string_view>

class Gun;

class TurretGrades {
  public:
    static constexpr std::string_view kServiceName = "TurretGrades";
    virtual ~TurretGrades() = default;

    /// Raises the turret's damage, range and turning speed by the bought grades, scaled by
    /// factor (a heal gun takes half). Without grades turrets keep their authored values.
    virtual void ApplyGrades(Gun& /*gun*/, float /*factor*/) {}
};
