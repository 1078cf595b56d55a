// The command line of the balance runs: what --simulate takes and what it refuses.

#include <gtest/gtest.h>

#include "app/options.h"

namespace {

app::ParseResult parse(std::vector<std::string> args) {
    return app::parseOptions(args);
}

TEST(SimulateOptions, TheRunIsDescribedByItsOptions) {
    // The values differ from the defaults checked below (12 levels against 30, 5 runs against 1),
    // so an option that was parsed but not stored would show.
    const app::ParseResult r =
        parse({"--simulate", "endless", "--levels", "12", "--runs", "5", "--seed", "9",
               "--strategy", "turtle", "--csv", "t.csv", "--plot", "t.png"});
    // This has to stop the test, since the lines after it dereference the options.
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->simulate, "endless");
    EXPECT_EQ(r.options->simulateLevels, 12);
    EXPECT_EQ(r.options->simulateRuns, 5);
    EXPECT_EQ(r.options->seed, 9u);
    EXPECT_EQ(r.options->strategy, "turtle");
    EXPECT_EQ(r.options->simulateCsv, "t.csv");
    EXPECT_EQ(r.options->simulatePlot, "t.png");
    // Only the mode and the strategy are given here, the two a balance run cannot do without.
    const app::ParseResult defaults = parse({"--simulate", "endless", "--strategy", "turtle"});
    ASSERT_TRUE(defaults.options) << defaults.error;
    EXPECT_EQ(defaults.options->simulateLevels, 30);
    EXPECT_EQ(defaults.options->simulateRuns, 1);
}

TEST(SimulateOptions, WrongOrMissingValuesAreRefusedWithAMessage) {
    // Each message is a fragment of the expected error. A trailing --strategy is reported as
    // lacking its value, not as a missing option. --level, which picks a single level, is refused
    // beside --simulate, and the --input and --headless case gets the same message.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--simulate", "campaign", "--strategy", "turtle"}, "is not a mode (endless)"},
        {{"--simulate", "endless"}, "--simulate needs --strategy NAME"},
        {{"--simulate", "endless", "--strategy", "t", "--runs", "0"}, "--runs: '0' is not"},
        {{"--simulate", "endless", "--strategy", "t", "--levels", "x"}, "--levels: 'x' is not"},
        {{"--simulate", "endless", "--strategy"}, "--strategy needs a value"},
        {{"--runs", "3"}, "need --simulate"},
        {{"--simulate", "endless", "--strategy", "t", "--level", "2"}, "leave out --level"},
        {{"--simulate", "endless", "--strategy", "t", "--input", "a.txt", "--headless"},
         "leave out --level"},
    };
    for (const auto& [args, message] : cases) {
        const app::ParseResult r = parse(args);
        // A refusal leaves the options empty and explains itself in the error, so both are
        // checked.
        EXPECT_FALSE(r.options) << message;
        EXPECT_NE(r.error.find(message), std::string::npos) << r.error;
    }
}

}  // namespace
