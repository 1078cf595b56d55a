#pragma once
// Number and price text as the HUD and menus show it: decimal comma, fixed decimals, and money
// shortened with a magnitude suffix.

#include <array>
#include <string>
#include <string_view>

namespace Common {

inline constexpr std::array<std::string_view, 5> multiplePrefixes = {"", "K", "M", "B", "T"};

/// value rounded to `digits` decimals, halves to even (digits limited to 0..15).
double RoundToDecimals(double value, int digits);

/// db with exactly afterCommaDigitsNumber digits after a decimal comma ("2,50", "3,"), or
/// without the trailing zeros when canBeShorter ("2,5"). Zero is always "0".
std::string RoundToString(double db, int afterCommaDigitsNumber, bool canBeShorter);
inline std::string RoundToString(float fl, int afterCommaDigitsNumber, bool canBeShorter) {
    return RoundToString(static_cast<double>(fl), afterCommaDigitsNumber, canBeShorter);
}

/// Money text: "999", "12 345", then "123,456 K", "1 234,57 K", "12,3 M". decimalsAfterComma
/// is accepted for old callers and ignored.
std::string GetPriceText(long long price, int decimalsAfterComma, int decimalsBeforeComma);
inline std::string GetPriceText(int price) {
    return GetPriceText(price, 0, 3);
}
inline std::string ApplyMultiplicationPrefixes(long long price) {
    return GetPriceText(price, 0, 3);
}

}  // namespace Common

namespace core {

/// A double in the general format with up to 15 significant digits ("2.5", "1E+15").
std::string GeneralFormat(double value);

}  // namespace core
