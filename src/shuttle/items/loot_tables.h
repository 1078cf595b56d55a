#pragma once
// The item loot tables (content/loot/tables.json) that enemy kinds name: which items of the
// archive may drop, how likely, and with which rarity weights.

#include <string>
#include <vector>

#include "combat/loot_templates.h"
#include "shuttle/items/items_content.h"

namespace Items {

/// Reads loot/tables.json: one entry per row, {"table", "item", "dropChance",
/// "rarityChances"?}; problems as "loot/tables.json:LINE: message".
combat::LootTables loadLootTables(const std::string& contentDirectory, const ItemsContent& items,
                                  std::vector<std::string>& errors);
combat::LootTables parseLootTables(const std::string& text, const ItemsContent& items,
                                   std::vector<std::string>& errors);

}  // namespace Items
