#include "core/common_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace Common {
namespace {

std::string IntegerText(double integral) {
    if (integral == 0) return "0";  // no "-0"
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, integral, std::chars_format::fixed, 0);
    return std::string(buffer, result.ptr);
}

// Characters of the integer part as written, sign included ("-0" for -0.6).
std::size_t IntegerPartLength(double value) {
    const double integral = std::trunc(value);
    const std::size_t length = IntegerText(integral).size();
    return integral == 0 && value < 0 ? length + 1 : length;
}

int DecimalDigits(long long value) {
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

}  // namespace

double RoundToDecimals(double value, int digits) {
    digits = std::clamp(digits, 0, 15);
    // Beyond 1e16 a double has no fractional digits left to round.
    if (std::abs(value) >= 1e16) return value;
    const double scale = std::pow(10.0, digits);
    return std::nearbyint(value * scale) / scale;
}

std::string RoundToString(double db, int afterCommaDigitsNumber, bool canBeShorter) {
    if (db == 0) return "0";
    const double rounded = RoundToDecimals(db, afterCommaDigitsNumber);
    // The integer part of the rounded value, not the nearest integer to db: 9.6 rounds to the
    // integer 10, which would ask for one decimal too many ("9,600" for two decimals).
    const std::size_t integerLength = IntegerPartLength(rounded);
    std::string s = core::GeneralFormat(rounded);
    std::replace(s.begin(), s.end(), '.', ',');
    if (s.find(',') == std::string::npos && !canBeShorter) s += ',';
    const std::size_t wanted =
        static_cast<std::size_t>(std::max(afterCommaDigitsNumber, 0)) + integerLength + 1;
    if (canBeShorter || s.size() >= wanted) return s;
    s.append(wanted - s.size(), '0');
    return s;
}

std::string GetPriceText(long long price, int /*decimalsAfterComma*/, int decimalsBeforeComma) {
    if (price < 1000) return std::to_string(price);
    if (price <= 99999) {
        std::string text = std::to_string(price);
        text.insert(text.size() - 3, " ");
        return text;
    }
    const double limit = std::pow(10.0, decimalsBeforeComma + 1) - 1;
    double d = static_cast<double>(price);
    std::size_t k = 0;
    // Stops at the largest suffix instead of running past the table for huge prices.
    while (d > limit && k + 1 < multiplePrefixes.size()) {
        d /= 1000;
        ++k;
    }
    const int decimals = 3 - DecimalDigits(price) % 3;
    std::string text = RoundToString(d, decimals, false) + " ";
    text += multiplePrefixes[k];
    // Thousands are split by the integer part as written: 999.9985 shows as "999,999", and
    // splitting it by its nearest integer (1000) would give "9 99,999".
    const std::size_t integerLength = IntegerPartLength(RoundToDecimals(d, decimals));
    if (integerLength > 3) text.insert(integerLength - 3, " ");
    return text;
}

}  // namespace Common

namespace core {

using namespace Common;

std::string GeneralFormat(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    // Exponents are written "E+15" / "E-05": upper case, at least two digits.
    const std::size_t e = text.find('e');
    if (e != std::string::npos) {
        text[e] = 'E';
        if (text.size() - e == 3) text.insert(e + 2, "0");
    }
    return text;
}

}  // namespace core
