/*
 * Reads a JSON file into a digit suffix and a substitution table, and turns identifiers into keys
 * with the two. Loading checks the suffix and the table's size, so that key making can index rows
 * and columns without checks of its own. A table filled in some other way has to meet the same
 * limits.
 */
#include "key_table.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace stat_receiver {
namespace {

constexpr std::size_t kTableSize = 100;

bool allDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

std::optional<KeyTable> loadKeyTable(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be opened";
        return std::nullopt;
    }
    KeyTable table;
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        table.suffix = j.at("keySuffix").get<std::string>();
        table.rows = j.at("dictionary").get<std::vector<std::string>>();
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return std::nullopt;
    }
    if (table.suffix.size() != 3 || !allDigits(table.suffix)) {
        error = path + ": \"keySuffix\" must be three digits";
    } else if (table.rows.size() < kTableSize) {
        error = path + ": \"dictionary\" needs 100 rows";
    } else {
        for (std::size_t r = 0; r < kTableSize; ++r) {
            if (table.rows[r].size() < kTableSize) {
                error = path + ": \"dictionary\" row " + std::to_string(r) +
                        " is shorter than 100 characters";
                break;
            }
        }
    }
    // `error` doubles as the failure flag, so the caller must pass it in empty: leftover text
    // would reject a good table.
    if (!error.empty()) return std::nullopt;
    return table;
}

std::string keyFor(const KeyTable& table, const std::string& id) {
    if (!allDigits(id)) return {};
    const std::string s = id + table.suffix;
    // Two digits read as a number from 0 to 99. With id "42" and suffix "123", s is "42123": the
    // first digit takes row 42, columns 21 and 22, the second row 21, columns 12 and 13.
    auto two = [&](std::size_t at) {
        return static_cast<std::size_t>((s[at] - '0') * 10 + (s[at + 1] - '0'));
    };
    std::string key;
    key.reserve(id.size() * 2);
    for (std::size_t i = 0; i < id.size(); ++i) {
        const std::string& row = table.rows[two(i)];
        const std::size_t column = two(i + 1);
        key += row[column];
        // Column 99 is followed by column 0.
        key += row[(column + 1) % kTableSize];
    }
    return key;
}

}  // namespace stat_receiver
