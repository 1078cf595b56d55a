#pragma once
// Applies the bought grades to the player's turrets at their creation. The grade tree does
// not exist yet, so every turret keeps its authored values; the service is there so turrets
// (the shuttle's gun among them) find it.

#include "combat/turrets/turret_grades.h"
#include "platform/behaviour.h"
#include "platform/clone.h"

class GradeApplier : public platform::Cloneable<GradeApplier>, public TurretGrades {
  public:
    std::string_view typeName() const override { return "GradeApplier"; }
};
