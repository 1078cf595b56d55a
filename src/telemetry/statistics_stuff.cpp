/*
 * Loads or creates the installation's counters, counts into them while the game runs, and triggers
 * a send on a real-time interval. awake comes first: it reads the server settings and the stored
 * counters, makes and saves fresh ones if there are none, and only then installs this object as
 * the statistics service. StatisticsCore's globals point back into this object and hold a copy of
 * its identifier. Report runs one request as a task that is polled frame by frame.
 */
#include "telemetry/statistics_stuff.h"

#include "core/common_log.h"
#include "core/services/service.h"
#include "persistence/nrbf/format_error.h"
#include "persistence/save_file.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/net/http_client.h"
#include "platform/node.h"
#include "telemetry/statistics_core.h"

namespace {

// The headers the statistics server expects of a report.
constexpr const char* kUserAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWeb$$anonymous$$it/537.36 "
    "($$anonymous$$HTML, like Gecko) Chrome/51.0.2704.106 Safari/537.36";
constexpr const char* kAccept =
    "text/html,application/xhtml+xml,application/xml;q=0.9,image/webp,image/apng,*/*;q=0.8";

// How much of a server's answer the log keeps.
constexpr std::size_t kLoggedAnswer = 200;

/// The answer as one short line: whatever a server sends must not break the log or the
/// console line.
std::string printable(const std::string& body) {
    // Control characters become spaces, so "A\nB" is logged as "A B"; a body of 250 bytes gives
    // 200 bytes and "...". The unsigned cast matters where char is signed: bytes from 0x80 up
    // would be negative, compare below 0x20 and be blanked.
    std::string line;
    for (char c : body.substr(0, kLoggedAnswer)) {
        const auto u = static_cast<unsigned char>(c);
        line += u < 0x20 || u == 0x7f ? ' ' : c;
    }
    if (body.size() > kLoggedAnswer) line += "...";
    return line;
}

std::string fileName(const std::string& path) {
    return path.empty() ? StatisticsStuff::kFileName : path;
}

}  // namespace

void StatisticsStuff::SaveData(const StatData& sdt, const std::string& path) {
    SaveFile::write(fileName(path), sdt);
    // Reached only when the write did not throw, so the log claims no save that failed.
    platform::Log::info("Statdata saved");
}

std::optional<StatData> StatisticsStuff::LoadData(const std::string& path) {
    const std::string name = fileName(path);
    if (!SaveFile::exists(name)) {
        // Normal on a first start: the log file keeps it, the player's console line does not.
        platform::Log::warning("Statdata file doesn't exist.");
        return std::nullopt;
    }
    std::optional<StatData> data;
    try {
        data = SaveFile::read<StatData>(name);
    } catch (const nrbf::FormatError& e) {
        Common::DebugLogError(std::string("The statistics file cannot be read: ") + e.what());
        // Must come before the return: awake answers an empty result by writing fresh counters
        // under this same name, which would replace the damaged file and the identifier in it.
        const std::string kept = SaveFile::setAside(name);
        if (!kept.empty())
            Common::DebugLogWarning("The damaged statistics file was kept as " + kept);
        return std::nullopt;
    } catch (const SaveError& e) {
        Common::DebugLogError(std::string("The statistics file cannot be read: ") + e.what());
        return std::nullopt;
    }
    if (!data) return std::nullopt;
    Common::DebugLog("Statdata Loaded");
    // Set only after a successful read; awake checks it before it writes counters it already
    // holds.
    StatisticsCore::loadedFirst = true;
    StatisticsCore::_ID = data->ID;
    return data;
}

void StatisticsStuff::awake() {
    // A second carrier leaves before it touches the shared state, so the first one's counters and
    // pointers stay in force.
    if (instance && instance.get() != this) {
        platform::engine().destroy(node());
        return;
    }
    instance = this;
    // A repeated awake on the same object stops here, since loading again would replace the
    // running counters with the stored ones.
    if (init) return;
    try {
        // Runs before LoadData, so counters already in memory reach the file before it is read
        // back. Without the loadedFirst test, counters that never came from the file could
        // overwrite it.
        if (statData.mainData && StatisticsCore::loadedFirst) SaveData(*statData.mainData, "");
    } catch (const SaveError& e) {
        Common::DebugLogError(e.what());
    }
    platform::engine().keepAcrossSceneLoads(node());
    StatisticsCore::statisticsStuff = this;
    StatisticsCore::dataContainer = &statData;
    StatisticsCore::server = StatisticsCore::LoadServerSettings(platform::files::dataDirectory());
    if (StatisticsCore::server.endpoint.empty()) {
        platform::Log::info("Statistics are counted but not sent: no server in statistics.json");
    }
    StatisticsCore::dictionary = StatisticsCore::server.dictionary;

    statData.mainData = LoadData("");
    if (statData.mainData) {
        StatisticsCore::_ID = statData.mainData->ID;
    } else {
        // Has to leave mainData filled, as the lines below dereference it unchecked.
        statData.ClearMainData();
        // The report sends the identifier that was stored, not another one made on demand.
        StatisticsCore::_ID = statData.mainData->ID;
        // Saved at once, so the identifier stays the same from the first start on.
        try {
            SaveData(*statData.mainData, "");
        } catch (const SaveError& e) {
            // A failed save is not fatal: counting goes on in memory with the identifier just
            // made.
            Common::DebugLogError(e.what());
        }
    }
    statData.mainData->sessionStartTime = static_cast<float>(platform::engine().time().realTime());
    // Installed once mainData is set, so calls through the service find counters to add to.
    services::Service<GameStatistics>::install(*this, *this);
    init = true;
}

void StatisticsStuff::onDestroy() {
    services::Service<GameStatistics>::uninstall(*this);
    // The comparison keeps a destroyed duplicate from clearing the reference to the carrier still
    // in use.
    if (instance.get() == this) instance = nullptr;
}

void StatisticsStuff::update() {
    const float now = static_cast<float>(platform::engine().time().realTime());
    // lastUpdateTime starts at -99999, so the first update sends at once. After a send at 12 with
    // an updateTime of 60, the next one needs a time above 72.
    if (now <= lastUpdateTime + updateTime) return;
    lastUpdateTime = now;
    StatisticsCore::SendData();
}

void StatisticsStuff::Report(std::vector<std::pair<std::string, std::string>> form,
                             std::string url) {
    // The arguments are moved into the coroutine's own parameters, because the task outlives this
    // call.
    startTask(sending(std::move(form), std::move(url)));
}

platform::Task StatisticsStuff::sending(std::vector<std::pair<std::string, std::string>> form,
                                        std::string url) {
    platform::HttpClient& client = platform::HttpClient::shared();
    auto result = client.postForm(url, form, {{"user-agent", kUserAgent}, {"accept", kAccept}});
    // Polled once a frame; the game never waits on the network.
    while (!result->done) {
        co_await platform::wait::frame();
        client.poll();
    }
    if (!result->error.empty()) {
        // A server that stays down, slow or confused fails every report the same way: the
        // log tells each kind of failure once.
        auto& logged = reportLog_->failureLogged;
        const auto kind = static_cast<std::size_t>(result->failure);
        // Grows on demand and keeps earlier flags: kind 2 on an empty list makes three entries,
        // all false.
        if (logged.size() <= kind) logged.resize(kind + 1, false);
        if (!logged[kind]) {
            logged[kind] = true;
            Common::DebugLogError(": Error: " + result->error);
        }
    } else {
        Common::DebugLog("Received: " + printable(result->body));
    }
}

void StatisticsStuff::CountPlayerShot() {
    if (statData.mainData) statData.mainData->allBullets += 1;
}

void StatisticsStuff::CountPlayerHit(std::span<const float> damage) {
    if (!statData.mainData) return;
    // Counts one hit per call, however many damage values the span holds.
    statData.mainData->hitBullets += 1;
    statData.AddDamage(damage);
}

void StatisticsStuff::AddBuiltTower(int BlockID) {
    statData.AddBuiltTower(BlockID);
}

void StatisticsStuff::CountDeath() {
    if (statData.mainData) statData.mainData->deathCount += 1;
}

void StatisticsStuff::CountPassedLevel() {
    if (statData.mainData) statData.mainData->passedLevelCount += 1;
}

void StatisticsStuff::CountStoryLevelPassed() {
    if (statData.mainData) statData.mainData->storyPassedLevelCount += 1;
}
