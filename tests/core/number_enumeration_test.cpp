/*
 * Exercises a set of integers held as closed ranges plus single values: membership, writing it as
 * text and parsing that text back. The parser gives back a set or nothing, and the tests compare
 * its two lists directly. An ErrorLog on the stack collects what is logged, which is how a quiet
 * refusal is told from a reported one.
 */
#include "core/number_enumeration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/error_log.h"

namespace {

using platform::testing::ErrorLog;

TEST(NumberEnumeration, ContainsIncludesBothRangeEndsAndSoloValues) {
    // The range 5-5 holds a single value, so 4 and 6 on either side of it must miss.
    const NumberEnumeration set({{5, 5}, {10, 12}}, {3, 20});
    struct Case {
        int value;
        bool expected;
    };
    const Case cases[] = {{4, false}, {5, true},   {6, false}, {9, false}, {10, true},
                          {12, true}, {13, false}, {3, true},  {20, true}, {21, false}};
    for (const auto& c : cases) EXPECT_EQ(set.Contains(c.value), c.expected) << c.value;
    EXPECT_FALSE(NumberEnumeration().Contains(0));
}

TEST(NumberEnumeration, ToStringWritesRangesThenSolos) {
    EXPECT_EQ(NumberEnumeration({{1, 3}, {7, 9}}, {5}).ToString(), "1-3 7-9 5");
    // The solo values keep the order they were given in, 4 before 2; nothing sorts them.
    EXPECT_EQ(NumberEnumeration({}, {4, 2}).ToString(), "4 2");
    EXPECT_EQ(NumberEnumeration().ToString(), "");
}

TEST(NumberEnumeration, GetFromStringOrdersRangeEnds) {
    // The backward range 9-7 is stored as 7-9, and the 5 between the two ranges goes to the list
    // of solo values.
    const auto set = NumberEnumeration::GetFromString("1-3 5 9-7");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->ranges, (std::vector<Vector2Int>{{1, 3}, {7, 9}}));
    EXPECT_EQ(set->soloValues, (std::vector<int>{5}));

    const auto solo = NumberEnumeration::GetFromString("3");
    ASSERT_TRUE(solo);
    EXPECT_TRUE(solo->ranges.empty());
    EXPECT_EQ(solo->soloValues, (std::vector<int>{3}));
}

TEST(NumberEnumeration, TextFormRoundTrips) {
    // 2147483647 is the largest 32-bit int and must still parse; 0-0 must come back as a range,
    // not as a solo value.
    const NumberEnumeration set({{0, 0}, {2, 2147483647}}, {99, 1});
    EXPECT_EQ(NumberEnumeration::GetFromString(set.ToString()), set);
}

TEST(NumberEnumeration, EmptyTextGivesNoneWithoutAnError) {
    ErrorLog log;
    EXPECT_FALSE(NumberEnumeration::GetFromString(""));
    EXPECT_TRUE(log.errors.empty());
}

TEST(NumberEnumeration, MalformedTextLogsAndGivesNone) {
    // 2147483648 is one past the largest int, and 4294967296 would wrap to 0 in 32 bits, so both
    // must be refused rather than stored as another number.
    const char* bad[] = {"-3", "1  2", " 1", "1 ",         "1-2-3",      "1-",
                         "a",  "1-b",  "+5", "4294967296", "2147483648", "1\t2"};
    for (const char* text : bad) {
        // A new log for each text, so that the check below sees exactly one error from this text
        // alone.
        ErrorLog log;
        EXPECT_FALSE(NumberEnumeration::GetFromString(text)) << '"' << text << '"';
        EXPECT_EQ(log.errors, (std::vector<std::string>{"Bad range input"})) << text;
    }
}

}  // namespace
