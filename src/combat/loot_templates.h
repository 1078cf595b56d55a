#pragma once
// The money drop templates every entity splits its kill money into and the named pickups,
// registered by the scene bootstrap, and the seam through which item drops will be made once items
// exist.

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

/// Draws one item loot entry's chance and, when it drops, makes its pickup under parent (null
/// otherwise). Empty until the items exist, and then no item drops are prepared.
inline std::function<platform::Node*(const Loot& entry, platform::Node* parent)> itemDropMaker;

/// The cogs to split money into: indices into values (ascending), largest first, greedy. A
/// remainder below the smallest value is dropped.
std::vector<std::size_t> SplitMoney(int money, const std::vector<int>& values);

}  // namespace combat
