// The text table: entries in both languages with the line of every problem, a missing key
// that shows itself and is reported once, and the comparison of the code's keys with content.

#include "help/text_table.h"

#include <gtest/gtest.h>

#include "../platform/ui_test_fixture.h"
#include "core/common_state.h"

namespace {

using platform::LogLevel;
using platform::testing::LogRecorder;

// Errors come in key order, not in file order, which is why the expected lines run 6, 4, 3, 7. One
// bad entry does not stop the others from being read.
TEST(TextTable, ReadsBothLanguagesAndReportsEachBadEntryAtItsLine) {
    const std::string file =
        "{\n"
        "  \"good\": {\"ru\": \"Да\", \"en\": \"Yes\"},\n"
        "  \"no.en\": {\"ru\": \"Нет\"},\n"
        "  \"empty.ru\": {\"ru\": \"\", \"en\": \"Empty\"},\n"
        "  \"bad.language\": {\"ru\": \"Р\", \"en\": \"E\",\n"
        "                   \"de\": \"D\"},\n"
        "  \"not.object\": \"text\"\n"
        "}\n";
    texts::TextTable table;
    std::vector<std::string> errors;
    table.add("texts/hud.json", file, errors);
    const std::vector<std::string> expected{
        "texts/hud.json:6: key \"bad.language\": unknown language \"de\"",
        "texts/hud.json:4: key \"empty.ru\": no Russian text",
        "texts/hud.json:3: key \"no.en\": no English text",
        "texts/hud.json:7: key \"not.object\": must be {\"ru\": text, \"en\": text}",
    };
    EXPECT_EQ(errors, expected);
    ASSERT_NE(table.find("good"), nullptr);
    EXPECT_EQ(table.find("good")->text.textInLangs, (std::vector<std::string>{"Да", "Yes"}));
    EXPECT_EQ(table.find("good")->line, 2);
    // Half-translated entries keep what they have.
    ASSERT_NE(table.find("no.en"), nullptr);
    EXPECT_EQ(table.find("no.en")->text.textInLangs[0], "Нет");
    // An entry that is not an object is not stored at all, unlike a half-translated one.
    EXPECT_EQ(table.find("not.object"), nullptr);
}

// All four files go into one table and one error list, so a bad file must not prevent the next
// from being read. The first file is good, which leaves three errors in the order of the calls.
TEST(TextTable, ABrokenFileOrAKeyGivenTwiceIsReported) {
    texts::TextTable table;
    std::vector<std::string> errors;
    table.add("texts/a.json", "{\"k\": {\"ru\": \"р\", \"en\": \"e\"}}", errors);
    table.add("texts/b.json", "{\n\"k\": {\"ru\": \"р2\", \"en\": \"e2\"}}", errors);
    table.add("texts/c.json", "{\n\n\"x\": ", errors);
    table.add("texts/d.json", "[1]", errors);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "texts/b.json:2: key \"k\": already given at texts/a.json:1");
    // rfind with position 0 compares only the beginning, since the rest of the message is the
    // parser's own wording. The text breaks off on its third line, hence the 3.
    EXPECT_EQ(errors[1].rfind("texts/c.json:3: not valid JSON", 0), 0u) << errors[1];
    EXPECT_EQ(errors[2].rfind("texts/d.json: the root must be an object", 0), 0u) << errors[2];
    // The first file to give a key wins: the text is still "e", not "e2" from the second file.
    EXPECT_EQ(table.find("k")->text.textInLangs[1], "e");
}

TEST(TextTable, TheGamesTableFollowsTheLanguageAndAMissingKeyShowsItselfLoggedOnce) {
    static constexpr texts::TextKey known{"help.damageWord"};
    static constexpr texts::TextKey missing{"test.no.such.key"};
    // The language is shared by the whole process, so the one found here is put back once both
    // texts are checked. EXPECT does not leave the test on failure, so the restoring line is still
    // reached.
    const Language before = Common::GetLanguage();
    Common::_language = Language::Rus;
    EXPECT_EQ(texts::Text(known), "урон");
    Common::_language = Language::Eng;
    EXPECT_EQ(texts::Text(known), "damage");
    Common::_language = before;

    LogRecorder logs;
    // The key stands in for both languages, so it is visible whichever is current. This and the
    // Text call below are two lookups of the missing key, yet only one error may be logged.
    EXPECT_EQ(texts::Get(missing).textInLangs,
              (std::vector<std::string>{"test.no.such.key", "test.no.such.key"}));
    EXPECT_EQ(texts::Text(missing), "test.no.such.key");
    EXPECT_EQ(logs.count(LogLevel::Error), 1);
    EXPECT_TRUE(logs.has(LogLevel::Error, "test.no.such.key"));
}

TEST(TextTable, CodeKeysAndContentKeysAreComparedBothWays) {
    // A key carries the place where it is written, and the report names it. The line number is
    // taken as __LINE__ - 1 right below, so nothing may be inserted between the two declarations.
    static constexpr texts::TextKey kAsked[] = {{"shown"}, {"forgotten"}};
    const int askedLine = __LINE__ - 1;
    texts::TextTable table;
    std::vector<std::string> errors;
    table.add("texts/t.json",
              "{\n\"shown\": {\"ru\": \"р\", \"en\": \"e\"},\n"
              "\"unused\": {\"ru\": \"р\", \"en\": \"e\"}}",
              errors);
    ASSERT_TRUE(errors.empty());
    const std::span<const texts::TextKey> lists[] = {kAsked};
    const std::vector<std::string> problems = texts::compareKeys(table, lists, "content/");
    // Keys the code asks for are reported first, at their source line, then content nobody asks
    // for, at its line in the table's file with the given prefix in front. "shown" is on both
    // sides and is not reported.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], std::string(__FILE__) + ":" + std::to_string(askedLine) +
                               ": key \"forgotten\": asked for by the code, but no content "
                               "text has it");
    EXPECT_EQ(problems[1], "content/texts/t.json:3: key \"unused\": no code asks for this text");
}

}  // namespace
