// Sharper copies of shape sprites shown larger than drawn: the scale chosen, what a copy looks
// like, reuse, and the memory budget.

#include "platform/render/sharp_sprites.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace platform {
namespace {

TEST(SharpSprites, ScaleIsTheSmallestPowerOfTwoThatCoversTheShownSize) {
    struct Case {
        int width, height;
        float shownWidth, shownHeight;
        int scale;
    };
    const Case cases[] = {
        {64, 64, 64, 64, 1},        // shown as drawn
        {64, 64, 20, 20, 1},        // smaller
        {64, 64, 65, 30, 2},        // a pixel larger on one side
        {64, 64, 720, 720, 16},     // a block filling a 720-line screen
        {64, 64, 5000, 5000, 16},   // no copy beyond the largest side
        {16, 32, 100, 100, 8},      // the narrow side decides
        {600, 600, 1200, 1200, 1},  // already too large to double
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SharpSprites::scaleFor(c.width, c.height, c.shownWidth, c.shownHeight), c.scale)
            << c.width << "x" << c.height << " shown " << c.shownWidth << "x" << c.shownHeight;
    }
}

class SharpCopies : public ::testing::Test {
  protected:
    SharpSprites sharp;
    std::shared_ptr<Sprite> disc;

    void SetUp() override {
        ShapeDescription shape;
        shape.name = "disc";
        shape.width = shape.height = 16;
        shape.pixelsPerUnit = 16;
        shape.pivot = {0.25f, 0.5f};
        ShapePart part;
        part.kind = ShapePart::Kind::Circle;
        part.a = {8, 8};
        part.b = {6, 6};
        part.fill = {1, 0.5f, 0, 1};
        part.outlineWidth = 1;
        shape.parts = {part};
        disc = rasterise(shape);
    }
    // Pixels of a row that are neither clear nor solid: the width of the soft edge.
    static int softPixels(const Sprite& s, int row) {
        int n = 0;
        for (int x = 0; x < s.width; ++x) {
            const float a = s.pixel(x, row).a;
            if (a > 0.02f && a < 0.98f) ++n;
        }
        return n;
    }
};

TEST_F(SharpCopies, ACopyIsTheSamePictureDrawnAtMorePixels) {
    const Sprite& copy = sharp.forSize(*disc, 64, 64);
    ASSERT_NE(&copy, disc.get());
    EXPECT_EQ(copy.width, 64);
    EXPECT_EQ(copy.height, 64);
    EXPECT_FLOAT_EQ(copy.pixelsPerUnit, 64);
    EXPECT_EQ(copy.worldSize(), disc->worldSize());
    EXPECT_EQ(copy.pivot, disc->pivot);
    EXPECT_NE(copy.id, disc->id);
    // Same colours where the original is solid, and edges as thin as the original's, in
    // pixels: an enlarged original would blur them over four.
    EXPECT_EQ(copy.pixel(32, 32), disc->pixel(8, 8));
    EXPECT_LE(softPixels(copy, 32), softPixels(*disc, 8) + 2);
    // The outline scales with the picture: still one sixteenth of the width.
    const glm::vec4 band = copy.pixel(32 + 22, 32), original = disc->pixel(8 + 5, 8);
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(band[c], original[c], 0.03f) << "the outline band";
    EXPECT_EQ(&sharp.forSize(*disc, 60, 50), &copy) << "the same step reuses the copy";
    EXPECT_EQ(sharp.bytes(), std::size_t{64 * 64 * 4});
}

TEST_F(SharpCopies, SpritesWithoutAShapeOrShownSmallAreDrawnAsTheyAre) {
    Sprite painted;
    painted.width = painted.height = 8;
    painted.pixels.assign(64, 0xffffffffu);
    EXPECT_EQ(&sharp.forSize(painted, 800, 800), &painted);
    EXPECT_EQ(&sharp.forSize(*disc, 16, 16), disc.get());
    EXPECT_EQ(sharp.copies(), 0u);
}

TEST_F(SharpCopies, TheLeastRecentlyShownCopyGoesWhenTheBudgetIsFull) {
    sharp.setBudget(32 * 32 * 4 + 128 * 128 * 4);
    const std::uint64_t at32 = sharp.forSize(*disc, 32, 32).id;
    const std::uint64_t at64 = sharp.forSize(*disc, 64, 64).id;
    sharp.forSize(*disc, 32, 32);  // shown again: now the 64 one is the oldest
    EXPECT_TRUE(sharp.takeDropped().empty());
    const Sprite& at128 = sharp.forSize(*disc, 128, 128);
    EXPECT_EQ(at128.width, 128);
    const std::vector<std::uint64_t> dropped = sharp.takeDropped();
    EXPECT_NE(std::find(dropped.begin(), dropped.end(), at64), dropped.end());
    EXPECT_LE(sharp.bytes(), std::size_t{128 * 128 * 4 + 32 * 32 * 4});
    EXPECT_EQ(sharp.forSize(*disc, 32, 32).id, at32) << "the one shown lately stays";
    EXPECT_TRUE(sharp.takeDropped().empty()) << "each drop is told once";
}

}  // namespace
}  // namespace platform
