// The help box: language sections, names, colour and big tags, damage lines, tables as
// columns, keyword buttons, the page history and the back control, glyph positions.

#include <gtest/gtest.h>

#include "../platform/ui_test_fixture.h"
#include "core/common_state.h"
#include "help/simple_help_box.h"
#include "platform/clone.h"
#include "platform/ui/layout.h"

namespace {

using namespace platform;
using platform::testing::LogRecorder;
using SimpleHelp::KeyWord;
using SimpleHelp::SimpleHelpBox;

// Carries two languages with Windows line breaks. In the English part the first line is the page's
// name, with a colour tag inside it, followed by lines that damage values can rewrite.
const std::string kPage =
    "<ru>\r\nИмя\r\nурон 1\r\n</ru>\r\n<en>\r\nName <red>x</red>\r\ndamage 1\r\nDPS "
    "1\r\nend\r\n</en>";

// Builds a box whose content column holds one text label. Generated columns and keyword buttons
// become siblings of that label, so tests find them among the children of layout, while the back
// control stays outside it.
class HelpBox : public platform::testing::UiTest {
  protected:
    SimpleHelpBox* box = nullptr;
    TextLabel* text = nullptr;
    Node* layout = nullptr;
    Node* back = nullptr;
    LogRecorder logs;

    void SetUp() override {
        UiTest::SetUp();
        // The language is global state. The tests expect English words, and TearDown returns it to
        // Russian.
        Common::_language = Language::Eng;
        build([&](Scene&, Node* r) {
            Node* n = ui::createRect(r, "Box", {640, 360}, {400, 500})->node();
            box = n->addBehaviour<SimpleHelpBox>();
            box->colorTags = {
                {{1, 0, 0, 1}, "red"}, {{0, 0, 1, 1}, "blue"}, {{0, 1, 0, 1}, "green"}};
            // Maps the five damage values to colour tags by position: red, blue, green, then red
            // and blue again.
            box->damageColorsIndexes = {0, 1, 2, 0, 1};
            box->distanceBetweenColumns = 2;
            RectTransform* content = ui::createRect(n, "Content", {0, 0}, {400, 100});
            content->set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});
            content->node()->addBehaviour<VerticalLayoutGroup>();
            layout = content->node();
            RectTransform* t = ui::createRect(layout, "Text", {0, 0}, {380, 40});
            // With the pivot on the top edge, a change in the label's height moves its bottom and
            // not its top.
            t->setPivot({0.5f, 1});
            text = t->node()->addBehaviour<TextLabel>();
            text->fontSize = 16;
            t->node()->addBehaviour<LayoutElement>();
            // One label plays two parts: it shows the page, and it is the pattern for the table
            // columns, whose offsets the tests measure from it.
            box->textPrefab = text;
            auto button = std::make_shared<Template>();
            button->prototype().addBehaviour<RectTransform>();
            button->prototype().addBehaviour<Image>();
            button->prototype().addBehaviour<Button>();
            // The caption sits on a child, so tests look for it with a search through the
            // children.
            button->prototype().createChild("Label")->addBehaviour<TextLabel>();
            box->keywordButtonPrefab = button;
            back = ui::createRect(n, "Back", {180, 230}, {30, 30})->node();
            box->backButton = back;
        });
    }
    void TearDown() override {
        Common::_language = Language::Rus;
        UiTest::TearDown();
    }
    std::vector<Node*> buttons() const {
        std::vector<Node*> out;
        for (const auto& c : layout->children()) {
            // Inactive children are skipped, so buttons put away on a page change do not count
            // even while their nodes remain in the layout.
            if (c->activeSelf() && c->getBehaviour<Button>()) out.push_back(c.get());
        }
        return out;
    }
    KeyWord keyword(const std::string& tag, const std::string& page) {
        KeyWord k;
        k.tag = tag;
        // The order is Russian, then English, so with English set a button reads "word energy".
        k.wordOnLanguages = {"слово " + tag, "word " + tag};
        k.connectedPage = page;
        return k;
    }
};

TEST_F(HelpBox, LanguageSectionsDropTheirLineBreaks) {
    // Only the break after the opening tag and the one before the closing tag go; those between
    // the lines stay as they were.
    EXPECT_EQ(box->applyLanguage(kPage, Language::Rus), "Имя\r\nурон 1");
    EXPECT_EQ(box->applyLanguage(kPage, Language::Eng),
              "Name <red>x</red>\r\ndamage 1\r\nDPS 1\r\nend");
    // A one-character line break around the section is dropped just the same.
    EXPECT_EQ(box->applyLanguage("<en>\nplain\nbreaks\n</en>", Language::Eng), "plain\nbreaks");
    EXPECT_EQ(box->applyLanguage("<ru>\r\nтолько\r\n</ru>", Language::Eng),
              "Sorry, text was not yet translated to <en> language");
    // The name is the first line of the current language's section with its tags removed, and the
    // break after that line is what ends it.
    EXPECT_EQ(box->GetNameByDescription(kPage), "Name x");
    EXPECT_EQ(box->GetNameByDescription("<en>\r\none line\r\n</en>"), "404");  // no line break left
    EXPECT_EQ(box->GetNameByDescription("no sections"), "404");
    // The last bracket is never closed, so it counts as text and stays.
    EXPECT_EQ(SimpleHelpBox::removeTags("<a>b<c>d</a>e<"), "bde<");
}

TEST_F(HelpBox, ColourAndBigWordsBecomeLabelMarkup) {
    // Colours are written as red, green, blue and alpha in hexadecimal, so {1, 0, 0, 1} becomes
    // FF0000FF. The size of 24 compares with the label's own 16.
    EXPECT_EQ(box->ReplaceColorTags("<red>a</red> <big>B</big> <blue>c</blue>"),
              "<color=#FF0000FF>a</color> <size=24>B</size> <color=#0000FFFF>c</color>");
    EXPECT_EQ(SimpleHelpBox::RemoveColors("<color=#FF0000FF>a</color>b<color=#00FF00FF>c</color>"),
              "abc");
    // The letters are kept but made fully transparent, and the other tags are dropped, so the
    // result takes up space without being seen.
    EXPECT_EQ(box->removeEverythingExceptNewlines("<color=#FF0000FF>a</color>\n<tb>"),
              "<color=#00000000>a\n</color>");
}

TEST_F(HelpBox, DamageLinesAreRewrittenOnlyAfterTheirWordAndSeparator) {
    const std::vector<float> damage{1.5f, 0, 2, 0, 0.25f};
    // Fractions use a decimal comma. The short tags are left in at this stage and become label
    // markup later.
    EXPECT_EQ(box->FormDamageLine(damage),
              "<red>1,5</red>/<blue>0</blue>/<green>2</green>/<red>0</red>/<blue>0,25</blue>");
    const std::string out = box->ReplaceDamageInText("a\ndamage 9\nDPS 9\nb", damage, 2);
    // The second figure is the sum times the shot rate: 1.5 + 2 + 0.25 = 3.75, and 3.75 * 2 = 7.5.
    EXPECT_EQ(out, "a\ndamage " + box->FormDamageLine(damage) + "\nDPS 7,5\nb");
    // Without a shot rate the damage-per-second line stays.
    EXPECT_NE(box->ReplaceDamageInText("a\ndamage 9\nDPS 9", damage, 0).find("\nDPS 9"),
              std::string::npos);
    EXPECT_EQ(box->ReplaceDamageInText("damage:9", damage, 2),
              "damage:9");  // no separator after the word
}

TEST_F(HelpBox, TablesBecomeColumnsThatStartAgainWhenALaterRowIsWider) {
    // The first row has two cells and the second has three, so the third column has to be added
    // while the table is already under way.
    const std::string shown = box->ApplyTables("Head\n<tb>a b\nc d e\n</tb>tail", 2);
    EXPECT_EQ(shown, "Head\n\n\ntail");  // one empty line per row holds the table's place
    std::vector<TextLabel*> columns;
    for (const auto& c : layout->children()) {
        if (c->name() == "Text column") columns.push_back(c->getBehaviour<TextLabel>());
    }
    ASSERT_EQ(columns.size(), 3u);
    // Made first child each, so the newest column comes first.
    const std::string before = "<color=#00000000>Head\n</color>";
    // Each column opens with an unseen copy of the text above the table, which pushes its first
    // cell down to the table's place on the page.
    EXPECT_EQ(columns[0]->text(), before + "e\n");
    EXPECT_EQ(columns[1]->text(), before + "b\nd\n");
    EXPECT_EQ(columns[2]->text(), before + "a\nc\n");
    const float x0 = text->node()->localPosition().x;
    EXPECT_NEAR(columns[2]->node()->localPosition().x - x0, 0, 1e-3f);
    EXPECT_NEAR(columns[1]->node()->localPosition().x - x0, 100, 1e-3f);
    // The third column came with the second row: its offsets started again at zero.
    EXPECT_NEAR(columns[0]->node()->localPosition().x - x0, 0, 1e-3f);
    // Without this flag the vertical group would stack the columns under the text instead of
    // leaving them at their offsets.
    for (TextLabel* c : columns)
        EXPECT_TRUE(c->node()->getBehaviour<LayoutElement>()->ignoreLayout);
}

TEST_F(HelpBox, KeywordsMakeOneButtonEachThatOpensTheirPage) {
    const std::string inner = "<en>\r\nInner\r\npage\r\n</en>";
    // The page names armor before energy, repeats energy three times and leaves out the third
    // keyword. This shows that the list sets the order of the buttons, and that repeats and
    // unmentioned words add none.
    box->keywords = {keyword("energy", inner), keyword("armor", kPage), keyword("unused", kPage)};
    box->ShowBox();
    box->CreateHelpBox("<en>\r\nTop <armor>\r\nuses <energy><energy><energy>\r\n</en>", nullptr, 0,
                       0, true, true);
    std::vector<Node*> made = buttons();
    ASSERT_EQ(made.size(), 2u);  // in keyword order, one per keyword
    EXPECT_EQ(made[0]->getBehaviourInChildren<TextLabel>(true)->text(), "word energy");
    EXPECT_EQ(made[1]->getBehaviourInChildren<TextLabel>(true)->text(), "word armor");
    EXPECT_EQ(text->text().find("<energy>"), std::string::npos);  // the marks are not shown
    EXPECT_FALSE(back->activeSelf());

    // The old button pointers are not used after this click, because those buttons leave with
    // their page.
    click(glm::vec2(made[0]->position()));
    EXPECT_EQ(text->text(), "Inner\r\npage");
    // The history includes the page being shown: the top page and the inner one make two. The back
    // control therefore appears only from the second entry on.
    EXPECT_EQ(box->PreviousPages.size(), 2u);
    EXPECT_TRUE(back->activeSelf());
    EXPECT_TRUE(buttons().empty());

    box->ReturnToPrevious();
    EXPECT_EQ(box->PreviousPages.size(), 1u);  // going back adds nothing
    // Only the marks are cut out; the spaces next to them remain.
    EXPECT_EQ(text->text(), "Top \r\nuses ");
    EXPECT_EQ(buttons().size(), 2u);
    box->ReturnToPrevious();  // only one page: nothing happens
    EXPECT_EQ(box->PreviousPages.size(), 1u);
    EXPECT_FALSE(back->activeSelf());
}

TEST_F(HelpBox, KeywordPagesOpenDirectlyAndUnknownOnesAreReported) {
    box->keywords = {keyword("energy", "<en>\r\nEnergy\r\ntext\r\n</en>"), keyword("armor", kPage)};
    // Works without an earlier ShowBox call, and the opened page becomes the first entry of the
    // history.
    box->ShowHelpForKeyWord("energy");
    EXPECT_EQ(text->text(), "Energy\r\ntext");
    EXPECT_EQ(box->PreviousPages.size(), 1u);
    box->ShowHelpForKeyWord("shield");
    EXPECT_TRUE(logs.has(LogLevel::Error, "trying to open unknown key page:shield"));
    EXPECT_TRUE(box->PreviousPages.empty());  // the box was shown anew
    KeyWord broken;
    // Without any words, getWord has nothing to pick for the current language, so it logs an error
    // and returns an empty string instead of reading past the end.
    broken.wordOnLanguages.clear();
    EXPECT_EQ(broken.getWord(), "");
    EXPECT_TRUE(logs.has(LogLevel::Error, "Error: keyword uninitialized"));
    // Restores one slot per language, so a later lookup has an entry to read.
    broken.Repair();
    EXPECT_EQ(broken.wordOnLanguages.size(), 2u);
}

TEST_F(HelpBox, APageWithDamageShowsTheLiveValues) {
    // The values add up to 3, and with a shot rate of 1 the page must show DPS 3 in place of its
    // written 1.
    const std::vector<float> damage{2, 0, 0, 0, 1};
    box->CreateHelpBox(kPage, &damage, 1, 0, true, true);
    EXPECT_NE(text->text().find("damage <color=#FF0000FF>2</color>/"), std::string::npos);
    // The rest of the line is replaced, its carriage return included.
    EXPECT_NE(text->text().find("DPS 3\nend"), std::string::npos);
    ASSERT_EQ(box->PreviousPages.size(), 1u);
    // The history entry carries the damage along with the page and not just its text.
    EXPECT_EQ(*box->PreviousPages[0].replaceDamage, damage);
}

TEST_F(HelpBox, GlyphPositionsRunAlongTheLine) {
    // The measured string is passed as an argument, so the label can be empty; it supplies only
    // the font settings and the bounds.
    text->setText("");
    const glm::vec2 a = SimpleHelpBox::GetCharPos(*text, "ab<color=red>c</color>", 0);
    const glm::vec2 b = SimpleHelpBox::GetCharPos(*text, "ab<color=red>c</color>", 1);
    // The index counts markup too: the opening tag fills positions 2 to 12, so 13 is the letter c,
    // the third one drawn.
    const glm::vec2 c = SimpleHelpBox::GetCharPos(*text, "ab<color=red>c</color>", 13);
    EXPECT_LT(a.x, b.x);
    EXPECT_LT(b.x, c.x);
    EXPECT_FLOAT_EQ(a.y, b.y);
    EXPECT_EQ(SimpleHelpBox::GetCharPos(*text, "ab", 2), glm::vec2(0, 0));  // past the end
    text->truncate = true;
    // Index 15 is the o of the fourth line. The label was made 40 high, while four lines at size
    // 16 need at least 64.
    const glm::vec2 cut = SimpleHelpBox::GetCharPos(*text, "one\ntwo\nthree\nfour", 15);
    EXPECT_EQ(cut, glm::vec2(0, 0));  // that line does not fit the label
    EXPECT_TRUE(logs.has(LogLevel::Error, "Out of text bound"));
}

}  // namespace

namespace {

TEST_F(HelpBox, StandAloneStatsTablesReplaceTheirColumnsAndGrowTheContent) {
    RectTransform* content = nullptr;
    TextLabel* column = nullptr;
    Node* panel = root->createChild("ItemPanel");
    content = ui::createRect(panel, "Content", {0, 0}, {300, 40});
    column = ui::createLabel(content->node(), "Stat", "", {0, 0}, {200, 30}, 16);
    auto* maker = panel->addBehaviour<SimpleHelp::TableMaker>();
    // The table takes its colour tags from this box, which is how red in the item text becomes
    // FF0000FF.
    maker->mainHelpBox = box;
    maker->mainText = column;
    maker->content = content;
    maker->colors = {{1, 1, 1, 1}, {1, 1, 0, 1}};
    // Line breaks separate the rows and spaces the cells, so this text gives four rows of three.
    maker->thisItem = [](SimpleHelp::SimpleHelpBox&) {
        return std::string("<red>Damage</red> 10 12\nRange 5 6\nReload 1 0,9\nMass 3 3\n");
    };
    maker->CreateTable();
    // A static list shared between boxes. It runs from the first column to the last, whereas the
    // columns of a page table come newest first among the children.
    const auto& made = SimpleHelpBox::staticGeneratedStuff;
    ASSERT_EQ(made.size(), 3u);
    std::vector<TextLabel*> columns;
    for (const auto& n : made) columns.push_back(n->getBehaviour<TextLabel>());
    // The transparent part is empty because no text stands above this table.
    EXPECT_EQ(columns[0]->text(),
              "<color=#00000000></color><color=#FF0000FF>Damage</color>\nRange\nReload\nMass\n");
    EXPECT_EQ(columns[2]->text(), "<color=#00000000></color>12\n6\n0,9\n3\n");
    // Gaps of 8 and 5 units of 50 before the second and third column; colours per column.
    EXPECT_NEAR(columns[1]->node()->localPosition().x - column->node()->localPosition().x, 400,
                1e-3f);
    // Offsets add up from the pattern column: 400 for the second, then 250 more.
    EXPECT_NEAR(columns[2]->node()->localPosition().x - column->node()->localPosition().x, 650,
                1e-3f);
    EXPECT_EQ(columns[1]->color, glm::vec4(1, 1, 0, 1));
    EXPECT_EQ(columns[2]->color, column->color);  // no colour given for it
    EXPECT_EQ(made.back().get(), content->node()->children().back().get());  // appended last
    // The first column is enough to measure by, since the three columns have four rows each.
    EXPECT_NEAR(content->height(), columns[0]->preferredHeight() * 0.5f + 55, 1e-3f);

    maker->CreateTable();  // a new table replaces the old columns
    EXPECT_EQ(SimpleHelpBox::staticGeneratedStuff.size(), 3u);
    // Reads a column of the replaced table. No frame has run since, and the old node must already
    // be switched off so that the two tables do not show together.
    EXPECT_FALSE(columns[0]->node()->activeSelf());
}

}  // namespace
