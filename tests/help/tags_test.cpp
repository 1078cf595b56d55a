// Tag operations and two-language text.

#include <gtest/gtest.h>

#include <set>

#include "../platform/ui_test_fixture.h"
#include "core/common_state.h"
#include "core/services/language_texts.h"
#include "core/services/service.h"
#include "help/common_tags.h"
#include "help/multi_lang.h"

namespace {

using namespace platform;
using platform::testing::LogRecorder;

// The returned range covers the tags as well as the contents: in "a<x>b</x>c" it runs from the '<'
// at 1 to the last '>' at 8, while the result is only "b". When a tag occurs twice the first pair
// is taken. Empty text sets the range to (0, 0), and an empty tag name gives the whole text back.
TEST(Tags, MakeAndFindTagContents) {
    EXPECT_EQ(Common::MakeTag("tb", false), "<tb>");
    EXPECT_EQ(Common::MakeTag("tb", true), "</tb>");
    std::pair<int, int> range{-1, -1};
    EXPECT_EQ(Common::GetTagContents("a<x>b</x>c", "x", range), "b");
    EXPECT_EQ(range, std::make_pair(1, 8));
    EXPECT_EQ(Common::GetTagContents("<x>one</x><x>two</x>", "x"), "one");
    EXPECT_EQ(Common::GetTagContents("", "x", range), "");
    EXPECT_EQ(range, std::make_pair(0, 0));
    EXPECT_EQ(Common::GetTagContents("abc", "", range), "abc");

    // The next call logs an error on purpose, so stderr is silenced around it. The recorder still
    // receives the message, and stderr is switched on again for the tests that follow.
    Log::setStderrEnabled(false);
    LogRecorder logs;
    // A value no other call here produces shows that a failed search leaves the caller's range
    // untouched, besides returning the text unchanged.
    range = {5, 5};
    EXPECT_EQ(Common::GetTagContents("a<x>b", "x", range), "a<x>b");
    EXPECT_TRUE(logs.has(LogLevel::Error, "Tag contents couldn't be found! tag = x"));
    EXPECT_EQ(range, std::make_pair(5, 5));
    Log::setStderrEnabled(true);
}

// Text comes back unchanged when there is nothing to replace: the searched text is absent, the key
// is absent, or the key is there but nothing after it matches.
TEST(Tags, ReplaceFirstAndReplaceFirstAfter) {
    EXPECT_EQ(Common::ReplaceFirst("a-b-c", "-", "+"), "a+b-c");
    EXPECT_EQ(Common::ReplaceFirst("abc", "x", "+"), "abc");
    // The second text occurs before and after the first: only the one after is replaced.
    EXPECT_EQ(Common::ReplaceFirstAfter("x1 key x2 x3", "key", "x", "Y"), "x1 key Y2 x3");
    EXPECT_EQ(Common::ReplaceFirstAfter("x1 x2", "key", "x", "Y"), "x1 x2");
    EXPECT_EQ(Common::ReplaceFirstAfter("x1 key", "key", "x", "Y"), "x1 key");
}

// Each channel is scaled to 0..255 and rounded: 0.5 gives 127.5, written as 80 (128), and alpha
// comes last. Empty text yields only the opening tag, so a caller can colour what it appends and
// must close the tag itself.
TEST(Tags, ColourTagsCarryEightHexDigits) {
    EXPECT_EQ(Common::CreateColorTag({1, 0.5f, 0, 1}, "hot"), "<color=#FF8000FF>hot</color>");
    EXPECT_EQ(Common::CreateColorTag({0, 0, 0, 0}, ""), "<color=#00000000>");
}

class Languages : public platform::testing::UiTest {
  protected:
    // The language is process-wide, so it goes back to Russian here whichever language a test
    // ended in.
    void TearDown() override {
        Common::_language = Language::Rus;
        UiTest::TearDown();
    }
};

// Index 0 is Russian and index 1 English, and Text() looks the language up on each call. Check()
// brings the list to exactly two entries: a missing one becomes empty, a third is dropped.
TEST_F(Languages, MLStringPicksTheCurrentLanguageAndRepairs) {
    MLString s({"привет", "hello"});
    Common::_language = Language::Eng;
    EXPECT_EQ(s.Text(), "hello");
    Common::_language = Language::Rus;
    EXPECT_EQ(s.Text(), "привет");
    MLString one({"только"});
    one.Check();
    EXPECT_EQ(one.textInLangs, (std::vector<std::string>{"только", ""}));
    MLString three({"a", "b", "c"});
    three.Check();
    EXPECT_EQ(three.textInLangs.size(), 2u);
    EXPECT_EQ(MLString().textInLangs.size(), 2u);
}

TEST_F(Languages, LabelsFollowTheLanguageEvenWhenHidden) {
    TextLabel *shown = nullptr, *hidden = nullptr, *broken = nullptr;
    LogRecorder logs;
    build([&](Scene&, Node* r) {
        shown = ui::createLabel(r, "Shown", "", {100, 100}, {200, 30});
        shown->node()->addBehaviour<MultiLangText>()->textInLanguages = {"Старт", "Start"};
        Node* screen = r->createChild("HiddenScreen");
        hidden = ui::createLabel(screen, "Hidden", "", {100, 100}, {200, 30});
        hidden->node()->addBehaviour<MultiLangText>()->textInLanguages = {"Ангар", "Hangar"};
        // The screen stays inactive to the end, so "Hangar" has to reach the label without its
        // node ever being shown again.
        screen->setActive(false);
        broken = ui::createLabel(r, "Broken", "old", {100, 100}, {200, 30});
        broken->node()->addBehaviour<MultiLangText>()->textInLanguages = {"a", "b", "c"};
    });
    EXPECT_TRUE(services::Service<LanguageTexts>::installed());
    EXPECT_EQ(shown->text(), "Старт");
    EXPECT_EQ(broken->text(), "old");  // three entries for two languages: warned, kept
    EXPECT_TRUE(logs.has(LogLevel::Warning, "Label Broken was not translated completely!"));
    // Labels that are already built change at once, with no frame run and no reactivation.
    Common::SetLanguage(Language::Eng);
    EXPECT_EQ(shown->text(), "Start");
    EXPECT_EQ(hidden->text(), "Hangar");
    EXPECT_EQ(broken->text(), "old");
}

TEST_F(Languages, RandomTextShowsAVariantOfTheCurrentLanguage) {
    Common::_language = Language::Eng;
    TextLabel* label = nullptr;
    MultiLangText* ml = nullptr;
    build([&](Scene&, Node* r) {
        label = ui::createLabel(r, "Tip", "", {100, 100}, {200, 30});
        ml = label->node()->addBehaviour<MultiLangText>();
        ml->showRandomTextOnActivation = true;
        // Variants are stored as Russian and English pairs one after another, so the English ones
        // sit at indexes 1 and 3.
        ml->textInLanguages = {"совет 1", "tip 1", "совет 2", "tip 2"};
    });
    std::set<std::string> seen;
    // Each reactivation draws again. With an even choice, 40 draws miss one of two variants about
    // twice in 2^40 runs, so the exact set below is a stable check that both English variants
    // appear and no Russian one does.
    for (int i = 0; i < 40; ++i) {
        label->node()->setActive(false);
        label->node()->setActive(true);
        seen.insert(label->text());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"tip 1", "tip 2"}));
    LogRecorder logs;
    ml->textInLanguages = {"a", "b"};  // no more than one variant: warned, unchanged
    label->node()->setActive(false);
    label->node()->setActive(true);
    EXPECT_TRUE(logs.has(LogLevel::Warning, "was not translated completely"));
}

}  // namespace
