/*
 * Tests, prints and parses a set of ranges and single numbers. Parsing splits the text at spaces
 * and accepts it whole or not at all, so one bad token discards those before it. Printing puts the
 * ranges first, so "5 1-3" comes back as "1-3 5", which parses to an equal value.
 */
#include "core/number_enumeration.h"

#include <algorithm>
#include <charconv>

#include "core/common_log.h"

namespace {

// Only plain decimal digits: no sign, no blanks, nothing that overflows 32 bits.
std::optional<int> ParseNonNegative(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // from_chars would take a leading minus, so the digit check has to come first.
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // 2147483647 passes; 2147483648 gives an out-of-range error.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

bool NumberEnumeration::Contains(int value) const {
    // Both ends count: 1-3 holds 3 but not 4.
    for (const Vector2Int& range : ranges) {
        if (range.x <= value && value <= range.y) return true;
    }
    return std::find(soloValues.begin(), soloValues.end(), value) != soloValues.end();
}

std::string NumberEnumeration::ToString() const {
    std::string text;
    for (const Vector2Int& range : ranges) {
        text += std::to_string(range.x) + "-" + std::to_string(range.y) + " ";
    }
    for (int value : soloValues) text += std::to_string(value) + " ";
    // Drops the trailing space, which the parser would reject as an empty token.
    if (!text.empty()) text.pop_back();
    return text;
}

std::optional<NumberEnumeration> NumberEnumeration::GetFromString(std::string_view source) {
    if (source.empty()) return std::nullopt;
    // Every token, the last one included, is closed by a space, so a doubled or leading space
    // leaves an empty token, which is rejected.
    const std::string text = std::string(source) + " ";
    NumberEnumeration result;
    std::size_t start = 0;
    for (std::size_t space = text.find(' '); space != std::string::npos;
         start = space + 1, space = text.find(' ', start)) {
        const std::string_view token = std::string_view(text).substr(start, space - start);
        const std::size_t dash = token.find('-');
        if (dash == std::string_view::npos) {
            const auto value = ParseNonNegative(token);
            if (!value) {
                Common::DebugLogError("Bad range input");
                return std::nullopt;
            }
            result.soloValues.push_back(*value);
            continue;
        }
        // The split is at the first dash, so "-5" fails on an empty low end and "1-2-3" on "2-3".
        const auto a = ParseNonNegative(token.substr(0, dash));
        const auto b = ParseNonNegative(token.substr(dash + 1));
        if (!a || !b) {
            Common::DebugLogError("Bad range input");
            return std::nullopt;
        }
        // "9-7" is stored as 7 to 9, since Contains needs the low end in x.
        result.ranges.push_back({std::min(*a, *b), std::max(*a, *b)});
    }
    return result;
}
