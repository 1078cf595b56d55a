// The difficulty plot is drawn by the game's renderer where its axes say: a level's point sits
// at its budget along the bottom and at its share of cleared runs on the left axis.

#include "sim/difficulty_plot.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

SDL_Color pixelAt(SDL_Surface* surface, int x, int y) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    const SDL_Color c{p[0], p[1], p[2], p[3]};
    SDL_FreeSurface(rgba);
    return c;
}

TEST(DifficultyPlot, RoundAxisEnds) {
    const std::pair<float, float> cases[] = {{0, 1},   {0.35f, 0.4f}, {1, 1},     {7, 8},
                                             {10, 10}, {12, 15},      {207, 250}, {801, 1000}};
    for (auto [value, top] : cases) EXPECT_FLOAT_EQ(sim::niceCeiling(value), top) << value;
}

TEST(DifficultyPlot, EachLevelIsDrawnWhereTheAxesPutIt) {
    const fs::path file =
        fs::temp_directory_path() / ("gc-plot-" + std::to_string(getpid()) + ".png");
    std::vector<sim::LevelSummary> levels(2);
    levels[0] = {.level = 1, .played = 1, .cleared = 1, .budget = 5, .blocksLost = 0};
    levels[1] = {.level = 2, .played = 1, .cleared = 0, .budget = 10, .blocksLost = 3.2f};
    std::string error;
    ASSERT_TRUE(sim::drawDifficultyPlot(levels, {"turtle", 1, 7}, file.string(), error)) << error;
    SDL_Surface* png = IMG_Load(file.string().c_str());
    fs::remove(file);
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 1280);
    EXPECT_EQ(png->h, 720);
    // The frame spans x 110..1170 and, from the top, y 130..620; the budget axis ends at 10
    // and the blocks axis at 4. Level 1: half way along, every run cleared (the top).
    const SDL_Color cleared = pixelAt(png, 640, 130);
    EXPECT_GT(cleared.g, 180);
    EXPECT_LT(cleared.r, 130);
    // Level 2: at the right end, 3.2 of 4 up the blocks axis.
    const SDL_Color lost = pixelAt(png, 1170, 720 - 492);
    EXPECT_GT(lost.r, 220);
    EXPECT_LT(lost.b, 100);
    // Between the grid lines, the background.
    const SDL_Color empty = pixelAt(png, 300, 400);
    EXPECT_LT(empty.r + empty.g + empty.b, 90);
    SDL_FreeSurface(png);
}

TEST(DifficultyPlot, AnUnwritablePictureIsReported) {
    std::string error;
    EXPECT_FALSE(sim::drawDifficultyPlot({}, {"turtle", 1, 0}, "/nonexistent-folder/p.png", error));
    EXPECT_NE(error.find("/nonexistent-folder/p.png"), std::string::npos);
}

}  // namespace
