// Reading stories from their content files: the game's own read cleanly, and each kind of
// mistake is reported at its file and line with the story left out.

#include "story/story_library.h"

#include <gtest/gtest.h>

#include "platform/render/sprite.h"

namespace {

bool knownShape(std::string_view name) {
    return name == "story_station";
}

TEST(StoryLibrary, TheGamesStoriesReadCleanlyWithTheirKindsAndPictures) {
    Story::StoryLibrary library;
    std::vector<std::string> errors;
    platform::SpriteLibrary& sprites = platform::SpriteLibrary::instance();
    // The shapes must be loaded before the stories, because the callback below asks this library
    // whether each picture exists.
    sprites.loadFolder(platform::contentDirectory() + "/shapes");
    library.load(platform::contentDirectory(), errors,
                 [&](std::string_view name) { return sprites.has(name); });
    EXPECT_EQ(errors, std::vector<std::string>{});
    int memories = 0;
    int dialogues = 0;
    for (const auto& [name, story] : library.stories()) {
        memories += story.def.storyType == Story::StoryTypes::Memory;
        dialogues += story.def.storyType == Story::StoryTypes::Dialogue;
        for (const Story::Frame& frame : story.def.frames) {
            // Texts hold two entries for every spoken line, Russian then English, while durations
            // hold one, so three lines mean six texts and three durations.
            EXPECT_EQ(frame.def.texts.size(), 2 * frame.def.textDurations.size()) << name;
        }
    }
    EXPECT_GE(memories, 1);
    // Stories that are not dialogues must number at least two. Dialogues are counted from the same
    // map, so the unsigned subtraction can't go below zero.
    EXPECT_GE(library.stories().size() - dialogues, 2u);
    EXPECT_GE(dialogues, 3);
    ASSERT_NE(library.find("boss1.meeting"), nullptr);
}

TEST(StoryLibrary, AMistakeIsReportedAtItsLineAndTheStoryLeftOut) {
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    const std::string frameStart = "{\n\"type\": \"Memory\",\n\"frames\": [\n";
    const Case cases[] = {
        {"no English",
         frameStart + "{\"sprite\": \"story_station\",\n\"lines\": [{\"ru\": \"да\"}]}]}",
         "s.json:5: line 1: no English text (\"en\")"},
        {"unknown picture", frameStart + "{\n\"sprite\": \"nowhere\", \"lines\": []}]}",
         "s.json:5: \"sprite\": no shape named \"nowhere\""},
        {"story frame without picture",
         frameStart + "{\"lines\": [{\"ru\": \"а\", \"en\": \"a\"}]}]}",
         "s.json:4: a story frame needs its \"sprite\""},
        {"negative duration",
         frameStart + "{\"sprite\": \"story_station\",\n\"lines\": [{\"ru\": \"а\", \"en\": \"a\", "
                      "\"duration\": -1}]}]}",
         "s.json:5: line 1: \"duration\" must be a number of seconds, 0 or more"},
        {"unknown kind", "{\n\"type\": \"Song\", \"frames\": []}",
         "s.json:2: \"type\" must be \"Memory\", \"OracleTalk\" or \"Dialogue\""},
        {"no frames", "{\"type\": \"Dialogue\",\n\"frames\": []}",
         "s.json:2: \"frames\" must be an array of at least one frame"},
        {"broken JSON", "{\"type\": \"Dialogue\",\n\"frames\": [", "s.json:2:"},
    };
    for (const Case& c : cases) {
        Story::StoryLibrary library;
        std::vector<std::string> errors;
        library.add("stories/s.json", c.text, errors, knownShape);
        ASSERT_FALSE(errors.empty()) << c.what;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. That lets the broken JSON case fix just the file and line and leave the parser's
        // wording open.
        EXPECT_EQ(errors.front().rfind("stories/" + c.message, 0), 0u)
            << c.what << ": " << errors.front();
        // The name is the file name without its folder and ".json".
        EXPECT_EQ(library.find("s"), nullptr) << c.what;
    }
}

TEST(StoryLibrary, ADialogueNeedsNoPictureAndIsNamedByItsFile) {
    Story::StoryLibrary library;
    std::vector<std::string> errors;
    library.add("stories/boss1.meeting.json",
                R"({"type": "Dialogue", "frames": [{"lines": [{"ru": "а", "en": "a", "duration": 2},
                    {"ru": "б", "en": "b"}]}]})",
                errors, knownShape);
    EXPECT_EQ(errors, std::vector<std::string>{});
    const Story::StoryContainer* story = library.find("boss1.meeting");
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->def.frames[0].def.texts, (std::vector<std::string>{"а", "a", "б", "b"}));
    // A line without a "duration" gets 0, so both lists stay in step.
    EXPECT_EQ(story->def.frames[0].def.textDurations, (std::vector<float>{2, 0}));
}

}  // namespace
