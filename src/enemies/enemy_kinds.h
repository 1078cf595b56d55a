#pragma once
// The enemy kinds of content/enemies/enemies.json, each made into a ready ship template: its
// entity (health, resists, armour, kill money), body, sprite and ship behaviour with its guns
// and their projectile templates.

#include <memory>
#include <string>
#include <vector>

#include "combat/loot_templates.h"
#include "platform/clone.h"

namespace enemy_content {

/// The physics layer of enemy ships: their own projectiles pass through them.
inline constexpr const char* kEnemyLayer = "Enemies";

/// The templates in the order of LevelManager::mobsNames; a kind whose entry has a problem is
/// reported and left null. Problems read "enemies/enemies.json:line: message". A kind's
/// "loot" names its item loot table in lootTables; without tables the names are not checked.
std::vector<std::shared_ptr<platform::Template>> loadEnemyKinds(
    const std::string& contentDir, std::vector<std::string>& errors,
    const combat::LootTables* lootTables = nullptr);

}  // namespace enemy_content
