#pragma once
// One entry of an entity's loot table: an item template that may drop, its chance, and the
// rarity weights its pickup uses in place of its own.

#include <memory>
#include <vector>

#include "shuttle/items/item.h"

class Loot {
  public:
    std::shared_ptr<Items::Item> item;
    /// Percent; the entry drops when it is at least a uniform integer in [0, 100).
    float dropChance = 20;
    bool overrideRarityChances = false;
    /// Weights per rarity, Damaged first.
    std::vector<float> RarityChances;
};
