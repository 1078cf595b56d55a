#pragma once
// The bought grades in battle: the value function of each grade type taken from the grade
// tree, the grade record of the running level, the cruiser's buffs that blocks and turrets
// take when they start, and the shuttle's values scaled once after it is fitted. The battle
// scene holds one; it is the turrets' TurretGrades service.

#include <memory>
#include <optional>
#include <vector>

#include "combat/turrets/turret_grades.h"
#include "persistence/stored/grade_levels.h"
#include "platform/behaviour.h"
#include "platform/clone.h"
#include "progression/grade_function.h"
#include "progression/grade_tree_def.h"

class MyShip;

class GradeApplier : public platform::Cloneable<GradeApplier>, public TurretGrades {
  public:
    std::string_view typeName() const override { return "GradeApplier"; }

    /// The tree whose value functions apply (the one the tree screen sells); the game's
    /// content tree when none is given.
    std::shared_ptr<const GradeTree::GradeTreeDef> gradeTreePrefab;

    /// The tree in use, copied from gradeTreePrefab by Init.
    static inline std::shared_ptr<const GradeTree::GradeTreeDef> gradeTree;
    /// The value function of each grade type, indexed by its value; empty where no node has
    /// that type.
    static inline std::vector<std::optional<GradeFunction>> gradeFunctions;
    /// The grade record of the running level.
    static inline GradeTree::GradesData currentGrades;

    /// gradeTree = gradeTreePrefab.
    void Init();
    /// Fills gradeFunctions from the tree of the level's applier (else the game's tree).
    static void InitFuncitons();
    /// Keeps the record for the level, sets the cruiser's armor buff for the blocks still to
    /// start and scales the fitted shuttle (when there is one) once.
    static void ApplyGrades(const GradeTree::GradesData& grades, MyShip* shuttle);

    /// The value of a type's function at its bought level; 0 when the tree has no such node.
    static float ValueAt(GradeTree::GradeTypes type);
    /// value at the bought level / value at level 0; 1 (and logged) when level 0 gives 0.
    static float Ratio(GradeTree::GradeTypes type);

    static float CruiserAttackBuff();
    static float CruiserArmorBuff();
    static float CruiserGunAngularSpeedBuff();
    static float CruiserGunDistanceBuff();

    /// Raises a player turret's damage (scaled by damageBuffAdditionalMultiplier) and range,
    /// a shuttle gun's only its turning speed.
    static void InitGrades(Gun& gun, float damageBuffAdditionalMultiplier);

    // --- TurretGrades -------------------------------------------------------------------
    void ApplyGrades(Gun& gun, float factor) override { InitGrades(gun, factor); }
};

namespace Common {
/// The grade applier of the running level, registered by the level's bootstrap.
inline platform::Ref<GradeApplier> gradeApplier;
}  // namespace Common
