#pragma once
// The bought levels of the grade tree's nodes and the rules of buying: availability by the
// prerequisites and the highest level, prices by the price functions, grade points spent.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "progression/grade_tree_def.h"

namespace GradeTree {

/// What a node's image shows, first match wins.
enum class NodeLook { Bought, Affordable, NotAffordable, Locked };

class GradeTreeLevels {
  public:
    /// Every node at level 0 but the core, which is always at 1.
    explicit GradeTreeLevels(const GradeTreeDef& tree);

    const GradeTreeDef& tree() const { return *tree_; }
    int currentLevel(std::size_t node) const { return levels_[node]; }

    /// The grade record's slots: one level per grade type, indexed by its value.
    static constexpr std::size_t kSlots = kGradeTypeCount + 1;

    /// Each non-core node takes the level stored for its grade type (negative levels read
    /// as 0, missing slots as 0).
    void LoadFrom(const std::vector<std::int32_t>& gradeLevels);
    /// Writes every non-core node's level into the slot of its grade type, growing a short
    /// record to its full length.
    void CollectInto(std::vector<std::int32_t>& gradeLevels) const;

    /// The price of the next level: the price function at the current level, rounded to the
    /// nearest whole number (halves to even).
    std::int64_t GradePrice(std::size_t node) const;
    /// Every prerequisite satisfied and below the highest level; never for the core.
    bool Available(std::size_t node) const;
    bool Affordable(std::size_t node, std::int64_t gradePoints) const;
    NodeLook Look(std::size_t node, std::int64_t gradePoints) const;

    /// Buys the next level when available and affordable: the price leaves gradePoints.
    /// False (nothing changed) otherwise.
    bool BuyGrade(std::size_t node, std::int64_t& gradePoints);

  private:
    bool Satisfied(const RequiredTreeNode& r, std::size_t node) const;

    const GradeTreeDef* tree_;
    std::vector<int> levels_;
};

}  // namespace GradeTree
