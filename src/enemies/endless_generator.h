#pragma once
// Turns an endless level number into waves: the number of waves and the gaps between them grow
// with the level, and each wave is bought from a budget that grows linearly with it, drawing
// enemy kinds by level-dependent weights among those the budget and the level allow.

#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

#include "enemies/wave.h"
#include "progression/grade_function.h"

namespace platform {
class Random;
}

class EndlessGenerator {
  public:
    /// One enemy kind's place in the generator, index for index with the driver's kinds.
    struct MobAsymptotics {
        int minimumLevel = 0;
        /// Cost of one ship in the wave budget.
        float difficulty = 1;
        /// Weight in the random draw by level.
        GradeFunction chanceCurve;
    };

    float difficultyPerLevel = 1.7f;
    GradeFunction waveNumberFunction;
    float FirstWaveDelay = 6;
    GradeFunction waveIntervalFunction;
    glm::vec2 waveIntevalVariation{0.8f, 1.2f};
    glm::vec2 waveDifficultyVariation{0.8f, 1.2f};
    std::vector<MobAsymptotics> mobs;

    /// Draws of one wave at most, beyond the purchases the budget can pay for (each costs at
    /// least kind 0's price): content that breaks the order of the kinds cannot make the
    /// buying loop run without end.
    static constexpr int kSpareDraws = 64;

    /// The waves of an endless level; none (with a logged error) when the kinds are not one
    /// for each of the driver's driverKinds templates.
    std::optional<std::vector<Wave>> GenerateLevel(std::int32_t lvl, std::size_t driverKinds,
                                                   platform::Random& random) const;
    Wave GenerateWave(std::int32_t lvl, platform::Random& random) const;
};
