/*
 * Pins down how numbers become text, by tables of a value and the exact string expected. One group
 * rounds to a number of decimals after a comma, one writes plain numbers with a point and an
 * exponent at the extremes, and one shortens prices with a thousands space and a suffix. The rows
 * sit mostly at ties, sign changes and powers of ten, where a small change of rounding shows
 * first.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/common_text.h"

namespace {

// canBeShorter is the switch between the two rounding tests: false keeps the asked decimals, true
// drops trailing zeros.
struct RoundCase {
    double value;
    int digits;
    bool canBeShorter;
    const char* expected;
};

TEST(RoundToString, KeepsExactlyTheAskedDecimalsAfterAComma) {
    // Exact ties go to the even digit: 0.125 gives 0,12 and 0.375 gives 0,38. With no decimals the
    // comma still stays, as in "3,". An exact 0 is a bare "0", while 0.04 rounded away keeps its
    // decimal as "0,0", and -0.04 loses its sign there.
    const RoundCase cases[] = {
        {2.5, 2, false, "2,50"},
        {2.7, 0, false, "3,"},
        {9.99, 1, false, "10,0"},
        {0, 3, false, "0"},
        {-0.4, 1, false, "-0,4"},
        {-2.5, 2, false, "-2,50"},
        {0.04, 1, false, "0,0"},
        {-0.04, 1, false, "0,0"},
        {0.125, 2, false, "0,12"},
        {0.375, 2, false, "0,38"},
        {1234.5678, 2, false, "1234,57"},
        {99.96, 1, false, "100,0"},
        {12.0, 3, false, "12,000"},
        // Rounding up to the next integer adds no decimal.
        {9.6, 2, false, "9,60"},
        {-9.6, 2, false, "-9,60"},
        {-0.6, 2, false, "-0,60"},
        {999.9987, 3, false, "999,999"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Common::RoundToString(c.value, c.digits, c.canBeShorter), c.expected)
            << c.value << " with " << c.digits;
    }
}

TEST(RoundToString, CanBeShorterDropsTrailingZeros) {
    // When no decimal is left the comma goes too: 3.0 gives "3", not "3,".
    const RoundCase cases[] = {
        {2.5, 2, true, "2,5"},
        {3.0, 2, true, "3"},
        {0.001, 2, true, "0"},
        {1234.5678, 2, true, "1234,57"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Common::RoundToString(c.value, c.digits, c.canBeShorter), c.expected)
            << c.value << " with " << c.digits;
    }
}

TEST(RoundToString, FloatIsWidenedBeforeRounding) {
    // As a double 0.1f is about 0.1000000015, which three decimals hide. 2.25f is exact, so it is
    // a true tie and goes to the even 2,2.
    EXPECT_EQ(Common::RoundToString(0.1f, 3, false), "0,100");
    EXPECT_EQ(Common::RoundToString(2.25f, 1, false), "2,2");
}

TEST(GeneralFormat, UsesFifteenSignificantDigitsAndExponentsAtTheExtremes) {
    struct Case {
        double value;
        const char* expected;
    };
    // 0.1 + 0.2 is 0.30000000000000004 as a double, and fifteen digits cut it to 0.3.
    // 123456789012345 has fifteen digits and stays plain; 1e15 has sixteen and takes an exponent.
    const Case cases[] = {
        {2.5, "2.5"},
        {100, "100"},
        {0.1 + 0.2, "0.3"},
        {-0.0, "0"},
        {1e15, "1E+15"},
        {123456789012345.0, "123456789012345"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012345678.0, "1.23456789012346E+17"},
    };
    for (const auto& c : cases) EXPECT_EQ(core::GeneralFormat(c.value), c.expected);
}

TEST(GetPriceText, PlainThenThousandsSpaceThenSuffix) {
    struct Case {
        long long price;
        const char* expected;
    };
    // The suffix starts at 100000: 99999 is still written out as "99 999". Rounding can carry into
    // a new digit: 9999999 is 9,999999 M and becomes "10,00 M", and 999999999 becomes "1 000,000
    // M" without moving on to the next suffix.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {-5000, "-5000"},
        {1000, "1 000"},
        {12345, "12 345"},
        {99999, "99 999"},
        {100000, "100,000 K"},
        {123456, "123,456 K"},
        {200000, "200,000 K"},
        {1234567, "1 234,57 K"},
        {9999999, "10,00 M"},
        {12345678, "12,3 M"},
        {1234567890, "1 234,57 M"},
        {5000000000000LL, "5 000,00 B"},
        // Just below a power of a thousand: no split inside the three digits.
        {999998521, "999,999 M"},
        {999999999, "1 000,000 M"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Common::GetPriceText(c.price, 2, 3), c.expected) << c.price;
    }
}

TEST(GetPriceText, ShortFormsUseThreeDigitsBeforeTheComma) {
    EXPECT_EQ(Common::ApplyMultiplicationPrefixes(12345678), "12,3 M");
    EXPECT_EQ(Common::GetPriceText(123456), "123,456 K");
    // The same price reads "1 234,57 K" in the table above, with 2 and 3 as the last arguments;
    // with 0 and 2 it moves up to M.
    EXPECT_EQ(Common::GetPriceText(1234567, 0, 2), "1,23 M");
}

TEST(GetPriceText, HugePricesStayOnTheLargestSuffix) {
    // Only the ending is checked, because the point is that the largest long long still finds a
    // suffix.
    const std::string text = Common::GetPriceText(LLONG_MAX, 0, 3);
    EXPECT_EQ(text.substr(text.size() - 2), " T");
}

}  // namespace
