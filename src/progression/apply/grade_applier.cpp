/*
 * Turns the player's grade levels into changes of the shuttle's, the cruiser's and the guns'
 * numbers. ApplyGrades must come first: it fills the table of value functions from the grade tree
 * and stores the levels, and the buff methods and InitGrades read both. A buff is found by looking
 * up the function for a grade type and evaluating it at the stored level. The shuttle mostly uses
 * ratios to level 0, while the cruiser uses the plain values.
 */
#include "progression/apply/grade_applier.h"

#include <string>

#include "combat/turrets/gun.h"
#include "core/common_log.h"
#include "shuttle/my_ship.h"

using GradeTree::GradeTypes;

void GradeApplier::Init() {
    gradeTree = gradeTreePrefab;
}

void GradeApplier::InitFuncitons() {
    if (GradeApplier* applier = Common::gradeApplier.get()) applier->Init();
    if (!gradeTree) {
        // A level without its own tree uses the game's, which lives for the whole run.
        gradeTree = std::shared_ptr<const GradeTree::GradeTreeDef>(&GradeTree::gameTree(),
                                                                   [](const auto*) {});
    }
    // Starts from empty slots, so functions of an earlier tree do not linger. The grade type's
    // numeric value is the index, and an empty slot means that no node gives that grade.
    gradeFunctions.assign(GradeTree::kGradeTypeCount + 1, std::nullopt);
    for (const GradeTree::GradeNodeDef& node : gradeTree->nodes) {
        // The core node raises no grade and has no function to give.
        if (node.isCore) continue;
        // If two nodes give the same grade, the later one wins.
        gradeFunctions[static_cast<std::size_t>(node.gradeType)] = node.valueFunction;
    }
}

namespace {

// Missing and negative levels count as 0, so an incomplete list of levels can be read without a
// check by the caller.
int levelOf(GradeTypes type) {
    const auto slot = static_cast<std::size_t>(type);
    const auto& levels = GradeApplier::currentGrades.GradeLevels;
    return slot < levels.size() ? std::max(0, levels[slot]) : 0;
}

// The pointer leads into gradeFunctions and is good until InitFuncitons fills the table again.
const GradeFunction* functionOf(GradeTypes type) {
    const auto slot = static_cast<std::size_t>(type);
    if (slot >= GradeApplier::gradeFunctions.size() || !GradeApplier::gradeFunctions[slot]) {
        Common::DebugLogError("No grade tree node gives the grade " +
                              std::string(GradeTree::GradeTypeName(type)) +
                              ": it stays without effect");
        return nullptr;
    }
    return &*GradeApplier::gradeFunctions[slot];
}

}  // namespace

float GradeApplier::ValueAt(GradeTypes type) {
    const GradeFunction* f = functionOf(type);
    return f ? f->GetValue(levelOf(type)) : 0.0f;
}

// A factor against level 0: a function giving 2 at level 0 and 3 at the current level yields 1.5,
// and level 0 itself yields 1. A grade without a function also yields 1 and leaves the value
// alone.
float GradeApplier::Ratio(GradeTypes type) {
    const GradeFunction* f = functionOf(type);
    if (!f) return 1;
    const float base = f->GetValue(0);
    if (base == 0) {
        // The content check rejects such a function; a tree that slipped past it must not
        // turn the shuttle's values into infinities.
        Common::DebugLogError("The grade " + std::string(GradeTree::GradeTypeName(type)) +
                              " is 0 at level 0 and cannot scale the shuttle");
        return 1;
    }
    return f->GetValue(levelOf(type)) / base;
}

float GradeApplier::CruiserAttackBuff() {
    return ValueAt(GradeTypes::CruiserDamage);
}

// The offset is added after the lookup, so a function value of 0.5 comes out as 1.
float GradeApplier::CruiserArmorBuff() {
    return ValueAt(GradeTypes::CruiserArmor) + 0.5f;
}

float GradeApplier::CruiserGunAngularSpeedBuff() {
    return ValueAt(GradeTypes::CruiserGunRotationSpeed);
}

float GradeApplier::CruiserGunDistanceBuff() {
    return ValueAt(GradeTypes::CruiserGunShootDistance);
}

void GradeApplier::ApplyGrades(const GradeTree::GradesData& grades, MyShip* shuttle) {
    InitFuncitons();
    currentGrades = grades;
    // Pads a shorter list with level 0 and leaves a longer one uncut.
    if (currentGrades.GradeLevels.size() < GradeTree::GradesData::kSlots) {
        currentGrades.GradeLevels.resize(GradeTree::GradesData::kSlots, 0);
    }
    // Blocks and turrets take their buffs as they start, after this.
    Entity::cruiserArmorBuff = CruiserArmorBuff();
    // Without a shuttle the cruiser's part above still takes effect. The shuttle's values are
    // multiplied in place, so a second call on the same shuttle would compound: a ratio of 1.5
    // applied twice gives 2.25.
    if (shuttle) {
        shuttle->def.acceleration *= Ratio(GradeTypes::ShuttleAcceleration);
        shuttle->def.maxSpeed *= Ratio(GradeTypes::ShuttleSpeed);
        shuttle->def.AngularSpeed *= Ratio(GradeTypes::ShuttleHandling);
        shuttle->def.MaxCogMagnetDist *= Ratio(GradeTypes::ShuttleMagnet);
        shuttle->SetAttackBoost(shuttle->AttackBoost() * Ratio(GradeTypes::ShuttleDamage));
        shuttle->MaxHealth *= Ratio(GradeTypes::ShuttleHealth);
        // Takes the plain value and not a ratio, so the function's value at level 0 matters here
        // too.
        shuttle->Armor *= ValueAt(GradeTypes::ShuttleArmor);
        // The shuttle starts at full health.
        shuttle->_curHealth = shuttle->MaxHealth;
    }
    Common::DebugLog("Grades applied!");
}

// Changes the gun in place and so belongs once to a gun. Damage is multiplied, for example 10 by a
// buff of 1.2 and a multiplier of 0.5 to 6, while distance and rotation speed are added to.
void GradeApplier::InitGrades(Gun& gun, float damageBuffAdditionalMultiplier) {
    if (!gun.def.MiniShipGun) {
        const float k = CruiserAttackBuff() * damageBuffAdditionalMultiplier;
        std::vector<float> damage = gun.def.damage;
        for (float& d : damage) d *= k;
        gun.def.damage = std::move(damage);
        gun.def.maxDistanceToTarget += CruiserGunDistanceBuff();
    }
    // Outside the condition, so a gun with MiniShipGun set gets the faster rotation as well, but
    // neither the damage nor the distance.
    gun.def.RotationSpeed += CruiserGunAngularSpeedBuff();
}
