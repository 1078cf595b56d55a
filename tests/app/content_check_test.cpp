/*
 * Runs app::checkContent on good and deliberately broken content and compares the number of
 * problems it returns and the text it prints. The fixture gives each test a scratch folder, which
 * a test fills with small files of its own or with a copy of the game's content that it then
 * damages by text replacement. Many expected messages carry line numbers of the shipped files, so
 * adding or removing a line above such a place means changing the number here.
 */
#include "app/content_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class ContentCheck : public ::testing::Test {
  protected:
    // The process id keeps test processes running side by side out of each other's folder. Tests
    // within one process share the name and rely on TearDown to empty it.
    fs::path dir = fs::temp_directory_path() / ("gc-content-" + std::to_string(getpid()));
    void SetUp() override {
        // An output stream does not create folders, so these must exist before write is called;
        // tests that write elsewhere create their own folder first.
        for (const char* folder : {"shapes", "help", "scripts"})
            fs::create_directories(dir / folder);
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& name, const std::string& text) {
        // Binary mode keeps the bytes and line ends exactly as given. The temporary stream closes
        // at the end of the statement, so the checker reads a complete file.
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    /// The folder becomes a copy of the game's own content.
    void copyGameContent() {
        // Clears away what SetUp made, so the folder holds the game's files and nothing else.
        fs::remove_all(dir);
        fs::copy(fs::path(GC_SOURCE_DIR) / "content", dir, fs::copy_options::recursive);
    }
    /// Replaces the first `from` of the file by `to`; the test fails when there is none.
    void edit(const std::string& name, const std::string& from, const std::string& to) {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        std::string text = buffer.str();
        const std::size_t at = text.find(from);
        // A failed assertion leaves only this helper: the test is marked as failed, but its
        // remaining lines still run on the unedited file.
        ASSERT_NE(at, std::string::npos) << name << ": " << from;
        write(name, text.replace(at, from.size(), to));
    }
};

TEST_F(ContentCheck, TheGamesOwnContentIsClean) {
    std::ostringstream out;
    // The tests that edit a copy depend on this zero: their exact counts hold only while the
    // unedited content adds no problems of its own.
    EXPECT_EQ(app::checkContent(std::string(GC_SOURCE_DIR) + "/content", out), 0) << out.str();
}

TEST_F(ContentCheck, EveryBrokenFileIsReportedWithWhereItIs) {
    write("shapes/broken.json", "{\"shapes\": [");
    write("help/half.txt", "<ru>\nтекст\n</ru>\n<en>\ntext\n");
    write("help/latin1.txt", "<ru></ru>\n<en>caf\xe9</en>");
    write("scripts/bad.txt", "5 mouse move 1 2\n6 fly\n");
    std::ostringstream out;
    // One problem for each of the four files: a broken one does not stop the check of the others.
    EXPECT_EQ(app::checkContent(dir.string(), out), 4);
    const std::string report = out.str();
    for (const char* expected : {"broken.json: not valid JSON", "half.txt:4: <en> is never closed",
                                 "latin1.txt:2: not UTF-8", "bad.txt: line 2: unknown event"}) {
        EXPECT_NE(report.find(expected), std::string::npos) << expected << "\n" << report;
    }
}

TEST_F(ContentCheck, TextsNeedBothLanguagesAndKeysTheCodeKnows) {
    fs::create_directories(dir / "texts");
    write("texts/hud.json",
          "{\n  \"hud.mode\": {\"ru\": \"Режим\", \"en\": \"Mode\"},\n"
          "  \"build.notice\": {\"ru\": \"Постройте\"},\n"
          "  \"hud.nobody\": {\"ru\": \"Никто\", \"en\": \"Nobody\"}\n}\n");
    std::ostringstream out;
    const int problems = app::checkContent(dir.string(), out);
    const std::string report = out.str();
    const std::string file = (dir / "texts" / "hud.json").string();
    for (const std::string& expected :
         {file + ":3: key \"build.notice\": no English text",
          file + ":4: key \"hud.nobody\": no code asks for this text",
          std::string("main_text_keys.h:"),
          std::string(": key \"pause.title\": asked for by the code")}) {
        EXPECT_NE(report.find(expected), std::string::npos) << expected << "\n" << report;
    }
    // Every key the code asks for but this folder lacks is its own line.
    EXPECT_GT(problems, 10);
}

// The game's own content with one mistake of each kind the loaders know: each is reported in
// its own file, at its line.
TEST_F(ContentCheck, MistakesInACopyOfTheGamesContentNameTheirFiles) {
    copyGameContent();
    edit("help/blocks/light_armour.txt", "Price {price}", "Price {prise}");
    // The effect's own definition stays intact; only the reference breaks, so the report names
    // blocks.json and not effects.json.
    edit("blocks/blocks.json", "\"tint.battery\"", "\"tint.bat\"");
    edit("effects/effects.json", "\"endWidth\": 0.02", "\"endWidth\": -1");
    // One edit makes two problems: "de" is not a known language, and the entry has lost its
    // English text.
    edit("texts/hud.json", "\"en\": \"Paused\"", "\"de\": \"Pause\"");
    std::ostringstream out;
    // Four edits give six problems: one for the placeholder, one for the tint, two for the arc and
    // two for the renamed language.
    const int problems = app::checkContent(dir.string(), out);
    const std::string report = out.str();
    // The broken arc is dropped, so the junction box that names it is reported too.
    EXPECT_EQ(problems, 6) << report;
    for (const std::string& expected :
         {(dir / "help/blocks/light_armour.txt").string() +
              ":17: light_armour: unknown placeholder {prise}",
          (dir / "blocks/blocks.json").string() + ":65: battery: unknown effect \"tint.bat\"",
          (dir / "effects/effects.json").string() +
              ":68: arc.junction: \"endWidth\" must be above 0",
          (dir / "blocks/blocks.json").string() +
              ":101: junction_box: unknown effect \"arc.junction\"",
          (dir / "texts/hud.json").string() + ":6: key \"pause.title\": unknown language \"de\"",
          (dir / "texts/hud.json").string() + ":6: key \"pause.title\": no English text"}) {
        EXPECT_NE(report.find(expected), std::string::npos) << expected << "\n" << report;
    }
}

TEST_F(ContentCheck, AShuttleUpgradeThatWouldZeroItsValueIsRejected) {
    copyGameContent();
    // The longer search text ties the edit to a Convergent row whose base is 5, since edit changes
    // the first match only. With a base of 0 the value is already 0 at level 0, which is where the
    // report places the mistake.
    edit("grades/panels.json", "\"type\": \"Convergent\", \"baseValue\": 5,",
         "\"type\": \"Convergent\", \"baseValue\": 0,");
    std::ostringstream out;
    EXPECT_EQ(app::checkContent(dir.string(), out), 1) << out.str();
    EXPECT_NE(out.str().find((dir / "grades/panels.json").string() +
                             ":25: shuttle row \"Speed\": \"value\" must not be 0 at level 0"),
              std::string::npos)
        << out.str();
}

TEST_F(ContentCheck, StoriesAndTheStoriesLevelsAndEnemiesNameAreChecked) {
    copyGameContent();
    // A dialogue line without its English, a level story and a campaign ending that are
    // dialogues, an intro dialogue nobody wrote and an enemy's dialogue that is a full-screen
    // story.
    edit("stories/level2.shield.json", "\"en\": \"<yellow>Captain:", "\"de\": \"<yellow>Captain:");
    edit("levels/campaign.json", "\"story\": \"the_boss\"", "\"story\": \"level10.approach\"");
    edit("levels/campaign.json", "\"endingStory\": \"the_end\"",
         "\"endingStory\": \"boss1.meeting\"");
    edit("levels/campaign.json", "\"introDialogue\": \"level1.briefing\"",
         "\"introDialogue\": \"level1.brief\"");
    edit("enemies/enemies.json", "\"dialogue\": \"boss1.meeting\"", "\"dialogue\": \"the_boss\"");
    std::ostringstream out;
    const int problems = app::checkContent(dir.string(), out);
    const std::string report = out.str();
    // Five edits give six problems, the extra one being the level that names the dropped dialogue.
    // Unlike in the texts, "de" in a story line counts once, as missing English.
    EXPECT_EQ(problems, 6) << report;
    for (const std::string& expected :
         {(dir / "stories/level2.shield.json").string() + ":5: line 2: no English text",
          // The broken dialogue is left out, so the level that names it is reported too.
          (dir / "levels/campaign.json").string() +
              ":19: \"introDialogue\": no story named \"level2.shield\"",
          (dir / "levels/campaign.json").string() +
              ":7: \"introDialogue\": no story named \"level1.brief\"",
          (dir / "levels/campaign.json").string() +
              ":122: \"story\": \"level10.approach\" is a dialogue, not a full-screen story",
          (dir / "levels/campaign.json").string() +
              ":124: \"endingStory\": \"boss1.meeting\" is a dialogue, not a full-screen story",
          (dir / "enemies/enemies.json").string() +
              ":361: \"dialogue\": \"the_boss\" is a full-screen story, not a dialogue"}) {
        EXPECT_NE(report.find(expected), std::string::npos) << expected << "\n" << report;
    }
}

TEST_F(ContentCheck, TheMenusMistakesAreReportedAtTheirLine) {
    std::ifstream in(fs::path(GC_SOURCE_DIR) / "content/menu/menu.json", std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    // Read once and kept unchanged; each case edits a fresh copy, so mistakes do not add up and
    // every case expects exactly one problem.
    const std::string good = buffer.str();
    struct Case {
        std::string from, to, expected;
    };
    // The cases cover an unknown name, a number above its range, an array of the wrong length, and
    // a zero where the lower bound itself is excluded.
    const Case cases[] = {
        {"\"Patrol\"", "\"Polka\"", "menu.json:6: music: \"tracks\": \"Polka\" is no track"},
        {"\"musicVolume\": 0.7", "\"musicVolume\": 1.5",
         "menu.json:11: settings: \"musicVolume\" must be between 0 and 1"},
        {"\"completedColor\": [0.35, 0.85, 0.45, 1]", "\"completedColor\": [1, 0]",
         "menu.json:13: map: \"completedColor\" must be an array of 4 numbers"},
        {"\"fadeDuration\": 2.5", "\"fadeDuration\": 0",
         "menu.json:4: music: \"fadeDuration\" must be above 0"},
    };
    // The folder has no texts at all, yet the expected count is still 1: missing text keys are not
    // reported when there is no texts folder.
    fs::create_directories(dir / "menu");
    for (const Case& c : cases) {
        std::string text = good;
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        write("menu/menu.json", text.replace(at, c.from.size(), c.to));
        std::ostringstream out;
        EXPECT_EQ(app::checkContent(dir.string(), out), 1) << out.str();
        EXPECT_NE(out.str().find(c.expected), std::string::npos) << c.expected << "\n" << out.str();
    }
}

TEST_F(ContentCheck, AMissingFolderIsAProblem) {
    std::ostringstream out;
    // Counting the absent folder as one problem keeps a mistyped path from passing as content
    // without mistakes.
    EXPECT_EQ(app::checkContent((dir / "nowhere").string(), out), 1);
}

}  // namespace
