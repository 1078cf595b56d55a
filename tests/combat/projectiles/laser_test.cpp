/*
 * Fires a beam pulse from a barrel and checks where it ends, when its damage lands and how far its
 * penetration varies. The pulse takes position and facing from the barrel while it lives, so
 * turning the barrel turns a beam already fired. Walls carry recording Killables that write to one
 * shared list, each entry timed against the start of the latest pulse. A test therefore calls
 * makeLaser before fireLaser, and entries are meaningful only after fireLaser has stored that
 * start.
 */
#include <memory>
#include <vector>

#include "combat/game_clock.h"
#include "combat/projectiles/laser_shot.h"
#include "platform/render/sprite.h"
#include "projectile_fixture.h"

namespace projectile_testing {
namespace {

using platform::Node;

struct Part {
    float elapsed;
    float amount;
};

// Records each hit with its time into the pulse (kept outside: the records outlive frames).
std::vector<Part> parts;
float pulseStart = 0;
class Sponge : public platform::Cloneable<Sponge, Killable> {
  public:
    void GetDamage(std::span<const float> d) override {
        // Index 3 is where the fixture's damage() puts its single non-zero value.
        parts.push_back({combat::GameClock() - pulseStart, d[3]});
    }
};

class LaserTest : public ProjectileTest {
  protected:
    // A quarter of a second is 6.25 of these steps and half a second 12.5, so rounding cannot push
    // a part into a neighbouring step.
    static constexpr float kStep = 0.04f;  // keeps the part borders off the step times
    Node* barrel = nullptr;
    Node* spark = nullptr;

    void SetUp() override {
        ProjectileTest::SetUp();
        parts.clear();
        barrel = engine.activeScene().createNode("Barrel");
        barrel->setPosition({1, 1, 0});
        barrel->setRotation(-90);  // facing +x
    }

    LaserShot* makeLaser() {
        // Made without body or collider: the barrel places the pulse, it does not fly.
        auto* laser = makeProjectile<LaserShot>(false, 0);
        auto* beam = laser->node()->addBehaviour<platform::LineRenderer>();
        // The beam's points are local to the pulse, so tests map them through transformPoint
        // before comparing them with world positions.
        beam->useWorldSpace = false;
        laser->laserDef.laserRend = beam;
        spark = laser->node()->createChild("Spark");
        spark->setLocalPosition({0, 0, -2});
        spark->addBehaviour<platform::SpriteRenderer>()->sprite =
            std::make_shared<platform::Sprite>();
        laser->laserDef.laserEnd = spark;
        laser->laserDef.LaserWidthOverTime.keys = {{0, 0.05f}, {1, 0.05f}};
        // With no random share the penetration is exact, which lets the end point be checked to
        // 1e-4.
        laser->laserDef.PenetrationRandomnessPercent = 0;
        laser->laserDef.Z_pos = -1;
        laser->def.Damage = damage(100);
        laser->laserState->source = barrel;
        return laser;
    }
    LaserShot* fireLaser(float lifeSpan = 2) {
        auto* laser = fire<LaserShot>({0, 0}, 0, lifeSpan, 0);
        // Needs a laser in the pool, since fire returns null for an empty one. Read after each
        // launch, as the same laser is fired repeatedly and old start times would shift the
        // records.
        pulseStart = laser->laserState->StartTime;
        return laser;
    }
    /// A wall of a square collider at x = 4 on a child, its own Killable on the child only when
    /// asked, and one on the parent.
    Node* wall(bool killableOnCollider = true) {
        Node* holder = engine.activeScene().createNode("Holder");
        // Both Killables write to the same list, so damage that reached the parent as well would
        // show up as extra entries.
        holder->addBehaviour<Sponge>();
        Node* face = holder->createChild("Face");
        face->setPosition({4, 1, 0});
        face->addBehaviour<platform::BoxCollider2D>(glm::vec2(1, 1));
        if (killableOnCollider) face->addBehaviour<Sponge>();
        return face;
    }
};

TEST_F(LaserTest, BeamRunsFromTheBarrelIntoWhatItHitsAndShowsItsSpark) {
    wall();
    LaserShot* laser = makeLaser();
    laser->laserDef.PenetrationDepth = 0.3f;
    fireLaser();
    frames(1);

    Node* pulse = laser->node();
    // The launch put the pulse at the origin; a single frame has moved it to the barrel.
    EXPECT_EQ(pulse->position(), barrel->position());
    EXPECT_FLOAT_EQ(pulse->rotation(), barrel->rotation());
    const auto* beam = laser->laserDef.laserRend.get();
    EXPECT_EQ(beam->GetPosition(0), glm::vec3(0, 0, -1));
    const glm::vec3 end = beam->GetPosition(1);
    EXPECT_FLOAT_EQ(end.z, -1);
    const glm::vec3 endWorld = pulse->transformPoint({end.x, end.y, 0});
    EXPECT_NEAR(endWorld.x, 3.5f + 0.3f, 1e-4f);  // the wall's face plus the penetration
    EXPECT_NEAR(endWorld.y, 1, 1e-4f);
    EXPECT_FALSE(laser->laserState->Miss);

    EXPECT_TRUE(spark->activeSelf());
    EXPECT_NEAR(spark->position().x, 3.8f, 1e-4f);
    EXPECT_FLOAT_EQ(spark->position().z, -2);  // keeps its own depth
    EXPECT_FLOAT_EQ(beam->startWidth, 0.05f);
    EXPECT_FLOAT_EQ(beam->endWidth, 0.05f);
    EXPECT_FLOAT_EQ(laser->laserState->laserEndSprite->color.a, 0.5f);

    // The barrel turns away from the wall: a miss draws the full length and hides the spark.
    barrel->setRotation(0);
    frames(1);
    EXPECT_TRUE(laser->laserState->Miss);
    const glm::vec3 missEnd = beam->GetPosition(1);
    const glm::vec3 missWorld = pulse->transformPoint({missEnd.x, missEnd.y, 0});
    EXPECT_NEAR(missWorld.x, 1, 1e-3f);
    // The miss is drawn 200 units long, from the barrel's y = 1 up to 201.
    EXPECT_NEAR(missWorld.y, 201, 1e-3f);
    EXPECT_FLOAT_EQ(laser->laserState->laserEndSprite->color.a, 0);

    // The pulse ends with its life span, like every projectile.
    frames(120);
    EXPECT_EQ(pool->front(), laser);
}

TEST_F(LaserTest, DealsItsDamageInTimedPartsToTheKillableOnTheHitColliderOnly) {
    engine.time().setFixedDeltaTime(kStep);
    struct Case {
        int iterations;
        // Times are the first steps past each quarter second: 0.25 lies between 0.24 and 0.28, so
        // the second of four parts lands at 0.28. A single part lands at 0.52, the first step past
        // half a second.
        std::vector<Part> expected;
    };
    const Case cases[] = {
        {4, {{0.04f, 25}, {0.28f, 25}, {0.52f, 25}, {0.76f, 25}}},
        {1, {{0.52f, 100}}},
        {0, {{0.52f, 100}}},  // no parts set: the whole once, never a division by zero
    };
    wall();
    LaserShot* laser = makeLaser();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iterations);
        parts.clear();
        laser->laserDef.DamageIterations = c.iterations;
        fireLaser(1.5f);
        // 40 steps are 1.6 s, longer than the 1.5 s life span, so the laser is back in the pool
        // for the next case.
        frames(40, kStep);
        ASSERT_EQ(parts.size(), c.expected.size());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_NEAR(parts[i].elapsed, c.expected[i].elapsed, 1e-3f);
            EXPECT_FLOAT_EQ(parts[i].amount, c.expected[i].amount);
        }
        ASSERT_EQ(pool->front(), laser);
    }
}

TEST_F(LaserTest, AKillableOnlyAboveTheHitColliderTakesNothing) {
    wall(false);
    makeLaser();
    fireLaser();
    // One second, well past the 0.76 s at which the last of four parts lands in the timed test.
    frames(60);
    EXPECT_TRUE(parts.empty());
}

TEST_F(LaserTest, PenetrationVariesWithinItsPercentAtEachActivation) {
    LaserShot* laser = makeLaser();
    laser->laserDef.PenetrationRandomnessPercent = 50;
    float low = 1, high = 0;
    for (int i = 0; i < 40; ++i) {
        // Activation alone draws a new penetration, so no launch is needed here.
        laser->node()->setActive(true);
        low = std::min(low, laser->laserState->currentPenetration);
        high = std::max(high, laser->laserState->currentPenetration);
        laser->node()->setActive(false);
    }
    // The bounds are 0.2 give or take 50 percent; the spread checked below must exceed half of
    // that range.
    EXPECT_GE(low, 0.1f);
    EXPECT_LE(high, 0.3f);
    EXPECT_GT(high - low, 0.1f);
    EXPECT_FALSE(spark->activeSelf());
}

}  // namespace
}  // namespace projectile_testing
