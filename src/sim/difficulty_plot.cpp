/*
 * Draws the summaries of a balance run as a two-axis chart and saves it as a PNG.
 * drawDifficultyPlot sets up an engine with a single scene, and build fills that scene with line
 * renderers for the shapes and canvas labels for the text. Both use pixels from the lower left, so
 * one Frame places them all. Budgets and lost blocks are scaled by rounded axis ends from
 * niceCeiling, while the cleared share uses the frame's height directly. Levels that no run played
 * are left out throughout.
 */
#include "sim/difficulty_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine.h"
#include "platform/node.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/scene_renderer.h"
#include "platform/screen.h"
#include "platform/ui/ui_builder.h"

namespace sim {
namespace {

using platform::Node;

constexpr glm::vec4 kBackground{0.06f, 0.07f, 0.1f, 1};
constexpr glm::vec4 kAxis{0.85f, 0.87f, 0.9f, 1};
constexpr glm::vec4 kGrid{0.3f, 0.33f, 0.4f, 1};
constexpr glm::vec4 kCleared{0.35f, 0.85f, 0.45f, 1};
constexpr glm::vec4 kLost{1.0f, 0.6f, 0.2f, 1};
// Intervals per axis, not lines: the loop includes both ends, which gives six grid lines each way
// at shares 0, 0.2 and so on up to 1.
constexpr int kTicks = 5;

/// Where the plot's frame sits, in pixels from the lower left.
struct Frame {
    // A share of 0 is the left or bottom edge and 1 the right or top. In a picture 1280 wide the
    // frame runs from 110 to 1170, so x(0.5) is 640.
    float left, bottom, right, top;
    float x(float share) const { return left + (right - left) * share; }
    float y(float share) const { return bottom + (top - bottom) * share; }
};

// Whole values print without decimals and others with one, so 37.5 stays 37.5. The rounding
// tolerance grows with the value: above 500 it exceeds one half, so larger values come out whole.
std::string number(float v) {
    char text[32];
    // Tick values are sums of float steps: 0.6 x 100 must read 60.
    if (std::abs(v - std::round(v)) < 1e-3f * std::max(1.0f, std::abs(v))) v = std::round(v);
    if (v == std::floor(v) && std::abs(v) < 1e7f) {
        std::snprintf(text, sizeof text, "%.0f", v);
    } else {
        std::snprintf(text, sizeof text, "%.1f", v);
    }
    return text;
}

void line(Node* parent, const std::vector<glm::vec2>& points, glm::vec4 colour, float width,
          int order) {
    // A series with a single level has no line to draw and shows only its dot.
    if (points.size() < 2) return;
    Node* n = parent->createChild("Line");
    auto* l = n->addBehaviour<platform::LineRenderer>();
    std::vector<glm::vec3> at;
    at.reserve(points.size());
    for (glm::vec2 p : points) at.push_back({p.x, p.y, 0});
    l->SetPositions(at);
    l->startWidth = l->endWidth = width;
    l->startColor = l->endColor = colour;
    l->sortingOrder = order;
}

/// A small filled square: a point of a series.
void dot(Node* parent, glm::vec2 at, glm::vec4 colour, float side, int order = 3) {
    // A horizontal line as thick as it is long makes the square: side 8 at x 100 runs from 96 to
    // 104 with a width of 8.
    line(parent, {{at.x - side / 2, at.y}, {at.x + side / 2, at.y}}, colour, side, order);
}

/// A line of text whose left end, centre or right end (by alignment) sits at `at`.
void label(Node* canvas, const std::string& text, glm::vec2 at, glm::vec2 size, int fontSize,
           platform::TextAnchor alignment, glm::vec4 colour = kAxis) {
    // The label box is placed by its centre, so aligned text shifts by half the box: a
    // left-aligned box 60 wide at x 1180 is centred on 1210.
    glm::vec2 centre = at;
    if (alignment == platform::TextAnchor::MiddleLeft) centre.x += size.x / 2;
    if (alignment == platform::TextAnchor::MiddleRight) centre.x -= size.x / 2;
    platform::TextLabel* l =
        platform::ui::createLabel(canvas, "Label", text, centre, size, fontSize, alignment, {0, 0});
    l->color = colour;
}

void build(platform::Scene& scene, const std::vector<LevelSummary>& levels, const PlotTitle& title,
           glm::vec2 screen) {
    Node* cameraNode = scene.createNode("Camera");
    // One world unit per pixel, the origin at the lower left.
    cameraNode->setLocalPosition({screen.x / 2, screen.y / 2, -10});
    auto* camera = cameraNode->addBehaviour<platform::Camera>();
    // The orthographic size is half the visible height. At 720 pixels it is 360, and with the
    // camera at y 360 the view covers 0 to 720.
    camera->orthographicSize = screen.y / 2;
    camera->backgroundColor = kBackground;
    Node* world = scene.createNode("Plot");
    Node* canvas = platform::ui::createCanvas(scene, "Canvas")->node();
    const auto TL = platform::TextAnchor::MiddleLeft;
    const auto TC = platform::TextAnchor::MiddleCenter;
    const auto TR = platform::TextAnchor::MiddleRight;

    // The margins leave room for the tick numbers, the axis titles and the heading, which are
    // placed outside the frame.
    const Frame f{110, 100, screen.x - 110, screen.y - 130};
    float maxBudget = 0;
    float maxLost = 0;
    for (const LevelSummary& s : levels) {
        if (s.played == 0) continue;
        maxBudget = std::max(maxBudget, s.budget);
        maxLost = std::max(maxLost, s.blocksLost);
    }
    // The lower limit of 1 keeps the axis ends above zero, so the divisions below hold even when
    // no block was lost.
    const float budgetTop = niceCeiling(std::max(maxBudget, 1.0f));
    const float lostTop = niceCeiling(std::max(maxLost, 1.0f));

    // Grid, ticks and their numbers.
    for (int t = 0; t <= kTicks; ++t) {
        const float share = static_cast<float>(t) / kTicks;
        const float x = f.x(share);
        const float y = f.y(share);
        line(world, {{f.left, y}, {f.right, y}}, kGrid, 1, 0);
        line(world, {{x, f.bottom}, {x, f.top}}, kGrid, 1, 0);
        label(canvas, number(budgetTop * share), {x, f.bottom - 18}, {90, 20}, 15, TC);
        label(canvas, number(100 * share) + " %", {f.left - 8, y}, {70, 20}, 15, TR);
        label(canvas, number(lostTop * share), {f.right + 10, y}, {60, 20}, 15, TL);
    }
    line(world, {{f.left, f.top}, {f.left, f.bottom}, {f.right, f.bottom}, {f.right, f.top}}, kAxis,
         2, 1);

    label(canvas,
          "Endless difficulty: " + title.strategy + ", " + std::to_string(title.runs) +
              (title.runs == 1 ? " run" : " runs") + ", seed " + std::to_string(title.seed),
          {screen.x / 2, screen.y - 30}, {screen.x - 40, 30}, 24, TC);
    label(canvas, "difficulty budget of the level (ship costs of all its waves, mean of the runs)",
          {screen.x / 2, f.bottom - 50}, {screen.x - 200, 22}, 16, TC);
    label(canvas, "runs that clear the level", {f.left - 70, f.top + 24}, {320, 22}, 16, TL,
          kCleared);
    label(canvas, "blocks lost in the level", {f.right + 50, f.top + 24}, {320, 22}, 16, TR, kLost);

    // The two series, level by level along the budget.
    std::vector<glm::vec2> cleared;
    std::vector<glm::vec2> lost;
    // The share is taken over all runs, not those that reached the level: 3 clears in 10 runs plot
    // at 30 %, even if only 6 got that far. The minimum of 1 avoids dividing by zero.
    const float runs = static_cast<float>(std::max(title.runs, 1));
    for (const LevelSummary& s : levels) {
        if (s.played == 0) continue;
        // Points are joined in level order and not sorted by budget, so a level with a smaller
        // mean budget than the one before it leads the line back to the left.
        const float x = f.x(s.budget / budgetTop);
        cleared.push_back({x, f.y(static_cast<float>(s.cleared) / runs)});
        lost.push_back({x, f.y(s.blocksLost / lostTop)});
    }
    line(world, lost, kLost, 2, 2);
    line(world, cleared, kCleared, 3, 2);
    for (glm::vec2 p : lost) dot(world, p, kLost, 6);
    for (glm::vec2 p : cleared) dot(world, p, kCleared, 8);
    // Every fifth level named above its point, or below it near the top, where the name
    // would sit on the frame and the axis titles.
    // A name that would overlap one already written is left out.
    std::vector<glm::vec2> named;
    for (const LevelSummary& s : levels) {
        if (s.played == 0 || s.level % 5 != 0) continue;
        const float share = static_cast<float>(s.cleared) / runs;
        const glm::vec2 p{f.x(s.budget / budgetTop), f.y(share)};
        const glm::vec2 at{p.x, p.y + (share > 0.9f ? -14 : 16)};
        const bool crowded = std::any_of(named.begin(), named.end(), [at](glm::vec2 q) {
            // These limits match the 44 by 18 label box: two names overlap only when their centres
            // are closer than that in both directions.
            return std::abs(q.x - at.x) < 44 && std::abs(q.y - at.y) < 18;
        });
        if (crowded) continue;
        named.push_back(at);
        label(canvas, "L" + std::to_string(s.level), at, {44, 18}, 13, TC);
    }

    // Legend, top right inside the frame.
    const glm::vec2 legend{f.right - 330, f.top - 24};
    line(world, {{legend.x - 10, legend.y - 12}, {legend.x + 320, legend.y - 12}}, kBackground, 52,
         4);
    line(world, {{legend.x, legend.y}, {legend.x + 30, legend.y}}, kCleared, 3, 5);
    dot(world, {legend.x + 15, legend.y}, kCleared, 8, 5);
    label(canvas, "share of runs that clear it (left)", {legend.x + 40, legend.y}, {280, 20}, 14,
          TL);
    line(world, {{legend.x, legend.y - 24}, {legend.x + 30, legend.y - 24}}, kLost, 2, 5);
    dot(world, {legend.x + 15, legend.y - 24}, kLost, 6, 5);
    label(canvas, "blocks lost, mean (right)", {legend.x + 40, legend.y - 24}, {280, 20}, 14, TL);
}

}  // namespace

// Scales the steps by the power of ten at or below the value: 230 gives a power of 100, 2 x 100 is
// too small, and 2.5 x 100 returns 250. The small tolerance stops a value that equals a step from
// moving to the next through float error. Zero, negative and NaN input return 1.
float niceCeiling(float value) {
    if (!(value > 0)) return 1;
    const float power = std::pow(10.0f, std::floor(std::log10(value)));
    for (float step : {1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 4.0f, 5.0f, 6.0f, 8.0f, 10.0f}) {
        if (value <= step * power * (1 + 1e-6f)) return step * power;
    }
    return 10 * power;
}

bool drawDifficultyPlot(const std::vector<LevelSummary>& levels, const PlotTitle& title,
                        const std::string& path, std::string& error, int width, int height) {
    platform::Engine engine(0);
    // The screen size is shared state, so it is saved here, set before the scene is built and put
    // back whether or not the picture could be written.
    const int oldWidth = platform::Screen::width;
    const int oldHeight = platform::Screen::height;
    platform::Screen::width = width;
    platform::Screen::height = height;
    const glm::vec2 screen{static_cast<float>(width), static_cast<float>(height)};
    // The callback holds references to the arguments and to screen, so the scene has to be loaded
    // before this function returns.
    engine.registerScene("DifficultyPlot",
                         [&](platform::Scene& scene) { build(scene, levels, title, screen); });
    engine.loadScene("DifficultyPlot");
    engine.frame(0);
    engine.frame(1.0f / 60.0f);
    platform::SoftwareTarget target(width, height);
    bool ok = target.ok();
    if (ok) {
        target.render(engine);
        ok = target.savePng(path);
    }
    platform::Screen::width = oldWidth;
    platform::Screen::height = oldHeight;
    // A render target that could not be made and a PNG that could not be saved both end in this
    // message.
    if (!ok) error = "cannot write the plot " + path;
    return ok;
}

}  // namespace sim
