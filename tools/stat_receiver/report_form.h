#pragma once
// The body of one report: a form-encoded POST with exactly the game's nine fields.

#include <array>
#include <string>
#include <string_view>

namespace stat_receiver {

/// The fields in the order the game sends them.
inline constexpr std::array<std::string_view, 9> kReportFields = {
    "ID", "key", "command", "totalTime", "lvlCount", "winrate", "accuracy", "totalDamage", "guns"};

struct Report {
    /// Decoded values, indexed as kReportFields.
    std::array<std::string, kReportFields.size()> values;
    const std::string& operator[](std::string_view field) const;
};

struct ParsedReport {
    Report report;
    /// Empty when the body is a well-formed report; otherwise what is wrong with it.
    std::string error;
};

/// Decodes "a=1&b=x%20y" and checks every field's form (digits, numbers, lists joined by "|").
/// The key itself is checked by the caller, against the key table.
ParsedReport parseReport(std::string_view body);

}  // namespace stat_receiver
