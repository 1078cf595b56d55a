// Shape descriptions: colours, rasterised parts, and the errors of malformed descriptions.

#include <gtest/gtest.h>

#include "platform/render/sprite.h"

namespace platform {
namespace {

// Accepts a hash with six or eight hex digits. Six digits give an alpha of 1, and 80 gives 128 /
// 255, about 0.502. A missing hash, four or ten digits, or a letter beyond f must make the parse
// return false.
TEST(ShapeColours, ParsesHexColoursAndRejectsOthers) {
    struct Case {
        const char* text;
        bool ok;
        glm::vec4 colour;
    };
    const Case cases[] = {
        {"#ff000080", true, {1, 0, 0, 128 / 255.0f}},
        {"#00FF00", true, {0, 1, 0, 1}},
        {"ff0000", false, {}},
        {"#ff00", false, {}},
        {"#gg0000", false, {}},
        {"#ff0000ff00", false, {}},
    };
    for (const Case& c : cases) {
        // Starting at -1, outside the range of a colour, makes a channel that a successful parse
        // left unwritten fail the comparison.
        glm::vec4 out{-1};
        EXPECT_EQ(parseHexColor(c.text, out), c.ok) << c.text;
        // Only accepted texts have their colour compared, so what a rejected one leaves in out is
        // not pinned down.
        if (c.ok) {
            for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[i], c.colour[i], 1e-3f) << c.text;
        }
    }
}

// Builds a square picture from the parts, in the order given. Fields not set here keep their
// defaults.
ShapeDescription shapeOf(std::vector<ShapePart> parts, int size = 32) {
    ShapeDescription s;
    s.name = "test";
    s.width = s.height = size;
    s.parts = std::move(parts);
    return s;
}

// a is the corner and b the size, not the opposite corner: 8 + 16 = 24, so pixels 8 to 23 are
// filled and 24 is the first one outside. The edges fall on pixel borders, which is why exact
// colours can be compared.
TEST(ShapeRaster, RectangleCoversExactlyItsPixels) {
    ShapePart rect;
    rect.kind = ShapePart::Kind::Rect;
    rect.a = {8, 8};
    rect.b = {16, 16};
    rect.fill = {1, 0, 0, 1};
    auto sprite = rasterise(shapeOf({rect}));
    EXPECT_EQ(sprite->pixel(8, 8), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(sprite->pixel(23, 23), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(sprite->pixel(7, 16).a, 0);
    EXPECT_EQ(sprite->pixel(24, 16).a, 0);
}

TEST(ShapeRaster, CircleEdgesAreAntiAliasedAndOutlinesLeaveTheMiddleEmpty) {
    ShapePart disc;
    disc.kind = ShapePart::Kind::Circle;
    disc.a = {16, 16};
    // The radius is fractional on purpose: the right edge lies at 16 + 10.3 = 26.3, so pixel 26 is
    // only partly covered. A whole radius could end on a pixel border and leave no soft pixel to
    // test there.
    disc.b = {10.3f, 10.3f};
    auto filled = rasterise(shapeOf({disc}));
    EXPECT_EQ(filled->pixel(16, 16).a, 1);
    const float edge = filled->pixel(26, 16).a;  // the circle's edge crosses this pixel
    EXPECT_GT(edge, 0.05f);
    EXPECT_LT(edge, 0.95f);
    EXPECT_EQ(filled->pixel(0, 0).a, 0);

    ShapePart ring = disc;
    ring.filled = false;
    ring.outlineWidth = 2;
    ring.outline = {0, 0, 1, 1};
    auto outlined = rasterise(shapeOf({ring}));
    EXPECT_EQ(outlined->pixel(16, 16).a, 0);
    // Pixel 25 lies 9 to 10 from the centre, inside the band from 8.3 to 10.3 that an outline 2
    // wide fills inward from the edge.
    EXPECT_GT(outlined->pixel(25, 16).a, 0.9f);
    EXPECT_EQ(outlined->pixel(25, 16).b, 1);
}

TEST(ShapeRaster, VerticalGradientRunsFromTopToBottomAndLaterPartsDrawOver) {
    ShapePart back;
    back.kind = ShapePart::Kind::Rect;
    back.a = {0, 0};
    back.b = {32, 32};
    back.fill = {1, 1, 1, 1};
    back.gradient = "vertical";
    back.gradientTo = {0, 0, 0, 1};
    ShapePart dot;
    dot.kind = ShapePart::Kind::Circle;
    dot.a = {16, 16};
    dot.b = {3, 3};
    dot.fill = {0, 1, 0, 1};
    auto sprite = rasterise(shapeOf({back, dot}));
    // Column 2 is clear of the dot, which spans 13 to 19. Measured at pixel centres, row 1 is 1.5
    // / 32 down the gradient, so about 0.95 white, and row 30 is about 0.05.
    EXPECT_GT(sprite->pixel(2, 1).r, 0.9f);
    EXPECT_LT(sprite->pixel(2, 30).r, 0.1f);
    EXPECT_EQ(sprite->pixel(16, 16), glm::vec4(0, 1, 0, 1));
}

TEST(ShapeDescriptions, ReadsShapesAndNamesTheFaultyOne) {
    std::vector<ShapeDescription> shapes;
    std::string error;
    // Asserted rather than expected, because the lines below index into the shapes.
    ASSERT_TRUE(parseShapes(
        R"({"shapes": [{"name": "a", "size": [8, 4], "pivot": [0, 1], "border": [1, 2, 3, 4],
        "parts": [{"type": "roundrect", "rect": [0, 0, 8, 4], "radius": 2, "fill": "#ffffff"},
                  {"type": "line", "from": [0, 0], "to": [8, 4], "width": 2, "fill": "#000000"}]}]})",
        shapes, error))
        << error;
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].pixelsPerUnit, 8);  // defaults to the width
    EXPECT_EQ(shapes[0].pivot, glm::vec2(0, 1));
    EXPECT_EQ(shapes[0].border, glm::vec4(1, 2, 3, 4));
    // A line keeps half its width as the radius: 2 / 2 = 1.
    EXPECT_EQ(shapes[0].parts[1].radius, 1);

    // Each malformed description is paired with a fragment its message must contain, so the rest
    // of the wording can change freely.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"shapes": [{"name": "x", "size": [8, 8], "parts": [{"type": "star"}]}]})",
         "unknown part type"},
        {R"({"shapes": [{"name": "y", "size": [8, 8], "parts": [{"type": "polygon", "points": [[0,0],[1,1]]}]}]})",
         "3 points"},
        {R"({"shapes": [{"name": "z", "size": [0, 8], "parts": []}]})", "size"},
        {R"({"shapes": [{"name": "w", "size": [8, 8], "parts": [{"type": "circle", "center": [1, 1], "radius": 1,
            "fill": "red"}]}]})",
         "colours"},
        {"{not json", "JSON"},
    };
    for (const auto& [json, part] : bad) {
        shapes.clear();
        EXPECT_FALSE(parseShapes(json, shapes, error)) << json;
        EXPECT_NE(error.find(part), std::string::npos) << error;
    }
    // error still holds the message of the last entry, so the text that is not JSON has to stay
    // last in the table.
    EXPECT_NE(error.find("JSON"), std::string::npos);
}

TEST(ShapeDescriptions, TheGameShapesLoad) {
    SpriteLibrary& library = SpriteLibrary::instance();
    // Loads into the shared library instance. The checks depend on the content folder: more than
    // five shapes, and a block_core 64 wide that is nearly opaque at its middle.
    EXPECT_GT(library.loadFolder(std::string(GC_SOURCE_DIR) + "/content/shapes"), 5);
    auto core = library.get("block_core");
    ASSERT_TRUE(core);
    EXPECT_EQ(core->width, 64);
    EXPECT_GT(core->pixel(32, 32).a, 0.9f);
}

}  // namespace
}  // namespace platform
