/*
 * Makes the statistics report and hands it to the carrier. SendData() has the counters brought up
 * to date, ReportForm() turns them into name and value pairs together with the identifier and its
 * encoded form, and the carrier gets these with the server's address. LoadServerSettings() returns
 * an empty endpoint when the file is absent or unusable, and an empty endpoint is what keeps
 * SendData() quiet.
 */
#include "telemetry/statistics_core.h"

#include <SDL.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "core/common_collections.h"
#include "core/common_log.h"
#include "core/common_state.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/net/http_client.h"
#include "telemetry/statistics_stuff.h"

namespace StatisticsCore {
namespace {

constexpr const char* kServerFile = "/statistics.json";
constexpr const char* kReportPath = "/process.php";
constexpr std::size_t kTableSize = 100;

// The start of the identifier's clock: 1970-01-01 08:00:00 UTC.
constexpr std::int64_t kEpochOffsetSeconds = 8 * 3600;

/// Our own numbering of the system language and of the platform, part of the identifier.
int systemLanguageNumber() {
    // SDL hands over a list the caller must free; its first entry is the preferred language. 0
    // means none is known, and 1 a language other than the two listed.
    SDL_Locale* locales = SDL_GetPreferredLocales();
    int number = 0;
    if (locales && locales[0].language) {
        const std::string lang = locales[0].language;
        number = lang == "en" ? 10 : lang == "ru" ? 30 : 1;
    }
    SDL_free(locales);
    return number;
}

int platformNumber() {
    const std::string name = SDL_GetPlatform();
    if (name == "Linux") return 13;
    if (name == "Android") return 11;
    if (name == "Windows") return 2;
    return 0;
}

int digit(char c) {
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

// Streams print six significant digits by default, so 66.666667 is sent as 66.6667 and 1234567 as
// 1.23457e+06.
std::string floatText(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace

// Made on first use and kept, so later reports of this run can carry the same identifier.
const std::string& ID() {
    if (_ID.empty()) _ID = GetUniqueID();
    return _ID;
}

// Joins four numbers without padding: language 10, platform 13, 1700000000 seconds and a draw of
// 42 give "1013170000000042". With a clock past the offset all of it is digits, which EncodeID()
// requires.
std::string GetUniqueID() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::int64_t seconds =
        std::chrono::duration_cast<std::chrono::seconds>(now).count() - kEpochOffsetSeconds;
    // Not the game's seeded source: making an identifier must not change a run's course.
    std::random_device device;
    std::uniform_int_distribution<int> draw(1, 999998);
    return std::to_string(systemLanguageNumber()) + std::to_string(platformNumber()) +
           std::to_string(seconds) + std::to_string(draw(device));
}

// Replaces each digit by two characters of the table, chosen by that digit and the two after it;
// the suffix supplies the digits missing at the end. For "12" with suffix "345", the digits 1, 2,
// 3 pick row 12, columns 23 and 24, then 2, 3, 4 pick row 23, columns 34 and 35. On failure the
// key is empty.
std::string EncodeID(const std::string& id) {
    const std::string s = id + server.keySuffix;
    if (server.keySuffix.size() != 3 || dictionary.size() < kTableSize) {
        Common::DebugLogError("The statistics key cannot be made: no substitution table or suffix");
        return {};
    }
    std::string key;
    key.reserve(id.size() * 2);
    for (std::size_t i = 0; i < id.size(); ++i) {
        const int a = digit(s[i]), b = digit(s[i + 1]), c = digit(s[i + 2]);
        if (a < 0 || b < 0 || c < 0) {
            Common::DebugLogError("The statistics identifier holds a character that is no digit");
            return {};
        }
        const std::string& row = dictionary[static_cast<std::size_t>(a * 10 + b)];
        const std::size_t column = static_cast<std::size_t>(b * 10 + c);
        if (row.size() < kTableSize) {
            Common::DebugLogError("A row of the statistics substitution table is too short");
            return {};
        }
        key += row[column];
        // Column 99 is followed by column 0.
        key += row[(column + 1) % kTableSize];
    }
    return key;
}

std::vector<std::pair<std::string, std::string>> ReportForm(const StatData& data) {
    std::vector<std::string> damage;
    if (data.totalDamage) {
        for (float d : *data.totalDamage) damage.push_back(floatText(d));
    }
    const std::string& id = ID();
    return {
        {IDKey, id},
        {keyKey, EncodeID(id)},
        {commandKey, "update"},
        {std::string(StatData::totalTimeKey), floatText(data.totalTime)},
        {std::string(StatData::levelsPassedCountKey), std::to_string(data.levelsPassedCount)},
        {std::string(StatData::winrateKey), floatText(data.winrate)},
        {std::string(StatData::accuracyKey), floatText(data.accuracy)},
        {std::string(StatData::totalDamageKey), Common::ContainerToString(damage, ArraySplitter)},
        {std::string(StatData::gunCountKey),
         Common::ContainerToString(data.gunCount ? &*data.gunCount : nullptr, ArraySplitter)},
    };
}

void SendData() {
    if (!dataContainer) return;
    const float now = static_cast<float>(platform::engine().time().realTime());
    // PrepareData() runs even when sending is switched off, so the playing time keeps adding up;
    // it needs the same clock as sessionStartTime.
    SendData(dataContainer->PrepareData(now));
}

void SendData(const StatData& data) {
    StatisticsStuff* carrier = statisticsStuff.get();
    if (!carrier || server.endpoint.empty()) return;
    // Told once each time the player turns the reports off.
    static bool toldOff = false;
    if (!Common::SendStatistics) {
        if (!toldOff) platform::Log::info("Statistics are counted but not sent: switched off");
        toldOff = true;
        return;
    }
    toldOff = false;
    carrier->Report(ReportForm(data), server.endpoint + kReportPath);
}

StatisticsServer LoadServerSettings(const std::string& dataDirectory) {
    StatisticsServer settings;
    const std::string path = dataDirectory + kServerFile;
    std::ifstream in(path);
    // A missing file gives default settings and logs no error.
    if (!in) return settings;
    // Absent keys take empty values, while broken JSON or a value of the wrong type throws and
    // discards all that was read.
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        settings.endpoint = j.value("endpoint", std::string());
        settings.keySuffix = j.value("keySuffix", std::string());
        settings.dictionary = j.value("dictionary", std::vector<std::string>());
    } catch (const std::exception& e) {
        Common::DebugLogError(path + ": " + e.what() + "; statistics are not sent");
        return {};
    }
    std::string why;
    if (settings.endpoint.empty()) return settings;
    if (settings.keySuffix.size() != 3 || digit(settings.keySuffix[0]) < 0 ||
        digit(settings.keySuffix[1]) < 0 || digit(settings.keySuffix[2]) < 0) {
        why = "\"keySuffix\" must be three digits";
    } else if (settings.dictionary.size() < kTableSize) {
        why = "\"dictionary\" needs 100 rows";
    } else {
        for (const std::string& row : settings.dictionary) {
            if (row.size() < kTableSize) why = "every \"dictionary\" row needs 100 characters";
        }
    }
    // The address is judged last, when the other checks found nothing; a reason from any check
    // discards the settings as a whole.
    if (why.empty()) why = platform::HttpClient::refuseReason(settings.endpoint);
    if (!why.empty()) {
        Common::DebugLogError(path + ": " + why + "; statistics are not sent");
        return {};
    }
    return settings;
}

}  // namespace StatisticsCore
