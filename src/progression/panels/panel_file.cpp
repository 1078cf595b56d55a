/*
 * Loads and saves the levels of both upgrade windows, choosing the file by the current mode when
 * no name is given. The public functions resolve the name and pass it to the load and save
 * templates, which differ only by record type. Failures to read or write are caught and logged
 * here: loading falls back to a default record, saving returns false.
 */
#include "progression/panels/panel_file.h"

#include <algorithm>
#include <exception>

#include "core/common_log.h"
#include "core/common_state.h"
#include "persistence/save_file.h"
#include "platform/log.h"

namespace panels {
namespace {

// Record must offer a grades vector and a kRows count, which the repair below relies on.
template <class Record>
Record load(std::string_view name) {
    if (!SaveFile::exists(name)) {
        // Normal on a first start: the log file keeps it, the player's console line does not.
        platform::Log::warning("Save file doesn't exist.");
        return {};
    }
    std::optional<Record> read;
    try {
        read = SaveFile::read<Record>(name);
    } catch (const std::exception& e) {
        // Bought levels must not stop the level; the file is kept aside for the player.
        const std::string aside = SaveFile::setAside(name);
        Common::DebugLogError("The upgrades file " + std::string(name) + " cannot be read (" +
                              e.what() + "); its levels start from 0" +
                              (aside.empty() ? std::string() : ", the file is kept as " + aside));
        return {};
    }
    if (!read) return {};
    // Only grows the vector; a longer one keeps its extra entries. With four rows, a stored {3,
    // -1} becomes {3, -1, 0, 0} here and {3, 0, 0, 0} after the clamp.
    if (read->grades.size() < Record::kRows) read->grades.resize(Record::kRows, 0);
    for (std::int32_t& level : read->grades) level = std::max(level, 0);
    Common::DebugLog("Data Loaded");
    return *read;
}

template <class Record>
bool save(const Record& levels, std::string_view name) {
    try {
        SaveFile::write(name, levels);
    } catch (const std::exception& e) {
        Common::DebugLogError("The upgrades could not be saved in " + std::string(name) + ": " +
                              e.what());
        return false;
    }
    return true;
}

}  // namespace

// The result may view the caller's own characters, so it must not outlive them.
std::string_view BigShipFileName(std::string_view name) {
    if (!name.empty()) return name;
    // The mode is read at each call, so an empty name can mean another file once endlessMode
    // changes.
    return Common::endlessMode ? BigShipUpgrades::kEndlessFileName
                               : BigShipUpgrades::kCampaignFileName;
}

std::string_view ShuttleFileName(std::string_view name) {
    if (!name.empty()) return name;
    return Common::endlessMode ? kShuttleEndlessFileName : ShuttleUpgrades::kCampaignFileName;
}

BigShipUpgrades LoadBigShipUpgrades(std::string_view name) {
    return load<BigShipUpgrades>(BigShipFileName(name));
}

ShuttleUpgrades LoadShuttleUpgrades(std::string_view name) {
    return load<ShuttleUpgrades>(ShuttleFileName(name));
}

bool SaveUpgrades(const BigShipUpgrades& levels, std::string_view name) {
    return save(levels, BigShipFileName(name));
}

bool SaveUpgrades(const ShuttleUpgrades& levels, std::string_view name) {
    return save(levels, ShuttleFileName(name));
}

bool DeleteUpgradesFile(std::string_view fileName) {
    // An empty name would name the data folder itself.
    if (fileName.empty()) return false;
    return SaveFile::remove(fileName);
}

}  // namespace panels
