#pragma once
// The gameplay counters of one installation: what the code that sees a shot, a hit, a built
// turret or a lost core adds to, stored as the root of "stat.data" and sent in the report.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/nrbf/mapping.h"

struct StatData {
    static constexpr std::string_view totalTimeKey = "totalTime";
    static constexpr std::string_view levelsPassedCountKey = "lvlCount";
    static constexpr std::string_view winrateKey = "winrate";
    static constexpr std::string_view accuracyKey = "accuracy";
    static constexpr std::string_view totalDamageKey = "totalDamage";
    static constexpr std::string_view gunCountKey = "guns";

    float totalTime = 0;
    std::int32_t levelsPassedCount = 0;
    float winrate = 0;
    float accuracy = 0;
    std::optional<std::vector<float>> totalDamage;
    /// Turrets built, by build-item ID modulo 100; absent until the first one.
    std::optional<std::vector<std::int32_t>> gunCount;
    std::string ID;
    std::int64_t hitBullets = 0;
    std::int64_t allBullets = 0;
    std::int32_t passedLevelCount = 0;
    std::int32_t deathCount = 0;
    std::int32_t storyPassedLevelCount = 0;
    float sessionStartTime = 0;

    StatData() = default;
    StatData(float TotalTime, int LevelsPassedCount, float Winrate, float Accuracy,
             std::optional<std::vector<float>> TotalDamage,
             std::optional<std::vector<std::int32_t>> GunCount)
        : totalTime(TotalTime),
          levelsPassedCount(LevelsPassedCount),
          winrate(Winrate),
          accuracy(Accuracy),
          totalDamage(std::move(TotalDamage)),
          gunCount(std::move(GunCount)) {}

    bool operator==(const StatData&) const = default;
};

template <>
struct nrbf::Schema<StatData> {
    static constexpr std::string_view name = "StatData";
    template <class Io, class Self>
    static void fields(Io& io, Self& s) {
        io.field("totalTime", s.totalTime);
        io.field("levelsPassedCount", s.levelsPassedCount);
        io.field("winrate", s.winrate);
        io.field("accuracy", s.accuracy);
        io.array("totalDamage", s.totalDamage);
        io.array("gunCount", s.gunCount);
        io.field("ID", s.ID);
        io.field("hitBullets", s.hitBullets);
        io.field("allBullets", s.allBullets);
        io.field("passedLevelCount", s.passedLevelCount);
        io.field("deathCount", s.deathCount);
        io.field("storyPassedLevelCount", s.storyPassedLevelCount);
        io.field("sessionStartTime", s.sessionStartTime);
    }
};

/// The asset the carrier owns: the counters of this run.
class SODataContainer {
  public:
    std::optional<StatData> mainData;

    /// Adds a hit's damage vector to the damage by type.
    void AddDamage(std::span<const float> damage);
    /// One more turret of that build-item ID.
    void AddBuiltTower(int BlockID);
    /// Fresh counters that keep this installation's identifier.
    void ClearMainData();
    /// Works out the report's figures from the counters at the given unscaled time.
    StatData& PrepareData(float unscaledNow);
};
