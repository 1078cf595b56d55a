#pragma once
// The money drop templates every entity splits its kill money into and the named pickups,
// registered by the scene bootstrap, and the seam through which item drops are made.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/clone.h"

class Loot;

namespace Common {

/// Money drop templates, ordered by ascending value; each root carries a MoneyDrop.
inline std::vector<std::shared_ptr<const platform::Template>> cogs;

}  // namespace Common

namespace combat {

/// Pickup templates that entities name in their special loot ("repairKit"), registered by the
/// scene bootstrap.
inline std::map<std::string, std::shared_ptr<const platform::Template>, std::less<>> namedLoot;

/// Item loot tables by the name enemy kinds give them; each entry is one item that may drop.
using LootTable = std::vector<std::shared_ptr<const Loot>>;
using LootTables = std::map<std::string, LootTable, std::less<>>;

/// Draws one item loot entry's chance and, when it drops, makes its pickup under parent (null
/// otherwise). Installed with the item archive; empty, no item drops are prepared.
inline std::function<platform::Node*(const Loot& entry, platform::Node* parent)> itemDropMaker;

/// The cogs to split money into: indices into values (ascending), largest first, greedy. A
/// remainder below the smallest value is dropped.
std::vector<std::size_t> SplitMoney(int money, const std::vector<int>& values);

}  // namespace combat
