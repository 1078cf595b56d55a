/*
 * Checks how bought grade levels are stored and how they change guns and the shuttle. The file
 * tests save and load the twelve level slots in a data folder, including a missing and a damaged
 * file. The applier tests hand levels to the static GradeApplier::ApplyGrades, which scales a ship
 * at once and keeps the levels for guns that are graded later. Those levels, the tree and the
 * cruiser's armor buff are static, so they have to be put back after each test. Expected values
 * are computed from the game's own tree, so new balance numbers do not break the tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../persistence/data_folder.h"
#include "combat/turrets/gun.h"
#include "persistence/save_file.h"
#include "progression/apply/grade_applier.h"
#include "progression/apply/grade_file.h"
#include "shuttle/my_ship.h"

namespace {

using GradeTree::GradesData;
using GradeTree::GradeTypes;

class GradesFileTest : public testing_support::DataFolderTest {};

TEST_F(GradesFileTest, MissingFileGivesTwelveZeroSlots) {
    // An empty name selects the default file, upgrades.save. With no such file the result is
    // twelve zeros rather than an error.
    EXPECT_EQ(GradeTree::LoadGrades("").GradeLevels, std::vector<std::int32_t>(12, 0));
}

TEST_F(GradesFileTest, SavedLevelsComeBackUnderTheDefaultName) {
    GradesData grades;
    // Two different levels in two slots, so a shifted or swapped slot would show in the
    // comparison.
    grades.GradeLevels[8] = 4;
    grades.GradeLevels[3] = 2;
    ASSERT_TRUE(GradeTree::SaveGrades(grades, ""));
    EXPECT_TRUE(std::filesystem::exists(folder_ / "upgrades.save"));
    EXPECT_EQ(GradeTree::LoadGrades("upgrades.save"), grades);
}

TEST_F(GradesFileTest, DamagedFileIsKeptAsideAndGradesStartFromZero) {
    std::ofstream(folder_ / "upgrades.save", std::ios::binary) << "not a save";
    EXPECT_EQ(GradeTree::LoadGrades(""), GradesData{});
    EXPECT_FALSE(std::filesystem::exists(folder_ / "upgrades.save"));
    bool kept = false;
    for (const auto& e : std::filesystem::directory_iterator(folder_)) {
        // The kept copy has a suffix after "damaged-" that the test does not know, so it searches
        // by prefix.
        kept = kept || e.path().filename().string().starts_with("upgrades.save.damaged-");
    }
    EXPECT_TRUE(kept);
}

/// The game's tree, with levels for the grades a test names.
class GradeApplierTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // Puts the static levels back to zero. The armor buff is cleared after this call, because
        // applying grades can write it, even at level 0.
        GradeApplier::ApplyGrades(GradesData{}, nullptr);
        Entity::cruiserArmorBuff = 0;
    }
    static float value(GradeTypes t, int level) {
        return GradeTree::gameTree().nodeOf(t)->valueFunction.GetValue(level);
    }
    // Levels are stored in the slot whose index is the grade type's number; types that are not
    // named stay at 0.
    static GradesData levels(std::initializer_list<std::pair<GradeTypes, int>> bought) {
        GradesData g;
        for (auto [t, l] : bought) g.GradeLevels[static_cast<std::size_t>(t)] = l;
        return g;
    }
};

TEST_F(GradeApplierTest, TurretsTakeDamageRangeAndTurningShuttleGunsOnlyTurning) {
    // No ship is passed: the levels are only remembered here, and the guns below pick them up.
    GradeApplier::ApplyGrades(levels({{GradeTypes::CruiserDamage, 4},
                                      {GradeTypes::CruiserGunShootDistance, 3},
                                      {GradeTypes::CruiserGunRotationSpeed, 2}}),
                              nullptr);
    const float k = value(GradeTypes::CruiserDamage, 4);
    const float range = value(GradeTypes::CruiserGunShootDistance, 3);
    const float turn = value(GradeTypes::CruiserGunRotationSpeed, 2);
    // Guards the test itself: with a factor of 1 the damage checks could not tell a graded gun
    // from a plain one.
    ASSERT_GT(k, 1.0f);
    struct Case {
        bool shuttleGun;
        float factor;
        float damage, distance;
    };
    // The factor weakens the damage only: 10 * k * 0.5, while range is added in full. A shuttle
    // gun keeps both its damage and its range of 10.
    const Case cases[] = {{false, 1.0f, 10 * k, 10 + range},
                          {false, 0.5f, 10 * k * 0.5f, 10 + range},
                          {true, 1.0f, 10, 10}};
    for (const Case& c : cases) {
        Gun gun;
        gun.def.MiniShipGun = c.shuttleGun;
        gun.def.damage = {10, 0, 0, 0, 0};
        gun.def.maxDistanceToTarget = 10;
        gun.def.RotationSpeed = 5;
        // A new applier still sees the levels, as they are static. The cast picks the TurretGrades
        // overload, which the static ApplyGrades of the derived class would otherwise hide.
        static_cast<TurretGrades&>(*std::make_unique<GradeApplier>()).ApplyGrades(gun, c.factor);
        EXPECT_FLOAT_EQ(gun.def.damage[0], c.damage) << c.shuttleGun << " " << c.factor;
        EXPECT_FLOAT_EQ(gun.def.maxDistanceToTarget, c.distance);
        // Turning speed is added for each of the three cases, the shuttle gun included.
        EXPECT_FLOAT_EQ(gun.def.RotationSpeed, 5 + turn);
    }
}

TEST_F(GradeApplierTest, ShuttleIsScaledByRatiosToLevelZeroAndStartsAtFullHealth) {
    MyShip ship;
    ship.def.maxSpeed = 5;
    ship.MaxHealth = 100;
    // Below the maximum on purpose, so that the refill to full health can be seen.
    ship._curHealth = 40;
    ship.Armor = 2;
    GradeApplier::ApplyGrades(
        levels({{GradeTypes::ShuttleSpeed, 5}, {GradeTypes::ShuttleHealth, 3}}), &ship);
    // The ship keeps its own base: its 5 is multiplied by value(5) / value(0), so level 0 would
    // leave it at 5.
    EXPECT_FLOAT_EQ(ship.def.maxSpeed,
                    5 * value(GradeTypes::ShuttleSpeed, 5) / value(GradeTypes::ShuttleSpeed, 0));
    EXPECT_FLOAT_EQ(ship.MaxHealth, 100 * value(GradeTypes::ShuttleHealth, 3) /
                                        value(GradeTypes::ShuttleHealth, 0));
    EXPECT_FLOAT_EQ(ship._curHealth, ship.MaxHealth);
    // Armor takes the value itself, not a ratio.
    EXPECT_FLOAT_EQ(ship.Armor, 2 * value(GradeTypes::ShuttleArmor, 0));
    EXPECT_FLOAT_EQ(ship.AttackBoost(), 1.0f);
    // The cruiser's armor is static and not part of the ship. Its buff is the level's value plus a
    // fixed 0.5.
    EXPECT_FLOAT_EQ(Entity::cruiserArmorBuff, value(GradeTypes::CruiserArmor, 0) + 0.5f);
}

TEST_F(GradeApplierTest, AShuttleFunctionThatIsZeroAtLevelZeroLeavesTheValue) {
    // A copy, so that changing a node does not touch the game's tree that other tests read.
    auto tree = std::make_shared<GradeTree::GradeTreeDef>(GradeTree::gameTree());
    for (auto& n : tree->nodes) {
        // With the default multiplier of 1 this function gives 0 at level 0 and 3 at level 3, so
        // the ratio would divide by zero.
        if (n.gradeType == GradeTypes::ShuttleSpeed) n.valueFunction = {.baseValue = 0};
    }
    auto applier = std::make_unique<GradeApplier>();
    applier->gradeTreePrefab = tree;
    Common::gradeApplier = applier.get();
    MyShip ship;
    ship.def.maxSpeed = 5;
    GradeApplier::ApplyGrades(levels({{GradeTypes::ShuttleSpeed, 3}}), &ship);
    EXPECT_FLOAT_EQ(ship.def.maxSpeed, 5);
    // Both static references are dropped before the local applier and tree go away, so TearDown
    // applies its zero levels without them.
    Common::gradeApplier.reset();
    GradeApplier::gradeTree.reset();
}

}  // namespace
