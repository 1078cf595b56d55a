/*
 * Splits a form-encoded body into fields, decodes them and checks that each expected field is
 * there exactly once and in an acceptable form. parseReport stops at the first fault and names it
 * in `error`; the values filled in by then are not a checked report. Splitting comes before
 * decoding, so an escaped "&" or "=" stays part of its value. Later steps lean on these checks:
 * the key is computed from an ID of digits, and the store converts "lvlCount" to a number.
 */
#include "report_form.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>

namespace stat_receiver {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// Percent-decoding with '+' as a space; none for a broken escape.
std::optional<std::string> decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both hex digits must be there: in "%4", i + 2 equals the size and the escape is
            // refused, while "%41" gives 4 * 16 + 1 = 65, the letter "A".
            if (i + 2 >= text.size()) return std::nullopt;
            const int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

bool isDigits(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// A decimal number as the game writes floats, "nan" and "inf" with their signs included.
bool isNumber(const std::string& s) {
    if (s.empty() || s.front() == ' ') return false;
    char* end = nullptr;
    errno = 0;
    std::strtod(s.c_str(), &end);
    // Comparing with the full size, and not looking for a terminator, also refuses a value with a
    // zero byte inside, which "%00" can bring in.
    return end == s.c_str() + s.size();
}

bool isInteger(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    std::strtoll(s.c_str(), &end, 10);
    // errno tells of a number that does not fit a long long. A lone "-" fails because strtoll then
    // leaves `end` at the start. Leading spaces and "+" are refused by hand, as strtoll accepts
    // them.
    return errno == 0 && end == s.c_str() + s.size() && s.front() != ' ' && s.front() != '+';
}

/// Entries joined by "|", each passing `entryOk`; "null" stands for no list.
template <class Check>
bool isList(const std::string& s, Check entryOk) {
    if (s == "null") return true;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = s.find('|', start);
        // Empty entries reach `entryOk` too, and both number checks refuse them, so "1||2" and
        // "1|" fail. For the last entry `bar` is npos, and substr cuts the length at the end of
        // the text.
        if (!entryOk(s.substr(start, bar - start))) return false;
        if (bar == std::string::npos) return true;
        start = bar + 1;
    }
}

std::string checkValues(const Report& r) {
    if (!isDigits(r["ID"]) || r["ID"].size() > 64) return "\"ID\" must be 1 to 64 digits";
    if (r["command"] != "update") return "unknown \"command\" \"" + r["command"] + "\"";
    for (const char* field : {"totalTime", "winrate", "accuracy"}) {
        if (!isNumber(r[field])) return std::string("\"") + field + "\" is not a number";
    }
    if (!isInteger(r["lvlCount"])) return "\"lvlCount\" is not a whole number";
    // An empty "totalDamage" is let through, while an empty "guns" fails below, since an empty
    // entry is not a whole number.
    if (!r["totalDamage"].empty() && !isList(r["totalDamage"], isNumber))
        return "\"totalDamage\" is not numbers joined by \"|\"";
    if (!isList(r["guns"], isInteger)) return "\"guns\" is not whole numbers joined by \"|\"";
    return {};
}

}  // namespace

const std::string& Report::operator[](std::string_view field) const {
    const auto at = std::find(kReportFields.begin(), kReportFields.end(), field);
    // `field` must be one of kReportFields: another name gives index 9, past the end of `values`.
    return values[static_cast<std::size_t>(at - kReportFields.begin())];
}

ParsedReport parseReport(std::string_view body) {
    ParsedReport parsed;
    std::array<bool, kReportFields.size()> seen{};
    std::size_t start = 0;
    // After the last entry `start` is one past the size, which ends the loop. A trailing "&"
    // leaves it equal to the size, so one more, empty entry is read and refused. An empty body
    // skips the loop and is reported as missing "ID".
    while (start <= body.size() && !body.empty()) {
        const std::size_t amp = std::min(body.find('&', start), body.size());
        const std::string_view pair = body.substr(start, amp - start);
        const std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos) {
            parsed.error = "a form entry without \"=\"";
            return parsed;
        }
        const auto name = decode(pair.substr(0, eq));
        const auto value = decode(pair.substr(eq + 1));
        if (!name || !value) {
            parsed.error = "a broken %-escape";
            return parsed;
        }
        const auto at = std::find(kReportFields.begin(), kReportFields.end(), *name);
        if (at == kReportFields.end()) {
            parsed.error = "unknown field \"" + *name + "\"";
            return parsed;
        }
        const auto index = static_cast<std::size_t>(at - kReportFields.begin());
        if (seen[index]) {
            parsed.error = "field \"" + *name + "\" given twice";
            return parsed;
        }
        seen[index] = true;
        parsed.report.values[index] = *value;
        start = amp + 1;
    }
    for (std::size_t i = 0; i < kReportFields.size(); ++i) {
        if (!seen[i]) {
            parsed.error = "field \"" + std::string(kReportFields[i]) + "\" is missing";
            return parsed;
        }
    }
    parsed.error = checkValues(parsed.report);
    return parsed;
}

}  // namespace stat_receiver
