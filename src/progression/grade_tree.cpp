/*
 * Keeps one level per tree node, in the order of the tree's nodes, and applies the rules of buying
 * to them. LoadFrom and CollectInto carry the levels between nodes and the record's slots by grade
 * type. Available, GradePrice and Affordable answer for the next level, and both Look and BuyGrade
 * rest on them. The object only points to the tree, which must outlive it and keep its nodes
 * unchanged.
 */
#include "progression/grade_tree.h"

#include <algorithm>
#include <cmath>

namespace GradeTree {

GradeTreeLevels::GradeTreeLevels(const GradeTreeDef& tree)
    : tree_(&tree), levels_(tree.nodes.size(), 0) {
    for (std::size_t i = 0; i < levels_.size(); ++i) levels_[i] = tree.nodes[i].isCore ? 1 : 0;
}

void GradeTreeLevels::LoadFrom(const std::vector<std::int32_t>& gradeLevels) {
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        const GradeNodeDef& n = tree_->nodes[i];
        if (n.isCore) continue;
        const auto slot = static_cast<std::size_t>(n.gradeType);
        levels_[i] = slot < gradeLevels.size() ? std::max(0, gradeLevels[slot]) : 0;
    }
}

void GradeTreeLevels::CollectInto(std::vector<std::int32_t>& gradeLevels) const {
    if (gradeLevels.size() < kSlots) gradeLevels.resize(kSlots, 0);
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        const GradeNodeDef& n = tree_->nodes[i];
        // The core raises no grade; its level 1 would only land in the unused slot.
        if (n.isCore) continue;
        gradeLevels[static_cast<std::size_t>(n.gradeType)] = levels_[i];
    }
}

std::int64_t GradeTreeLevels::GradePrice(std::size_t node) const {
    const float price = tree_->nodes[node].priceFunction.GetValue(levels_[node]);
    // The content check keeps authored prices finite and non-negative; a level bought past
    // what it checked still must not wrap.
    if (!std::isfinite(price) || price <= 0) return 0;
    // The limit lies just under the largest int64 (about 9.22e18), so the cast below cannot
    // overflow.
    if (price >= 9.0e18f) return INT64_MAX;
    return static_cast<std::int64_t>(std::nearbyint(price));
}

bool GradeTreeLevels::Satisfied(const RequiredTreeNode& r, std::size_t node) const {
    const std::int64_t parent = levels_[r.node];
    const std::int64_t own = levels_[node];
    switch (r.requirementType) {
        case RequirementTypes::Level1:
            return parent > 0;
        case RequirementTypes::HalfLevel:
            // With own level 4 a parent at 2 is enough (4 >= 4) to buy level 5; with own level 5
            // the parent must reach 3.
            return parent * 2 >= own;
        case RequirementTypes::GreaterLevel:
            return own < parent;
    }
    return false;
}

bool GradeTreeLevels::Available(std::size_t node) const {
    const GradeNodeDef& n = tree_->nodes[node];
    if (n.isCore) return false;
    for (const RequiredTreeNode& r : n.requiredNodes) {
        if (!Satisfied(r, node)) return false;
    }
    // A maxLevel of 0 means no highest level.
    return n.maxLevel == 0 || levels_[node] < n.maxLevel;
}

bool GradeTreeLevels::Affordable(std::size_t node, std::int64_t gradePoints) const {
    return gradePoints >= GradePrice(node);
}

NodeLook GradeTreeLevels::Look(std::size_t node, std::int64_t gradePoints) const {
    const GradeNodeDef& n = tree_->nodes[node];
    if (!n.isCore && levels_[node] > 0 && n.colors.boughtColor != glm::vec4(0)) {
        return NodeLook::Bought;
    }
    if (Available(node)) {
        return Affordable(node, gradePoints) ? NodeLook::Affordable : NodeLook::NotAffordable;
    }
    return NodeLook::Locked;
}

bool GradeTreeLevels::BuyGrade(std::size_t node, std::int64_t& gradePoints) {
    if (!Available(node) || !Affordable(node, gradePoints)) return false;
    // The price must be taken before the level rises, since GradePrice reads the current level.
    gradePoints -= GradePrice(node);
    ++levels_[node];
    return true;
}

}  // namespace GradeTree
