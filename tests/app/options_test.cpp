#include "app/options.h"

#include <gtest/gtest.h>

namespace {

app::ParseResult parse(std::vector<std::string> args) {
    return app::parseOptions(args);
}

TEST(Options, HeadlessRunWithEveryOption) {
    EXPECT_TRUE(parse({"--debug-view"}).options->debugView);
    const auto r =
        parse({"--headless", "--frames", "120", "--frame-ms", "10", "--seed", "42", "--scene",
               "Sandbox", "--input", "moves.txt", "--data-dir", "/tmp/x", "--status", "0.5"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->headless);
    EXPECT_EQ(r.options->frames, 120);
    EXPECT_FLOAT_EQ(r.options->frameSeconds, 0.01f);
    EXPECT_EQ(r.options->seed, 42u);
    EXPECT_EQ(r.options->scene, "Sandbox");
    EXPECT_EQ(r.options->inputScript, "moves.txt");
    EXPECT_EQ(r.options->dataDirectory, "/tmp/x");
    EXPECT_FLOAT_EQ(r.options->statusEvery, 0.5f);
}

TEST(Options, BadInputIsRefusedWithAMessage) {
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
    };
    for (const auto& [args, message] : cases) {
        const auto r = parse(args);
        EXPECT_FALSE(r.options) << args[0];
        EXPECT_NE(r.error.find(message), std::string::npos) << r.error;
    }
}

}  // namespace
