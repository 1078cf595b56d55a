#pragma once
// The pickup templates authored in content/loot/drops.json: the money drops by value and the
// repair kit.

#include <memory>
#include <string>
#include <vector>

#include "platform/clone.h"

namespace loot {

struct LootContent {
    /// Ascending by value.
    std::vector<std::shared_ptr<const platform::Template>> cogs;
    std::shared_ptr<const platform::Template> repairKit;
};

/// Reads loot/drops.json; problems go to errors as "drops.json:LINE: message".
LootContent loadLootContent(const std::string& contentDirectory, std::vector<std::string>& errors);
LootContent parseLootContent(const std::string& text, std::vector<std::string>& errors);

}  // namespace loot
