// The shuttle's content file: the shipped one reads cleanly, and each kind of mistake is
// reported at its line while the defaults stay.

#include "shuttle/shuttle_content.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* kGood = R"({
  "sprite": "shuttle",
  "health": 80,
  "armor": 1,
  "maxSpeed": 6,
  "angularSpeed": 200,
  "acceleration": 9,
  "collectDistance": 0.5,
  "magnetDistance": 3,
  "ghostButtonTime": 4,
  "ghostRecoverTime": 8,
  "respawnTime": 1,
  "deathGhostTime": 15,
  "gun": {
    "shotPerSec": 6,
    "damage": [2, 0, 0, 1, 0],
    "bulletSpeed": 12,
    "bulletLifeSpan": 1
  }
})";

TEST(ShuttleContent, TheGamesFileReadsCleanly) {
    std::vector<std::string> errors;
    shuttle::loadShuttleContent(GC_SOURCE_DIR "/content", errors);
    // The message is only evaluated on failure, when the list has a first entry.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST(ShuttleContent, ValuesReachTheirFields) {
    std::vector<std::string> errors;
    const shuttle::ShuttleContent c = shuttle::parseShuttleContent(kGood, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(c.health, 80);
    EXPECT_EQ(c.maxSpeed, 6);
    EXPECT_EQ(c.magnetDistance, 3);
    // Slot 3 holds 1 between two zeros, so an array read one place off would fail here.
    EXPECT_EQ(c.gun.damage[3], 1);
    EXPECT_EQ(c.gun.shotPerSec, 6);
}

TEST(ShuttleContent, MistakesAreReportedAtTheirLine) {
    struct Case {
        const char* from;
        const char* to;
        std::string expected;
    };
    const Case cases[] = {
        {"\"health\": 80", "\"health\": 0", "shuttle.json:3: \"health\" must be more than zero"},
        {"\"maxSpeed\": 6", "\"maxSpeed\": \"fast\"",
         "shuttle.json:5: \"maxSpeed\" must be a number"},
        {"\"collectDistance\": 0.5", "\"collectDistance\": 5",
         "shuttle.json:8: \"collectDistance\" must not exceed \"magnetDistance\""},
        {"[2, 0, 0, 1, 0]", "[2, 0]", "shuttle.json:16: \"damage\" must be an array of 5 numbers"},
        {"\"bulletSpeed\": 12", "\"bulletSpeed\": -1",
         "shuttle.json:17: \"bulletSpeed\" must be more than zero"},
        {"\"respawnTime\": 1,", "\"respawnTime\": 1", "shuttle.json:13:"},
    };
    for (const Case& c : cases) {
        std::string text = kGood;
        // The replacements contain no line break, so later lines keep their numbers. A "from" text
        // absent from kGood would make replace throw.
        text.replace(text.find(c.from), std::string(c.from).size(), c.to);
        std::vector<std::string> errors;
        shuttle::parseShuttleContent(text, errors);
        ASSERT_EQ(errors.size(), 1u) << c.expected;
        // rfind from position 0 matches only at the start, so the wording after the expected
        // prefix is left open.
        EXPECT_EQ(errors.front().rfind(c.expected, 0), 0u) << errors.front();
    }
}

}  // namespace
