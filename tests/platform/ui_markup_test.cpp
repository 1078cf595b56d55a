// Label markup and text layout: tags, character indices, wrapping, alignment, best fit.

#include <gtest/gtest.h>

#include "platform/ui/text_layout.h"
#include "platform/ui/text_markup.h"

namespace platform::ui {
namespace {

// Turns the characters left after parsing back into UTF-8, so they compare with the literals in
// the tables.
std::string visible(const std::vector<StyledChar>& chars) {
    std::string out;
    for (const StyledChar& c : chars) appendUtf8(c.code, out);
    return out;
}

// A tag disappears only if it is known, well formed and, for a closing one, has an opening
// partner. Anything else stays in the text as typed, and a tag left open applies to the end.
TEST(Markup, TagsStyleTheTextAndUnknownOnesShowAsText) {
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"a<color=#ff0000ff>b</color>c", "abc"},
        {"<size=30>big</size> <color=red>r</color>", "big r"},
        {"<b>bold</b> and <i>it</i>", "bold and it"},
        {"x<wobble>y</wobble>", "x<wobble>y</wobble>"},
        {"</color>stray", "</color>stray"},
        {"<color=#nothex>q</color>", "<color=#nothex>q</color>"},
        {"open <color=#00ff00>to the end", "open to the end"},
        {"a < b > c", "a < b > c"},
    };
    std::vector<StyledChar> out;
    for (const Case& c : cases) {
        // 14 is the size of text outside any size tag. out is reused, since each parse replaces
        // what it held.
        parseMarkup(c.text, 14, true, out);
        EXPECT_EQ(visible(out), c.shown) << c.text;
    }
    parseMarkup("<color=#ff0000ff>b</color>", 14, false, out);
    EXPECT_EQ(visible(out), "<color=#ff0000ff>b</color>");  // rich text off
}

TEST(Markup, NestedStylesAndCharacterIndices) {
    std::vector<StyledChar> out;
    parseMarkup("я<size=20>б<color=#0000ff80>в</color>г</size>д", 14, true, out);
    ASSERT_EQ(out.size(), 5u);
    // Source indices count characters, tags included.
    EXPECT_EQ(out[0].source, 0);
    // я is 0, the size tag takes 1 to 9, and б is 10; the colour tag takes 17 more, 11 to 27, so в
    // is 28. The Cyrillic letters take two bytes each, so counting bytes would already give 11 for
    // б.
    EXPECT_EQ(out[1].source, 10);
    EXPECT_EQ(out[2].source, 28);
    EXPECT_EQ(out[0].size, 14);
    EXPECT_EQ(out[1].size, 20);
    EXPECT_EQ(out[2].size, 20);
    EXPECT_TRUE(out[2].hasColor);
    EXPECT_NEAR(out[2].color.a, 0.5f, 0.01f);
    // A closing tag restores the style around it: г loses the colour but keeps size 20, and д
    // returns to 14.
    EXPECT_FALSE(out[3].hasColor);
    EXPECT_EQ(out[3].size, 20);
    EXPECT_EQ(out[4].size, 14);
}

TEST(TextLayoutTest, WrapsAtWordsAlignsAndTruncates) {
    TextSettings s;
    s.fontSize = 20;
    s.rectSize = {200, 60};
    TextLayout one;
    layoutText("Wide", s, one);
    // The width of the word is measured instead of written down, so the checks below do not depend
    // on the font's exact metrics.
    const float word = one.contentSize.x;
    ASSERT_GT(word, 20);

    TextLayout layout;
    // Room for two words and the space between them, but not for a third.
    s.rectSize = {word * 2.5f, 200};
    layoutText("Wide Wide Wide Wide", s, layout);
    ASSERT_EQ(layout.lines.size(), 2u);  // two words fit a line
    // Spaces have glyphs too: the first two words and their spaces take 0 to 9, so glyph 10 starts
    // the third word.
    EXPECT_EQ(layout.glyphs[10].line, 1);
    EXPECT_NEAR(layout.glyphs[10].min.x, 0, 0.01f);  // the second line starts at its first word

    s.alignment = TextAnchor::MiddleCenter;
    layoutText("Wide", s, layout);
    EXPECT_NEAR(layout.glyphs[0].min.x, (s.rectSize.x - word) / 2, 0.5f);
    EXPECT_NEAR(layout.lines[0].top, (200 - layout.lines[0].height) / 2, 0.5f);
    s.alignment = TextAnchor::LowerRight;
    layoutText("Wide", s, layout);
    EXPECT_NEAR(layout.glyphs[3].max.x, s.rectSize.x, 0.5f);

    s.alignment = TextAnchor::UpperLeft;
    // At font size 20 a height of 30 holds one line but not two; truncation drops the lines that
    // do not fit.
    s.rectSize = {500, 30};
    s.truncate = true;
    layoutText("one\ntwo\nthree", s, layout);
    EXPECT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.glyphs.size(), 4u);  // "one" and its line break
}

TEST(TextLayoutTest, BestFitTakesTheLargestSizeThatFits) {
    TextSettings s;
    s.rectSize = {120, 40};
    s.bestFit = true;
    s.minSize = 6;
    s.maxSize = 60;
    TextLayout layout;
    layoutText("a sentence that needs a few lines to fit", s, layout);
    const float chosen = layout.fontSize;
    EXPECT_GE(chosen, 6);
    EXPECT_LT(chosen, 60);
    EXPECT_LE(layout.contentSize.y, 40.01f);
    TextSettings bigger = s;
    bigger.bestFit = false;
    // Laying the same text out one size larger shows that the chosen size is the largest, not
    // merely one that fits.
    bigger.fontSize = chosen + 1;
    TextLayout over;
    layoutText("a sentence that needs a few lines to fit", bigger, over);
    EXPECT_GT(over.contentSize.y, 40);  // one size more no longer fits

    s.minSize = 30;  // the minimum wins even when the lines do not fit
    layoutText("so many words in a row", s, layout);
    EXPECT_EQ(layout.fontSize, 30);
}

// The text of each line, soft hyphens left out as they draw nothing inside a line.
std::vector<std::string> lineTexts(const TextLayout& layout) {
    std::vector<std::string> out;
    for (const TextLine& line : layout.lines) {
        std::string text;
        // A line owns no text; it names a run of glyphs by first index and count.
        for (int k = line.first; k < line.first + line.count; ++k) {
            const char32_t code = layout.glyphs[static_cast<std::size_t>(k)].code;
            // Spaces and line breaks are dropped as well, so a line compares without the space it
            // was wrapped at. The hyphen drawn at a break does remain, as its glyph carries
            // another code than the soft hyphen.
            if (code != 0x00AD && code != U' ' && code != U'\n') appendUtf8(code, text);
        }
        out.push_back(text);
    }
    return out;
}

TEST(TextLayoutTest, AWordIsNeverCutBetweenTwoLetters) {
    const std::string word = "Сверхпроводник";
    const std::string hyphenated = "Сверх\u00adпро\u00adвод\u00adник";
    TextSettings s;
    s.fontSize = 16;
    s.rectSize = {1000, 60};
    TextLayout layout;
    layoutText(word, s, layout);
    // Measured on one line at size 16; the cases below take their width from it.
    const float wide = layout.contentSize.x;
    layoutText(hyphenated, s, layout);
    EXPECT_NEAR(layout.contentSize.x, wide, 0.01f);  // hyphenation points take no room

    struct Case {
        const char* name;
        std::string text;
        bool bestFit;
        std::vector<std::string> lines;
        bool shrinks;
    };
    const Case cases[] = {
        {"a word too wide shrinks", word, false, {"Сверхпроводник"}, true},
        {"below the best fit's minimum too", word, true, {"Сверхпроводник"}, true},
        {"the words of a line stay whole", "Медный " + word, false, {"Медный", word}, true},
        {"a hyphenation point breaks it", hyphenated, false, {"Сверхпро-", "водник"}, false},
    };
    for (const Case& c : cases) {
        // At 0.7 of its width the word would need a size of about 16 * 0.7 = 11.2. That is below
        // 14, the best fit minimum, so the shrinking cases must go under it, while the hyphenated
        // one breaks and keeps its size.
        s.rectSize = {wide * 0.7f, 60};
        s.bestFit = c.bestFit;
        s.minSize = 14;
        s.maxSize = 16;
        layoutText(c.text, s, layout);
        EXPECT_EQ(lineTexts(layout), c.lines) << c.name;
        EXPECT_EQ(layout.fontSize < 14, c.shrinks) << c.name << ": " << layout.fontSize;
        EXPECT_LE(layout.contentSize.x, s.rectSize.x + 0.01f) << c.name;
    }
}

TEST(TextLayoutTest, PixelScaleKeepsTheLayoutInLabelUnits) {
    TextSettings s;
    s.rectSize = {400, 100};
    s.fontSize = 16;
    TextLayout a, b;
    layoutText("Scaled text", s, a);
    s.scale = 2;
    layoutText("Scaled text", s, b);
    // Sizes stay in label units whatever the scale. The 8 percent leaves room for glyph widths
    // that differ a little between the two pixel sizes.
    EXPECT_NEAR(a.contentSize.x, b.contentSize.x, a.contentSize.x * 0.08f);
    // Only the glyphs are made larger: 16 * 2 = 32 pixels.
    EXPECT_EQ(b.glyphs[0].pixelSize, 32);
}

}  // namespace
}  // namespace platform::ui
