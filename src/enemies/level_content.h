#pragma once
// The level content: the spawner's three growth functions and spawn points
// (content/enemies/spawner.json), the campaign levels (content/levels/campaign.json) and the
// endless generator (content/levels/endless.json).

#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "enemies/endless_generator.h"
#include "enemies/level.h"
#include "progression/grade_function.h"

namespace enemy_content {

struct SpawnerValues {
    GradeFunction moneyModifier;
    GradeFunction attackModifier;
    GradeFunction armorModifier;
    float endlessDifficultyModifier = 0.5f;
    /// Offsets from the core block, world units.
    std::vector<glm::vec2> spawnPoints;
    float pointRadius = 3;
    float shipPerFrameGenerationCount = 1;
    int endlessDifficulty = 1;
};

/// Problems are appended as "folder/file:line: message".
SpawnerValues loadSpawner(const std::string& contentDir, std::vector<std::string>& errors);
/// kinds: how many enemy kinds the game has; a wave may not name more.
std::vector<Level> loadCampaign(const std::string& contentDir, std::size_t kinds,
                                std::vector<std::string>& errors);
/// Rejects kinds whose cost or first level falls with the index and a kind 0 that is not there
/// from level 0 on: the buying loop relies on both.
EndlessGenerator loadEndless(const std::string& contentDir, std::size_t kinds,
                             std::vector<std::string>& errors);

}  // namespace enemy_content
