/*
 * GenerateLevel fixes the number of waves and their start times, and calls GenerateWave for the
 * ships of each. GenerateWave turns the level into a budget, finds which leading kinds are open,
 * then spends the budget by weighted draws. Both take their chance from the caller's random
 * source, so the order of the draws is part of the result.
 */
#include "enemies/endless_generator.h"

#include <algorithm>
#include <cmath>

#include "core/common_log.h"
#include "platform/random.h"

std::optional<std::vector<Wave>> EndlessGenerator::GenerateLevel(std::int32_t lvl,
                                                                 std::size_t driverKinds,
                                                                 platform::Random& random) const {
    if (driverKinds != mobs.size()) {
        Common::DebugLogError("Endless generator mobs not set correctly!");
        return std::nullopt;
    }
    // The cast drops the fraction, so 3.9 gives 3 waves, and a level has at least one.
    const int n = std::max(1, static_cast<int>(waveNumberFunction.GetValue(lvl)));
    std::vector<Wave> waves;
    waves.reserve(static_cast<std::size_t>(n));
    float delay = FirstWaveDelay;
    for (int i = 0; i < n; ++i) {
        Wave w = GenerateWave(lvl, random);
        w.time = delay;
        const float gap = waveIntervalFunction.GetValue(lvl);
        // The upper end is y + 1: the gaps spread wider upwards than downwards.
        const float f = random.Range(waveIntevalVariation.x, waveIntevalVariation.y + 1);
        waves.push_back(std::move(w));
        // Times are running sums from the level's start: a first delay of 6, a gap of 10 and a
        // factor of 1.2 put the second wave at 18.
        delay += gap * f;
    }
    return waves;
}

Wave EndlessGenerator::GenerateWave(std::int32_t lvl, platform::Random& random) const {
    Wave w(static_cast<int>(mobs.size()));
    if (mobs.empty()) return w;
    const float f = random.Range(waveDifficultyVariation.x, waveDifficultyVariation.y + 1);
    float budget = std::nearbyint((difficultyPerLevel * static_cast<float>(lvl) + 1) * f);

    std::size_t available = 0;
    // Stops at the first kind that is too dear or too early, so kinds must be sorted by price and
    // minimum level.
    while (available < mobs.size() && mobs[available].difficulty <= budget &&
           mobs[available].minimumLevel <= lvl) {
        ++available;
    }
    // At most as many kinds as the generator has, so the weights live on the stack.
    constexpr std::size_t kMaxKinds = 32;
    available = std::min(available, kMaxKinds);
    float weight[kMaxKinds];
    float total = 0;
    for (std::size_t k = 0; k < available; ++k) {
        weight[k] = mobs[k].chanceCurve.GetValue(lvl);
        total += weight[k];
    }

    // Every purchase costs at least kind 0's price, so twice that many draws is room enough.
    const double purchases = mobs[0].difficulty > 0 ? budget / mobs[0].difficulty : 0;
    // A budget of 27 at price 2 allows 2 * 13 + 64 = 90 draws; the 1e15 cap keeps the cast in
    // range.
    const long long maxDraws = 2 * static_cast<long long>(std::min(purchases, 1e15)) + kSpareDraws;
    long long draws = 0;
    while (budget >= mobs[0].difficulty && draws++ < maxDraws) {
        float r = random.Range(0.0f, total);
        if (available == 0) continue;
        std::size_t bought = available;
        for (std::size_t k = 0; k < available; ++k) {
            // With weights 3 and 1, a draw of 3.5 leaves 0.5 after kind 0 and falls below zero at
            // kind 1, which is bought.
            r -= weight[k];
            if (r <= 0) {
                bought = k;
                break;
            }
        }
        if (bought == available) continue;
        w.ships[bought].x += 1;
        w.ships[bought].y += 1;
        budget -= mobs[bought].difficulty;
        // Kinds the budget no longer pays for leave the total, again after every purchase.
        for (std::ptrdiff_t t = static_cast<std::ptrdiff_t>(available) - 1;
             t >= 0 && budget < mobs[static_cast<std::size_t>(t)].difficulty; --t) {
            total -= weight[static_cast<std::size_t>(t)];
        }
    }
    // Only the draw cap can bring this about: when the budget runs out first, the loop's test
    // skips the increment.
    if (draws > maxDraws) {
        Common::DebugLogError("Endless generator: wave of level " + std::to_string(lvl) +
                              " stopped buying after " + std::to_string(maxDraws) +
                              " draws; kind 0 must be available at every level");
    }
    return w;
}
