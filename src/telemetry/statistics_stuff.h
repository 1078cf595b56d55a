#pragma once
// The statistics carrier: one per process, kept across scene loads. It owns the counters the
// game's code adds to (as the statistics service), keeps the installation's identifier in
// "stat.data" and sends the counters every updateTime seconds of real time.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/services/game_statistics.h"
#include "platform/behaviour.h"
#include "platform/fresh.h"
#include "telemetry/stat_data.h"

class StatisticsStuff : public platform::Cloneable<StatisticsStuff>, public GameStatistics {
  public:
    std::string_view typeName() const override { return "StatisticsStuff"; }

    static constexpr const char* kFileName = "/stat.data";

    static inline platform::Ref<StatisticsStuff> instance;
    SODataContainer statData;
    /// Real seconds between reports.
    float updateTime = 60;
    float lastUpdateTime = -99999;
    bool init = false;

    /// Writes the counters; "" is the data directory's "stat.data". Throws SaveError.
    static void SaveData(const StatData& sdt, const std::string& path);
    /// The stored counters, or nothing when there is no file. A damaged file is moved aside
    /// (so its identifier can still be recovered by hand) and reads as none.
    static std::optional<StatData> LoadData(const std::string& path);

    /// Posts one report's form to that address as a timed task of this carrier.
    void Report(std::vector<std::pair<std::string, std::string>> form, std::string url);

    // The statistics service.
    void CountPlayerShot() override;
    void CountPlayerHit(std::span<const float> damage) override;
    void AddBuiltTower(int BlockID) override;
    void CountDeath() override;
    void CountPassedLevel() override;
    void CountStoryLevelPassed() override;

    void awake() override;
    void onDestroy() override;
    void update() override;

  private:
    /// What the reports of this run have already logged.
    struct ReportLog {
        /// One entry per HttpFailure: its first failure has been logged.
        std::vector<bool> failureLogged;
    };
    platform::Fresh<ReportLog> reportLog_;

    platform::Task sending(std::vector<std::pair<std::string, std::string>> form, std::string url);
};
