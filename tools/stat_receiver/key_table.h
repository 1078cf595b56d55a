#pragma once
// The secret a report's key is made with, as the game's "statistics.json" holds it: a suffix of
// three digits and a substitution table of at least 100 rows of at least 100 characters.

#include <optional>
#include <string>
#include <vector>

namespace stat_receiver {

struct KeyTable {
    std::string suffix;
    std::vector<std::string> rows;
};

/// The table of that file; none, with the reason in `error`, when it is missing or unusable.
std::optional<KeyTable> loadKeyTable(const std::string& path, std::string& error);

/// The key the game sends for this identifier: two table characters per digit. Empty when the
/// identifier is empty or holds anything but digits.
std::string keyFor(const KeyTable& table, const std::string& id);

}  // namespace stat_receiver
