// Help text numbers filled from data: each placeholder takes its value as the game writes
// numbers, and a name without a value stays visible and is reported at its line.

#include "help/help_numbers.h"

#include <gtest/gtest.h>

namespace {

using SimpleHelp::FillHelpNumbers;
using SimpleHelp::HelpNumbers;
using SimpleHelp::UnknownPlaceholder;

TEST(HelpNumbers, PlaceholdersTakeTheirValuesAndUnknownOnesAreReportedAtTheirLines) {
    const HelpNumbers values{{"health", 30}, {"rate", 2.5f}, {"price", 1200}};
    struct Case {
        const char* text;
        const char* filled;
        std::vector<std::pair<std::string, int>> unknown;
    };
    const std::vector<Case> cases{
        {"Health {health}", "Health 30", {}},
        {"{rate}/s and {price}", "2,5/s and 1200", {}},
        {"a\nb {speed}\n{health} {armor}",
         "a\nb {speed}\n30 {armor}",
         {{"speed", 2}, {"armor", 3}}},
        // A brace without its closing brace on the same line is plain text.
        {"set {a\n} {health}", "set {a\n} 30", {}},
        {"no numbers", "no numbers", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<UnknownPlaceholder> unknown;
        EXPECT_EQ(FillHelpNumbers(c.text, values, unknown), c.filled);
        std::vector<std::pair<std::string, int>> got;
        for (const UnknownPlaceholder& u : unknown) got.emplace_back(u.name, u.line);
        EXPECT_EQ(got, c.unknown);
    }
}

}  // namespace
