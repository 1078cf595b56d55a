// Label markup and text layout: tags, character indices, wrapping, alignment, best fit.

#include <gtest/gtest.h>

#include "platform/ui/text_layout.h"
#include "platform/ui/text_markup.h"

namespace platform::ui {
namespace {

std::string visible(const std::vector<StyledChar>& chars) {
    std::string out;
    for (const StyledChar& c : chars) appendUtf8(c.code, out);
    return out;
}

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
    EXPECT_EQ(out[1].source, 10);
    EXPECT_EQ(out[2].source, 28);
    EXPECT_EQ(out[0].size, 14);
    EXPECT_EQ(out[1].size, 20);
    EXPECT_EQ(out[2].size, 20);
    EXPECT_TRUE(out[2].hasColor);
    EXPECT_NEAR(out[2].color.a, 0.5f, 0.01f);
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
    const float word = one.contentSize.x;
    ASSERT_GT(word, 20);

    TextLayout layout;
    s.rectSize = {word * 2.5f, 200};
    layoutText("Wide Wide Wide Wide", s, layout);
    ASSERT_EQ(layout.lines.size(), 2u);  // two words fit a line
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
    bigger.fontSize = chosen + 1;
    TextLayout over;
    layoutText("a sentence that needs a few lines to fit", bigger, over);
    EXPECT_GT(over.contentSize.y, 40);  // one size more no longer fits

    s.minSize = 30;  // the minimum wins even when it does not fit
    layoutText("a sentence that needs a few lines to fit", s, layout);
    EXPECT_EQ(layout.fontSize, 30);
}

TEST(TextLayoutTest, PixelScaleKeepsTheLayoutInLabelUnits) {
    TextSettings s;
    s.rectSize = {400, 100};
    s.fontSize = 16;
    TextLayout a, b;
    layoutText("Scaled text", s, a);
    s.scale = 2;
    layoutText("Scaled text", s, b);
    EXPECT_NEAR(a.contentSize.x, b.contentSize.x, a.contentSize.x * 0.08f);
    EXPECT_EQ(b.glyphs[0].pixelSize, 32);
}

}  // namespace
}  // namespace platform::ui
