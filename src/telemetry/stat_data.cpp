/*
 * Keeps the gameplay counters and works out the report's figures from them. The counting calls do
 * nothing while mainData is absent, whereas PrepareData() creates it, so something must fill
 * mainData before hits and turrets count.
 */
#include "telemetry/stat_data.h"

#include <algorithm>
#include <cstdlib>

#include "core/common_math.h"
#include "telemetry/statistics_core.h"

namespace {
constexpr std::size_t kDamageTypes = 5;
}

void SODataContainer::AddDamage(std::span<const float> damage) {
    if (!mainData) return;
    if (!mainData->totalDamage) mainData->totalDamage = std::vector<float>(kDamageTypes, 0.0f);
    const std::vector<float> add(damage.begin(), damage.end());
    if (auto sum = Common::AddArray(&*mainData->totalDamage, &add, true, true)) {
        mainData->totalDamage = std::move(*sum);
    }
}

void SODataContainer::AddBuiltTower(int BlockID) {
    if (!mainData) return;
    // ID 207 counts at index 7, and so does -107; a list of three then grows to eight, the new
    // places starting at zero.
    const std::size_t i = static_cast<std::size_t>(std::abs(BlockID % 100));
    auto& guns = mainData->gunCount;
    if (!guns) guns = std::vector<std::int32_t>(i + 1, 0);
    if (guns->size() < i + 1) guns->resize(i + 1, 0);
    (*guns)[i] += 1;
}

void SODataContainer::ClearMainData() {
    // Copied out first, because the assignment below replaces the whole record.
    std::string id = mainData && !mainData->ID.empty() ? mainData->ID : StatisticsCore::GetUniqueID();
    mainData = StatData(0, 0, 100, 100, std::vector<float>(kDamageTypes, 0.0f), std::nullopt);
    mainData->ID = std::move(id);
}

// Changes the stored counters: with a session start of 10 and a time of 25, totalTime gains 15,
// and a second call at 25 adds nothing. Three levels passed and one death give a winrate of 75.
StatData& SODataContainer::PrepareData(float unscaledNow) {
    if (!mainData) ClearMainData();
    StatData& d = *mainData;
    if (d.ID.empty()) d.ID = StatisticsCore::GetUniqueID();
    // 0 / 0 stays not a number, as the report has always sent it.
    d.accuracy = static_cast<float>(d.hitBullets) / static_cast<float>(d.allBullets) * 100.0f;
    d.winrate = static_cast<float>(d.passedLevelCount) /
                static_cast<float>(d.passedLevelCount + d.deathCount) * 100.0f;
    d.totalTime += unscaledNow - d.sessionStartTime;
    // Counted from here on, so each report adds only the time since the last one.
    d.sessionStartTime = unscaledNow;
    d.levelsPassedCount = d.storyPassedLevelCount;
    return d;
}
