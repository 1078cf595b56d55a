#pragma once
// The boss's template from its kind entry and the "bossParts" array of the enemy content: a
// hull that carries the boss behaviour and its parts, each an entity of its own with its
// sprite, collider, wreck look, turret, engine flame or the engine piece it drops.

#include <memory>

#include "cruiser/catalog/block_effects.h"
#include "cruiser/catalog/entry_reader.h"
#include "enemies/content_file.h"
#include "platform/clone.h"

namespace enemy_content {

inline constexpr const char* kBossName = "Boss1";

/// The boss's template; null after reporting a problem (kind problems through r, part
/// problems at their lines of the file).
std::shared_ptr<platform::Template> readBoss(catalog::EntryReader& r,
                                             const content::JsonWithLines& file, Problems& problems,
                                             const catalog::BlockEffects& effects);

}  // namespace enemy_content
