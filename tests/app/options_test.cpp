/*
 * Turns lists of command-line words into run settings and checks the result. One helper calls the
 * parser, whose answer holds either options or an error text, so a test asserts that the options
 * are there before it reads their fields. Wrong input must leave the options empty and give a
 * message containing an expected fragment. The later tests walk tables of cases, parsing each list
 * afresh.
 */
#include "app/options.h"

#include <gtest/gtest.h>

namespace {

// The list starts with the first option; no program name stands before it.
app::ParseResult parse(std::vector<std::string> args) {
    return app::parseOptions(args);
}

TEST(Options, HeadlessRunWithEveryOption) {
    // This flag and the next are accepted without --headless, unlike --input and --status in the
    // refusal table.
    EXPECT_TRUE(parse({"--debug-view"}).options->debugView);
    EXPECT_TRUE(parse({"--no-dialogues"}).options->noDialogues);
    const auto r =
        parse({"--headless", "--frames", "120", "--frame-ms", "10", "--seed", "42", "--scene",
               "Sandbox", "--input", "moves.txt", "--data-dir", "/tmp/x", "--status", "0.5"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->headless);
    EXPECT_EQ(r.options->frames, 120);
    // The option counts milliseconds and the field seconds: 10 becomes 0.01.
    EXPECT_FLOAT_EQ(r.options->frameSeconds, 0.01f);
    EXPECT_EQ(r.options->seed, 42u);
    EXPECT_EQ(r.options->scene, "Sandbox");
    EXPECT_EQ(r.options->inputScript, "moves.txt");
    EXPECT_EQ(r.options->dataDirectory, "/tmp/x");
    EXPECT_FLOAT_EQ(r.options->statusEvery, 0.5f);
}

TEST(Options, TheLevelToStart) {
    struct Case {
        std::vector<std::string> args;
        bool endless;
        int level;
    };
    // Level 1 is the default with or without --endless; a number after the option replaces it, so
    // "--endless 7" gives level 7.
    const Case cases[] = {
        {{}, false, 1},
        {{"--level", "3"}, false, 3},
        {{"--endless"}, true, 1},
        {{"--endless", "7"}, true, 7},
        // The number is optional: the next option is not taken for it.
        {{"--endless", "--headless"}, true, 1},
    };
    for (const Case& c : cases) {
        const auto r = parse(c.args);
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_EQ(r.options->endless, c.endless);
        EXPECT_EQ(r.options->level, c.level);
    }
}

TEST(Options, TheScreenSize) {
    // With no option the size is 1280 by 720. Either case of the letter x separates width from
    // height.
    const struct {
        std::vector<std::string> args;
        int width, height;
    } cases[] = {
        {{}, 1280, 720},
        {{"--screen", "2400x1080"}, 2400, 1080},
        {{"--screen", "2048X1536"}, 2048, 1536},
    };
    for (const auto& c : cases) {
        const auto r = parse(c.args);
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_EQ(r.options->screenWidth, c.width);
        EXPECT_EQ(r.options->screenHeight, c.height);
    }
}

TEST(Options, BadInputIsRefusedWithAMessage) {
    // Each row pairs the words with a fragment of the expected message. 4294967296 is 2 to the
    // power 32, one more than a 32-bit seed can hold. "12x" shows that digits with a tail are
    // refused, not cut to 12. "nan" needs its own row because it compares false with any number,
    // so a plain "not above 0" test written as value <= 0 would miss it. "-1" after --endless is
    // judged as its number, although a following option is not.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "--frames needs"},
        {{"--frames", "-3"}, "not a number of frames"},
        {{"--frames", "12x"}, "not a number of frames"},
        {{"--frame-ms", "0"}, "not a length"},
        {{"--seed", "4294967296"}, "not a number from 0"},
        {{"--scene", ""}, "--scene needs"},
        {{"--input", "a.txt"}, "only with --headless"},
        {{"--headless", "--status", "0"}, "not a number of seconds above 0"},
        {{"--headless", "--status", "nan"}, "not a number of seconds above 0"},
        {{"--status", "1"}, "only with --headless"},
        {{"--level"}, "--level needs"},
        {{"--level", "0"}, "not a level number"},
        {{"--level", "two"}, "not a level number"},
        {{"--endless", "-1"}, "not a level number"},
        {{"--endless", "1", "--level", "2"}, "exclude each other"},
        {{"--story"}, "--story needs"},
        {{"--language", "de"}, "needs ru or en"},
        {{"--language"}, "needs ru or en"},
        {{"--screen"}, "--screen needs"},
        {{"--screen", "1920"}, "not a size"},
        {{"--screen", "1920x"}, "not a size"},
        {{"--screen", "x1080"}, "not a size"},
        {{"--screen", "-1920x1080"}, "not a size"},
        {{"--screen", "100x1080"}, "not a size"},
        {{"--screen", "1920x99999"}, "not a size"},
        {{"--screen", "1920x1080x3"}, "not a size"},
        {{"--record"}, "--record needs"},
        {{"--replay"}, "--replay needs"},
        // A replay brings the settings of its run; one given beside it would be ignored.
        {{"--replay", "r", "--seed", "3"}, "leave out --seed"},
        {{"--headless", "--endless", "--replay", "r"}, "leave out --endless"},
        {{"--replay", "r", "--frames", "10"}, "leave out --frames"},
    };
    for (const auto& [args, message] : cases) {
        const auto r = parse(args);
        EXPECT_FALSE(r.options) << args[0];
        // Only the fragment has to occur, so the wording around it may change freely.
        EXPECT_NE(r.error.find(message), std::string::npos) << r.error;
    }
}

}  // namespace
