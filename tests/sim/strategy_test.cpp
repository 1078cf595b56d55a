// Reading the scripted players of the balance runs: what a strategy file may say, what it may
// not (with the line of the problem), and the shipped strategies against the build menu.

#include "sim/strategy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/content_check.h"

namespace {

// A small menu keeps the parser tests independent of the shipped content. "laser" and "string" are
// absent from it, which the lookup mistakes below rely on.
const sim::KnownItems kMenu{{"cannon", "heavy_armour", "power_station"}, {"wire_copper"}};

TEST(Strategy, AFullFileIsReadWithItsDefaultsWhereItIsSilent) {
    const std::string text = R"({
  "opening": [{"block": "power_station"}, {"block": "cannon", "count": 2}],
  "cycle": [{"block": "heavy_armour", "count": 3}],
  "upgradeShare": 0.25,
  "upgradeFromLevel": 4,
  "upgrades": [{"window": "shuttle", "row": "Magnet"}, {"window": "cruiser", "row": "Armor"}],
  "pilot": {"orbitRadius": 4.5, "fire": false}
})";
    std::vector<std::string> errors;
    const auto s = sim::parseStrategy(text, "strategies/wall.json", errors, &kMenu);
    ASSERT_TRUE(s) << errors.front();
    // The name is taken from the file name, strategies/wall.json, as the text holds none.
    EXPECT_EQ(s->name, "wall");
    ASSERT_EQ(s->opening.size(), 2u);
    EXPECT_EQ(s->opening[1].block, "cannon");
    EXPECT_EQ(s->opening[1].count, 2);
    // The first opening step gives no count, so it stands for one block.
    EXPECT_EQ(s->opening[0].count, 1);
    ASSERT_EQ(s->cycle.size(), 1u);
    EXPECT_EQ(s->cycle[0].count, 3);
    // The text mentions neither station, wire nor turretsPerStation, so these three checks pin
    // their defaults.
    EXPECT_EQ(s->station, "power_station");
    EXPECT_EQ(s->wire, "wire_copper");
    EXPECT_EQ(s->turretsPerStation, 2);
    EXPECT_FLOAT_EQ(s->upgradeShare, 0.25f);
    EXPECT_EQ(s->upgradeFromLevel, 4);
    ASSERT_EQ(s->upgrades.size(), 2u);
    // Rows are kept by their index in the window, as the window's files order them.
    EXPECT_EQ(s->upgrades[0].window, sim::UpgradeWindow::Shuttle);
    // The numbers are fixed here on purpose: reordering a window's rows changes what a stored
    // index means, and this check then fails.
    EXPECT_EQ(s->upgrades[0].row, 5);
    EXPECT_EQ(s->upgrades[1].window, sim::UpgradeWindow::Cruiser);
    EXPECT_EQ(s->upgrades[1].row, 1);
    EXPECT_FLOAT_EQ(s->pilot.orbitRadius, 4.5f);
    // The pilot object is present but silent on this key. Defaults are filled in key by key, not
    // only when the whole object is missing.
    EXPECT_FLOAT_EQ(s->pilot.collectRadius, 14);
    EXPECT_FALSE(s->pilot.fire);
}

TEST(Strategy, EveryMistakeIsReportedAtItsLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"{\"cycle\": [\n{\"block\": \"cannon\"},\n{\"block\": \"laser\"}]}",
         "w.json:3: no block 'laser' in the build menu"},
        {"{\"cycle\": [\n{\"block\": \"cannon\", \"count\": 0}]}", "w.json:2: \"count\" must be 1"},
        {"{\"cycle\": [\n3]}", "w.json:2: a build step must be an object"},
        {"{\"cycle\": []}", "w.json:1: \"cycle\" must be a list of build steps (at least one)"},
        {"{\"opening\": [{\"block\": \"cannon\"}]}", "w.json: missing \"cycle\""},
        {"{\"cycle\": [{\"block\": \"cannon\"}],\n\"wire\": \"string\"}",
         "w.json:2: no wire 'string' in the build menu"},
        {"{\"cycle\": [{\"block\": \"cannon\"}],\n\"turretsPerStation\": 0}",
         "w.json:2: \"turretsPerStation\" must be 1 or more"},
        {"{\"cycle\": [{\"block\": \"cannon\"}],\n\"pilot\": {\n\"fire\": 1}}",
         "w.json:3: \"fire\" must be true or false"},
        {"{\"cycle\": [{\"block\": \"cannon\"}],\n\"pilot\": {\"orbitRadius\": -1}}",
         "w.json:2: \"orbitRadius\" must be more than zero"},
        {"{\"cycle\": [{\"block\": \"cannon\"}],\n\"upgrades\": [\n"
         "{\"window\": \"shuttle\", \"row\": \"Health\"},\n"
         "{\"window\": \"shuttle\", \"row\": \"GunShootDistance\"}]}",
         "w.json:4: the shuttle upgrade window has no row 'GunShootDistance'"},
        {"{\"cycle\": [{\"block\": \"cannon\"}],\n\"upgrades\": [\n"
         "{\"window\": \"hangar\", \"row\": \"Health\"}]}",
         "w.json:3: \"window\" must be \"shuttle\" or \"cruiser\""},
        {"{\"cycle\": [{\"block\": \"cannon\"}],\n\"upgradeShare\": 1}",
         "w.json:2: \"upgradeShare\" must be at least 0 and below 1"},
        {"{\"cycle\": [", "w.json:1: "},
        {"[1]", "w.json: the root must be an object"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        // One mistake is enough to get no strategy at all, even when the rest of the text is
        // valid.
        EXPECT_FALSE(sim::parseStrategy(c.text, "w.json", errors, &kMenu)) << c.text;
        // Exactly one error: a mistake must not set off further messages about the same text.
        ASSERT_EQ(errors.size(), 1u) << c.text;
        // Only the start is compared, so for the cut-off text just the file and line are fixed,
        // not the wording that follows.
        EXPECT_EQ(errors[0].rfind(c.message, 0), 0u) << errors[0];
    }
}

TEST(Strategy, ANameThatIsNoPlainWordIsNotLookedUp) {
    // The name comes from the command line and becomes part of a path.
    std::vector<std::string> errors;
    const std::string content = std::string(GC_SOURCE_DIR) + "/content";
    // Seen from the strategies folder, this path leads back to the shipped turtle file. The
    // refusal therefore comes from the form of the name, not from a file that could not be found.
    EXPECT_FALSE(sim::loadStrategy(content, "../strategies/turtle", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no such strategy (strategies: glass_cannon turtle)"),
              std::string::npos)
        << errors[0];
}

TEST(Strategy, TheShippedStrategiesNameOnlyWhatTheBuildMenuOffers) {
    const std::string content = std::string(GC_SOURCE_DIR) + "/content";
    // The comparison includes the order. A newly shipped strategy has to be added here and to the
    // list in the message above.
    EXPECT_EQ(sim::strategyNames(content), (std::vector<std::string>{"glass_cannon", "turtle"}));
    // This goes through the shipped content, not through kMenu, so renaming a block there without
    // updating a strategy that uses it shows up here.
    const std::vector<std::string> problems = sim::checkStrategies(content);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
