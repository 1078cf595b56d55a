#pragma once
// The installation's identifier, the key the statistics server checks it by, and the periodic
// report of the counters.

#include <string>
#include <vector>

#include "platform/object.h"
#include "telemetry/stat_data.h"

class StatisticsStuff;

/// Where reports go and the shared secret that makes their key. Read from the data
/// directory's "statistics.json"; without it the counters are kept but nothing is sent.
struct StatisticsServer {
    /// "https://host[:port]"; the report goes to its "/process.php".
    std::string endpoint;
    /// Three decimal digits appended to the identifier before it is encoded.
    std::string keySuffix;
    /// The substitution table: at least 100 rows of at least 100 characters.
    std::vector<std::string> dictionary;
};

namespace StatisticsCore {

inline std::string _ID;
inline bool loadedFirst = false;
inline constexpr const char* ArraySplitter = "|";
inline constexpr const char* IDKey = "ID";
inline constexpr const char* commandKey = "command";
inline constexpr const char* keyKey = "key";
inline std::vector<std::string> dictionary;
inline SODataContainer* dataContainer = nullptr;
inline platform::Ref<StatisticsStuff> statisticsStuff;
/// The server's settings; an empty endpoint sends nothing.
inline StatisticsServer server;

/// This installation's identifier, made on first use.
const std::string& ID();
/// Language number, platform number, seconds since the epoch and a random number, as digits.
std::string GetUniqueID();
/// Two characters of the table per digit of the identifier; empty (and logged) when the table
/// or the suffix cannot encode it.
std::string EncodeID(const std::string& ID);
/// The report's form fields, in their fixed order.
std::vector<std::pair<std::string, std::string>> ReportForm(const StatData& data);
/// Prepares the counters and sends them.
void SendData();
void SendData(const StatData& data);

/// The server settings of "statistics.json" in that folder; an empty endpoint when the file is
/// absent, and a logged reason when it is damaged.
StatisticsServer LoadServerSettings(const std::string& dataDirectory);

}  // namespace StatisticsCore
