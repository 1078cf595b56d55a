/*
 * Checks the jittered polylines that show wireless energy transfer, from the point arithmetic up
 * to a junction box switching its arcs on and off. The first tests call CalculateLine directly on
 * a Lightning without a node and compare the points with replayed random draws, with bounds, or
 * with the source itself. The next ones instantiate arcs from templates and run frames, which
 * covers redraw timing, copies and unusable templates. The box test then drives arcs through
 * SendToWireless, where receiving energy decides which arc is active. The last test covers
 * LineTint, which recolours a line renderer on its own node.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <vector>

#include "combat/game_clock.h"
#include "energy/lightning.h"
#include "energy/line_tint.h"
#include "energy_fixture.h"
#include "platform/clone.h"
#include "platform/render/line_renderer.h"

namespace {

using energy_testing::EnergyTest;
using platform::LineRenderer;

class WirelessArcTest : public EnergyTest {
  protected:
    // Shared by the arc templates built below. SetUp gives its prototype the line renderer, so
    // that has to happen before an arc is instantiated.
    std::shared_ptr<platform::Template> polyline = std::make_shared<platform::Template>();

    void SetUp() override {
        EnergyTest::SetUp();
        polyline->prototype().addBehaviour<LineRenderer>();
    }

    /// An arc template drawing lineCount polylines.
    std::shared_ptr<platform::Template> arcTemplate(int lineCount = 1) const {
        auto arc = std::make_shared<platform::Template>();
        Lightning* lightning = arc->prototype().addBehaviour<Lightning>();
        lightning->lightningPrefab = polyline;
        lightning->LineCount = lineCount;
        return arc;
    }
    /// A live arc at the top of the scene.
    Lightning* makeArc(int lineCount = 1) {
        platform::Node* node = platform::instantiate(arcTemplate(lineCount)->prototype(), nullptr);
        return node->getBehaviour<Lightning>();
    }
    // Returns a copy, so a shape saved before a redraw can still be compared with the one after
    // it. An index past the last polyline throws instead of reading out of range.
    static std::vector<glm::vec3> points(const Lightning* arc, std::size_t line = 0) {
        return arc->lightnings.at(line)->positions();
    }
};

// The draws CalculateLine makes, replayed from a copy of the engine's random source: for each
// point one draw along the arc, then one across it.
struct ArcCase {
    const char* name;
    glm::vec3 source;
    glm::vec3 target;
    int steps;
    float normalDisplacement;
    float alignDisplacement;
    glm::vec3 along;  // unit vector of target - source
    glm::vec3 side;   // its x and y turned a quarter counter-clockwise
};

TEST_F(WirelessArcTest, PointsJitterAroundTheStepsShortOfTheTarget) {
    // The slanted case spans (3, 4, 2), whose length is the root of 9 + 16 + 4 = 29. Its side
    // vector ignores z: (3, 4) has length 5, and turned a quarter it gives (-4, 3) / 5 = (-0.8,
    // 0.6).
    const float root29 = std::sqrt(29.0f);
    const ArcCase cases[] = {
        {"right", {0, 0, 0}, {8, 0, 0}, 8, 0.5f, 0.2f, {1, 0, 0}, {0, 1, 0}},
        {"down", {2, 3, 5}, {2, -3, 5}, 3, 0.1f, 0.7f, {0, -1, 0}, {1, 0, 0}},
        {"slanted, z apart",
         {1, 1, 0},
         {4, 5, 2},
         5,
         0.4f,
         0.3f,
         {3 / root29, 4 / root29, 2 / root29},
         {-0.8f, 0.6f, 0}},
        {"one point", {0, 0, 0}, {0, 4, 0}, 1, 0.5f, 0.5f, {0, 1, 0}, {-1, 0, 0}},
    };
    LineRenderer& line = *engine.activeScene().createNode("Line")->addBehaviour<LineRenderer>();
    Lightning arc;  // drawing needs no node
    arc.ZPos = -3.5f;
    arc.maxEndsOffset = 0.25f;
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(c.name);
        arc.steps = c.steps;
        arc.normalDisplacement = c.normalDisplacement;
        arc.alignDisplacement = c.alignDisplacement;
        // The copy must be taken before CalculateLine advances the engine's source; from then on
        // both produce the same sequence.
        platform::Random replay = engine.random();
        arc.CalculateLine(line, c.source, c.target);
        ASSERT_EQ(line.positionCount(), c.steps);
        const glm::vec3 delta = c.target - c.source;
        // Both displacements are fractions of this spacing, not world units. In the "down" case it
        // is 6 / 3 = 2, so a point moves at most 0.7 x 2 = 1.4 along the arc and 0.1 x 2 = 0.2
        // across it.
        const float step = glm::length(delta) / static_cast<float>(c.steps);
        for (int k = 0; k < c.steps; ++k) {
            // The order of these two draws matters: swapped, each would be compared with the wrong
            // axis.
            const float alongDraw = replay.Range(-1.0f, 1.0f);
            const float sideDraw = replay.Range(-1.0f, 1.0f);
            // The first and last points are damped by maxEndsOffset. With a single point both
            // conditions name the same one, and it is damped once.
            const float ends = (k == 0 || k == c.steps - 1) ? 0.25f : 1.0f;
            // Dividing by steps, not steps - 1, leaves the last point one step short of the
            // target: x = 7 of 8 in the "right" case.
            const glm::vec3 base = c.source + delta * (static_cast<float>(k) / c.steps);
            const glm::vec3 expected = base + (c.along * c.alignDisplacement * alongDraw +
                                               c.side * c.normalDisplacement * sideDraw) *
                                                  step * ends;
            const glm::vec3 got = line.GetPosition(k);
            EXPECT_NEAR(got.x, expected.x, 1e-4f) << "point " << k;
            EXPECT_NEAR(got.y, expected.y, 1e-4f) << "point " << k;
            // Compared exactly, because z is ZPos itself and takes no part in the jitter, even
            // where source and target differ in z.
            EXPECT_EQ(got.z, -3.5f) << "point " << k;
        }
    }
}

TEST_F(WirelessArcTest, EndsJitterLessThanTheInnerPointsAndBothReachTheirBounds) {
    // 8 steps over 8 units: base points 0..7 units from the source; the ends move at most
    // 0.3 x 0.5 along and across, the inner points at most 0.5.
    LineRenderer& line = *engine.activeScene().createNode("Line")->addBehaviour<LineRenderer>();
    // The displacements, the end factor and the step count keep their defaults here, so changing a
    // default in Lightning changes the bounds this test expects.
    Lightning arc;  // drawing needs no node
    const glm::vec3 source{10, 20, 0};
    float endsMax = 0, innerMax = 0;
    for (int draw = 0; draw < 300; ++draw) {
        arc.CalculateLine(line, source, source + glm::vec3(0, 8, 0));
        ASSERT_EQ(line.positionCount(), 8);
        for (int k = 0; k < 8; ++k) {
            // Point k belongs k units up from the source, so what remains is jitter: y holds the
            // part along the arc and x the part across it. The z difference is not looked at.
            const glm::vec3 off = line.GetPosition(k) - source - glm::vec3(0, k, 0);
            const float worst = std::max(std::abs(off.x), std::abs(off.y));
            float& bound = (k == 0 || k == 7) ? endsMax : innerMax;
            bound = std::max(bound, worst);
        }
    }
    EXPECT_LE(endsMax, 0.15f + 1e-5f);
    // The lower bounds show that the range is really used. The ends give 300 x 2 points x 2 axes =
    // 1200 samples, and about one in fifteen should pass 0.14 of 0.15, so a miss is practically
    // impossible.
    EXPECT_GT(endsMax, 0.14f);
    EXPECT_LE(innerMax, 0.5f + 1e-5f);
    EXPECT_GT(innerMax, 0.48f);
}

TEST_F(WirelessArcTest, AnArcWithoutLengthStaysOnItsSource) {
    LineRenderer& line = *engine.activeScene().createNode("Line")->addBehaviour<LineRenderer>();
    Lightning arc;  // drawing needs no node
    // Differs from the z of the source and of both targets, so the expected points can only get
    // their z from here.
    arc.ZPos = 1;
    // Ends that coincide, or lie apart in z only (no side to jitter to), keep every point on
    // the source.
    for (const glm::vec3 target : {glm::vec3(3, 4, 0), glm::vec3(3, 4, 9)}) {
        arc.CalculateLine(line, {3, 4, 0}, target);
        ASSERT_EQ(line.positionCount(), 8);
        for (const glm::vec3& p : line.positions()) EXPECT_EQ(p, glm::vec3(3, 4, 1));
    }
    // The line still holds eight points from the loop above; zero steps must empty it rather than
    // leave the old shape or divide by zero.
    arc.steps = 0;
    arc.CalculateLine(line, {0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(line.positionCount(), 0);
}

TEST_F(WirelessArcTest, RedrawsOncePerRecalcTimeOfGameTime) {
    Lightning* arc = makeArc();
    ASSERT_EQ(arc->lightnings.size(), 1u);
    arc->Target = {8, 0, 0};
    EXPECT_TRUE(points(arc).empty());  // nothing before its first frame
    // Three such frames (0.09 s) stay under the redraw interval and four (0.12 s) pass it, so the
    // checks below do not hang on rounding at the limit.
    constexpr float kStep = 0.03f;
    frames(1, kStep);
    ASSERT_EQ(points(arc).size(), 8u);
    EXPECT_FLOAT_EQ(arc->lastUpdateTime, combat::GameClock());
    const float firstDraw = arc->lastUpdateTime;
    const std::vector<glm::vec3> first = points(arc);
    // Only the address is kept. It stays the same after a redraw if the line reuses its buffer for
    // the same number of points.
    const glm::vec3* storage = arc->lightnings[0]->positions().data();

    frames(3, kStep);  // 0.09 s later
    EXPECT_EQ(points(arc), first);
    frames(1, kStep);  // 0.12 s later
    EXPECT_NE(points(arc), first);
    EXPECT_GT(arc->lastUpdateTime, firstDraw);
    EXPECT_EQ(arc->lightnings[0]->positions().data(), storage);  // redrawn in place

    // With the game clock stopped the arc holds still.
    engine.time().setTimeScale(0);
    const std::vector<glm::vec3> held = points(arc);
    // Twenty frames of 0.03 s would be 0.6 s, enough for several redraws if the arc followed frame
    // time instead of game time.
    frames(20, kStep);
    EXPECT_EQ(points(arc), held);
}

TEST_F(WirelessArcTest, EachPolylineIsAnInstanceOfItsOwnThatJittersApart) {
    Lightning* arc = makeArc(2);
    ASSERT_EQ(arc->lightnings.size(), 2u);
    EXPECT_NE(arc->lightnings[0].get(), arc->lightnings[1].get());
    for (const auto& line : arc->lightnings) EXPECT_EQ(line->node()->parent(), arc->node());
    arc->Target = {8, 0, 0};
    frames(1);
    const std::vector<glm::vec3> a = points(arc, 0), b = points(arc, 1);
    ASSERT_EQ(a.size(), 8u);
    ASSERT_EQ(b.size(), 8u);
    // Compared point by point, since two whole vectors already differ when a single point does.
    for (std::size_t k = 0; k < 8; ++k) EXPECT_NE(a[k], b[k]) << "point " << k;

    // A copy of a live arc draws with the copies of its polylines, not with new ones.
    platform::Node* copy = platform::instantiate(*arc->node(), nullptr);
    Lightning* copied = copy->getBehaviour<Lightning>();
    std::vector<LineRenderer*> drawn;
    copy->getBehavioursInChildren(drawn, true);
    // Four would mean that the copy had made new polylines beside the cloned ones. The identity
    // checks below also rule out references left pointing at the original's children.
    ASSERT_EQ(drawn.size(), 2u);
    ASSERT_EQ(copied->lightnings.size(), 2u);
    EXPECT_EQ(copied->lightnings[0].get(), drawn[0]);
    EXPECT_EQ(copied->lightnings[1].get(), drawn[1]);
}

TEST_F(WirelessArcTest, AnArcWithoutAUsablePolylineTemplateDrawsNothing) {
    auto bare = std::make_shared<platform::Template>();  // no line renderer
    for (const auto& prefab : {std::shared_ptr<platform::Template>(), bare}) {
        auto made = arcTemplate();
        // Replaces the usable polyline set by arcTemplate before the arc is instantiated, first
        // with no template at all and then with one lacking a line renderer.
        made->prototype().getBehaviour<Lightning>()->lightningPrefab = prefab;
        Lightning* arc =
            platform::instantiate(made->prototype(), nullptr)->getBehaviour<Lightning>();
        EXPECT_TRUE(arc->lightnings.empty());
        frames(2);
        // Counting children as well catches an instance of the bare template left under the arc
        // without being listed in lightnings.
        EXPECT_EQ(arc->node()->childCount(), 0u);
    }
}

TEST_F(WirelessArcTest, AJunctionBoxShowsAnArcToEachReceiverThatGotEnergy) {
    JunctionBox* box = make<JunctionBox>({50, 50}, 10, 5, false);
    // The template has to be in place before the box's first frame below, and the receivers are
    // added after that.
    box->Lightning = arcTemplate();
    box->node()->setPosition(box->node()->position() + glm::vec3(0, 0, 2));
    frames(1);
    PowerNode* left = make({49, 50}, 10, 0);
    PowerNode* right = make({51, 50}, 10, 10);  // full: gets nothing
    // There is an arc for each receiver in the ring, even the full one; a send only decides which
    // are shown. Arc i belongs to receiver i.
    ASSERT_EQ(box->lightnings.size(), 2u);
    const auto* toLeft = dynamic_cast<const Lightning*>(box->lightnings[0].get());
    const auto* toRight = dynamic_cast<const Lightning*>(box->lightnings[1].get());
    ASSERT_TRUE(toLeft && toRight);

    box->SendToWireless();
    frames(1);
    EXPECT_TRUE(toLeft->node()->activeInHierarchy());
    EXPECT_FALSE(toRight->node()->activeInHierarchy());
    EXPECT_TRUE(points(toRight).empty());
    const std::vector<glm::vec3> drawn = points(toLeft);
    ASSERT_EQ(drawn.size(), 8u);
    const glm::vec3 from = box->node()->position();
    const glm::vec3 step = (left->node()->position() - from) / 8.0f;
    // The ends move by at most 0.3 x 0.5 of a step. The length includes the z gap between box and
    // receiver, as the spacing in CalculateLine does.
    const float endJitter = 0.3f * 0.5f * glm::length(step) + 1e-4f;
    EXPECT_NEAR(drawn.front().x, from.x, endJitter);
    EXPECT_NEAR(drawn.front().y, from.y, endJitter);
    EXPECT_NEAR(drawn.back().x, from.x + 7 * step.x, endJitter);
    EXPECT_NEAR(drawn.back().y, from.y + 7 * step.y, endJitter);
    for (const glm::vec3& p : drawn) EXPECT_FLOAT_EQ(p.z, 1.9f);

    // The box re-aims the hidden arc at a new receiver; shown again from the energy step, it
    // is drawn towards the new receiver at once, not a frame late at the old one.
    left->SetEnergy(10);
    box->SendToWireless();
    // Both receivers are full now, so the send moves nothing and hides the arc itself, with no
    // frame needed.
    EXPECT_FALSE(toLeft->node()->activeSelf());
    platform::engine().destroy(left->node());
    frames(1);
    PowerNode* up = make({50, 51}, 10, 0);
    // The new receiver takes the first place in the ring order, so the arc still called toLeft now
    // serves it.
    ASSERT_EQ(box->wirelessReceivers[0].get(), up);
    right->SetEnergy(10);
    box->SendToWireless();
    ASSERT_TRUE(toLeft->node()->activeSelf());
    const glm::vec3 towardsUp = from + (up->node()->position() - from) * (7.0f / 8.0f);
    // No frame has run since the send, so these points were drawn when the arc was activated. The
    // old bound still fits, as this receiver is also one cell away.
    EXPECT_NEAR(points(toLeft).back().x, towardsUp.x, endJitter);
    EXPECT_NEAR(points(toLeft).back().y, towardsUp.y, endJitter);
}

TEST_F(WirelessArcTest, LineTintPaintsTheWholeLineInTheCurrentColour) {
    platform::Node* node = engine.activeScene().createNode("Tinted");
    LineRenderer* line = node->addBehaviour<LineRenderer>();
    // Starts as a fade from opaque red to transparent blue, so a tint that changed only one key or
    // left alpha alone would show.
    line->colorGradient.keys = {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 0}}};
    LineTint* tint = node->addBehaviour<LineTint>();
    EXPECT_EQ(tint->lineRenderer.get(), line);
    // The second colour shows that the tint is applied again on later frames, not just once.
    for (const glm::vec4 colour : {glm::vec4(0.2f, 0.4f, 0.6f, 0.5f), glm::vec4(1, 1, 0, 0.1f)}) {
        tint->currentColor = colour;
        frames(1);
        ASSERT_EQ(line->colorGradient.keys.size(), 1u);
        EXPECT_EQ(line->colorAt(0), colour);
        EXPECT_EQ(line->colorAt(1), colour);
    }
    // Without a line renderer of its own there is nothing to tint.
    engine.activeScene().createNode("Bare")->addBehaviour<LineTint>();
    frames(1);
}

}  // namespace
