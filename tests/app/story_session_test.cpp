// Stories and dialogues as a player meets them, through the real game: the first level's story
// tapped through to the battle and recorded as watched, its skip offered only after that, the
// campaign's ending skippable once watched, the third level's briefing played once and still
// watched after a restart, and a passed level leaving for the next level's story with the
// memory notice when that story is a memory.

#include <gtest/gtest.h>

#include "headless_run.h"

namespace {

TEST(StorySession, AStoryWatchedToItsEndIsRecordedAndOnlyThenOffersItsSkip) {
    const std::string story = "--scene Story --level 1 ";
    const headless::Run first = headless::run("story", "story_skip.txt", story + "--frames 300");
    EXPECT_NE(first.exitCode, 0);
    EXPECT_NE(first.output.find("'Canvas/SkipButton' is hidden"), std::string::npos)
        << first.output;

    const headless::Run watched =
        headless::runIn(first.dir, "story_tapped.txt", story + "--frames 900");
    EXPECT_EQ(watched.exitCode, 0) << watched.output;
    EXPECT_EQ(watched.unexpectedErrors, std::vector<std::string>{});
    EXPECT_EQ(watched.logged("Story first_contact watched"), 1);
    // The story hands over to the battle of its level.
    EXPECT_NE(watched.output.find("scene=Main"), std::string::npos) << watched.output;

    const headless::Run skipped =
        headless::runIn(first.dir, "story_skip.txt", story + "--frames 300");
    headless::cleanUp(skipped);
    EXPECT_EQ(skipped.exitCode, 0) << skipped.output;
    EXPECT_EQ(skipped.logged("Story first_contact started"), 1);
    EXPECT_EQ(skipped.logged("Story first_contact watched"), 0);
    EXPECT_NE(skipped.output.find("scene=Main"), std::string::npos) << skipped.output;
}

// The campaign's ending plays no level of its own, yet once watched it can be skipped too;
// watching it says nothing of the last level's own story.
TEST(StorySession, TheEndingWatchedToItsEndOffersItsSkipAfterwards) {
    const std::string ending = "--story the_end --level 10 ";
    const headless::Run first = headless::run("ending", "story_skip.txt", ending + "--frames 300");
    EXPECT_NE(first.output.find("'Canvas/SkipButton' is hidden"), std::string::npos)
        << first.output;

    const headless::Run watched =
        headless::runIn(first.dir, "story_tapped.txt", ending + "--frames 700");
    EXPECT_EQ(watched.exitCode, 0) << watched.output;
    EXPECT_EQ(watched.logged("Story the_end watched"), 1) << watched.log;
    EXPECT_NE(watched.output.find("scene=Menu"), std::string::npos) << watched.output;

    const headless::Run skipped =
        headless::runIn(first.dir, "story_skip.txt", ending + "--frames 300");
    EXPECT_EQ(skipped.exitCode, 0) << skipped.output;
    EXPECT_EQ(skipped.logged("Story the_end watched"), 0);
    EXPECT_NE(skipped.output.find("scene=Menu"), std::string::npos) << skipped.output;

    const headless::Run boss =
        headless::runIn(first.dir, "story_skip.txt", "--scene Story --level 10 --frames 300");
    headless::cleanUp(boss);
    EXPECT_NE(boss.output.find("'Canvas/SkipButton' is hidden"), std::string::npos) << boss.output;
}

TEST(StorySession, ALevelsBriefingPlaysOnceAndStaysWatchedAfterARestart) {
    const std::string level = "--level 3 --frames 400";
    const headless::Run first =
        headless::run("briefing", "dialogue_tapped.txt", level, {}, /*dialoguesWatched=*/false);
    EXPECT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(first.unexpectedErrors, std::vector<std::string>{});
    EXPECT_EQ(first.logged("Dialogue level3.rockets started"), 1);
    EXPECT_EQ(first.logged("Dialogue level3.rockets watched"), 1);

    // After a restart the box stays hidden, so the script's first tap finds nothing to tap.
    const headless::Run again = headless::runIn(first.dir, "dialogue_tapped.txt", level);
    headless::cleanUp(again);
    EXPECT_NE(again.output.find("'Canvas/DialogueBox/Tap' is hidden"), std::string::npos)
        << again.output;
    EXPECT_EQ(again.logged("Dialogue level3.rockets was watched before"), 1);
    EXPECT_EQ(again.logged("Dialogue level3.rockets started"), 0);
}

// Passing a level whose next level opens with a story leaves the battle for that story, which
// then hands the next level to the battle again. The fourth level's story is a memory, so the
// battle says so while it waits to leave.
TEST(StorySession, APassedLevelLeavesForTheStoryOfTheNextLevel) {
    const headless::Run run =
        headless::run("to-story", "boss_level.txt",
                      "--level 3 --no-dialogues --frames 7000 --status 10", {"wabblequint7.txt"});
    headless::cleanUp(run);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.logged("Level passed!"), 1) << run.log;
    EXPECT_EQ(run.logged("Memory notice shown before the_escape"), 1) << run.log;
    EXPECT_EQ(run.logged("Story the_escape started"), 1) << run.log;
    EXPECT_NE(run.output.find("scene=Story"), std::string::npos) << run.output;
    // The record the next level starts from is the one this level left.
    EXPECT_GE(run.logged("Progress Saved"), 1) << run.log;
}

// A scripted battle keeps its timing in a folder that has seen no dialogue yet.
TEST(StorySession, NoDialoguesLeavesTheBriefingOutOfAScriptedBattle) {
    const headless::Run run = headless::run("no-dialogues", "level_one.txt",
                                            "--scene Main --no-dialogues --frames 6600 --status 5",
                                            {}, /*dialoguesWatched=*/false);
    headless::cleanUp(run);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.logged("Dialogue level1.briefing left out (--no-dialogues)"), 1) << run.log;
    EXPECT_EQ(run.logged("Dialogue level1.briefing started"), 0);
    EXPECT_EQ(run.logged("Level passed!"), 1) << run.log;
}

}  // namespace
