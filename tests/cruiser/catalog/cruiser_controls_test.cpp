// The cruiser's controls file: the game's own reads cleanly, and each mistake is reported at
// its line with the defaults kept.

#include "cruiser/catalog/cruiser_controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/sprite.h"

namespace {

// Guards the shipped content itself, so an edit to the game's controls file can fail here without
// any change in the code.
TEST(CruiserControls, TheGamesFileReadsCleanly) {
    std::vector<std::string> errors;
    const catalog::CruiserControls c =
        catalog::loadCruiserControls(platform::contentDirectory(), errors);
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(c.undoSteps, 20);
    EXPECT_GT(c.maxWireLength, 0);
}

TEST(CruiserControls, MistakesAreReportedAtTheirLine) {
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"{\n \"undoSteps\": 0,\n \"maxWireLength\": 12,\n \"panMargin\": 6,\n"
         " \"refusalSeconds\": 2,\n \"refusalFlashSeconds\": 1\n}",
         "controls.json:2: \"undoSteps\" must be 1 to 1000"},
        {"{\n \"undoSteps\": 20,\n \"maxWireLength\": -1,\n \"panMargin\": 6,\n"
         " \"refusalSeconds\": 2,\n \"refusalFlashSeconds\": 1\n}",
         "controls.json:3: \"maxWireLength\" must be more than zero"},
        {"{\n \"undoSteps\": 20,\n \"maxWireLength\": 12,\n \"panMargin\": \"wide\",\n"
         " \"refusalSeconds\": 2,\n \"refusalFlashSeconds\": 1\n}",
         "controls.json:4:"},
        {"{\n \"undoSteps\": 20\n}", "controls.json:1: missing \"maxWireLength\""},
        {"[1, 2]", "controls.json:1: the controls file must hold one object"},
        {"{\n \"undoSteps\": 20,,\n}", "controls.json:2:"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> errors;
        const catalog::CruiserControls read = catalog::parseCruiserControls(c.text, errors);
        // One mistake gives one report. The text holding only undoSteps lacks four fields, yet
        // only the missing maxWireLength may be named.
        ASSERT_EQ(errors.size(), 1u) << c.text;
        // rfind from position 0 is a prefix test, so a case can give just the file and line and
        // leave the wording open.
        EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
        EXPECT_EQ(read.undoSteps, catalog::CruiserControls{}.undoSteps);
    }
}

}  // namespace
