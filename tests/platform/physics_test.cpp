/*
 * Tests 2D physics through a running engine: contact and trigger hooks, layer filtering, ray casts
 * and overlaps, outlines cut into pieces, and bodies that move together with their nodes. Tests
 * build nodes with the fixture's helpers, attach a ContactLog where hooks matter, step frames, and
 * then count or look up the collected events. Layers and the trigger-query flag are global, so
 * SetUp resets them, while the event log belongs to the fixture and starts empty. The fixed step
 * equals the frame length, so at time scale 1 a frame is one physics step and expected positions
 * follow from the frame count.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/clone.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace platform {
namespace {

// The names are copied while the hook runs, because the nodes may be gone by the time a test reads
// the log. For trigger hooks, which carry no contact data, collision keeps its defaults.
struct Event {
    std::string hook;
    std::string self;
    std::string other;  // "<gone>" when the other collider no longer exists
    Collision collision;
};

// Writes every contact and trigger hook it receives to a shared log.
class ContactLog : public Cloneable<ContactLog> {
  public:
    // The log is borrowed, not owned, and copies of this behaviour write to the same one.
    ContactLog(std::vector<Event>* log, std::string tag) : log_(log), tag_(std::move(tag)) {}
    void onCollisionEnter(const Collision& c) override { add("enter", *c.collider, c); }
    void onCollisionExit(const Collision& c) override { add("exit", *c.collider, c); }
    void onTriggerEnter(Collider& other) override { add("triggerEnter", other, {}); }
    void onTriggerExit(Collider& other) override { add("triggerExit", other, {}); }

  private:
    void add(const char* hook, const Collider& other, const Collision& c) {
        log_->push_back({hook, tag_, other.node() ? other.node()->name() : "<gone>", c});
    }
    std::vector<Event>* log_;
    std::string tag_;
};

// Turns another behaviour off from inside its own contact hook.
class Silencer : public Cloneable<Silencer> {
  public:
    // Has to be set before the first contact; the hook uses it without a null check.
    Behaviour* target = nullptr;
    void onCollisionEnter(const Collision&) override { target->setEnabled(false); }
};

class PhysicsTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        Layers::reset();
        Physics2D::setQueriesHitTriggers(true);
        // Makes each frame of kFrame run one step. Checks such as "x is 1/60 after one frame at
        // speed 1" depend on it.
        engine.time().setFixedDeltaTime(kFrame);
    }
    void TearDown() override { Layers::reset(); }

    // The position is in world space even when a parent is given: a hull placed at (2, 0) under a
    // ship at (2, 0) ends up with a local offset of zero.
    static Node* place(Scene& s, const char* name, glm::vec2 at, Node* parent = nullptr) {
        Node* n = s.createNode(name, parent);
        n->setPosition({at, 0});
        return n;
    }
    static BoxCollider2D* box(Node* n, glm::vec2 size = {1, 1}) {
        return n->addBehaviour<BoxCollider2D>(size);
    }
    static RigidBody2D* body(Node* n, glm::vec2 velocity = {0, 0}) {
        auto* rb = n->addBehaviour<RigidBody2D>();
        rb->setVelocity(velocity);
        return rb;
    }
    // Events are tagged with the node's name at this moment, so nodes logged in the same test need
    // different names for count() and find() to tell them apart.
    void logOn(Node* n) { n->addBehaviour<ContactLog>(&log, n->name()); }
    int count(const std::string& hook, const std::string& self) const {
        int c = 0;
        for (const Event& e : log) c += e.hook == hook && e.self == self;
        return c;
    }
    // Gives the first match, or null if there is none. The pointer leads into the log's storage
    // and may dangle once another event is added, so read it before stepping further frames.
    const Event* find(const std::string& hook, const std::string& self) const {
        for (const Event& e : log) {
            if (e.hook == hook && e.self == self) return &e;
        }
        return nullptr;
    }
    // The active scene's world only. Nodes kept across scene loads live in the persistent scene's
    // own world.
    PhysicsWorld& world() { return engine.activeScene().physics(); }

    std::vector<Event> log;
};

// --- contacts -------------------------------------------------------------------------

// A ball rolling from the right into a wall fixed at the origin.
TEST_F(PhysicsTest, CollisionEntersOnceOnBothSidesWithPointsNormalsAndRelativeVelocity) {
    Node* ball = nullptr;
    scene([&](Scene& s) {
        Node* wall = place(s, "Wall", {0, 0});
        box(wall);
        logOn(wall);
        ball = place(s, "Ball", {2, 0});
        ball->addBehaviour<CircleCollider2D>(0.25f);
        body(ball, {-5, 0});
        logOn(ball);
    });
    // The ball's edge starts at 1.75 and the wall's face is at 0.5, so the gap of 1.25 closes in
    // 0.25 s at speed 5, about 15 frames. The rest of the 30 show that a lasting contact isn't
    // entered again.
    frames(30);
    ASSERT_EQ(count("enter", "Wall"), 1);
    ASSERT_EQ(count("enter", "Ball"), 1);
    EXPECT_EQ(count("exit", "Ball"), 0);

    const Collision& atBall = find("enter", "Ball")->collision;
    EXPECT_EQ(find("enter", "Ball")->other, "Wall");
    EXPECT_EQ(atBall.rigidbody, nullptr);  // the wall has no body
    ASSERT_EQ(atBall.contactCount, 1);
    // The contact lies on the wall's right face, half the box's width of 1 from its centre.
    EXPECT_NEAR(atBall.points[0].x, 0.5f, 0.05f);
    EXPECT_NEAR(atBall.points[0].y, 0.0f, 1e-3f);
    // Away from what was hit: the ball bounces back to the right, the wall is pushed left.
    EXPECT_NEAR(atBall.normal.x, 1.0f, 1e-4f);
    EXPECT_NEAR(find("enter", "Wall")->collision.normal.x, -1.0f, 1e-4f);
    // Velocity of the other side minus one's own. For the ball that is 0 - (-5) = 5, for the wall
    // -5 - 0 = -5.
    EXPECT_NEAR(atBall.relativeVelocity.x, 5.0f, 1e-3f);
    EXPECT_NEAR(find("enter", "Wall")->collision.relativeVelocity.x, -5.0f, 1e-3f);
    EXPECT_EQ(find("enter", "Wall")->collision.rigidbody, ball->getBehaviour<RigidBody2D>());

    // Taken away by code: the contact ends once, at the next step.
    ball->setPosition({10, 0, 0});
    frames(3);
    EXPECT_EQ(count("exit", "Ball"), 1);
    EXPECT_EQ(count("exit", "Wall"), 1);
    // By the time of the exit nothing touches any more, so there are no points to report.
    EXPECT_EQ(find("exit", "Ball")->collision.contactCount, 0);
}

// One combination of layers and flags, with the number of enter hooks that each of the two sides
// should get.
struct LayerCase {
    const char* name;
    const char* wallLayer;
    const char* ballLayer;
    bool turnOffBullets;  // MyBullets x EnemyBullets off
    bool wallIsTrigger;
    int collisions;
    int triggers;
};

class PhysicsLayerTest : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(PhysicsLayerTest, MatrixAndTriggersDecideWhatTouches) {
    const LayerCase& c = GetParam();
    // The matrix is changed before the scene exists, so the rule already holds for the first step.
    if (c.turnOffBullets) {
        Layers::setCollision(Layers::NameToLayer("MyBullets"), Layers::NameToLayer("EnemyBullets"),
                             false);
    }
    Node* ball = nullptr;
    scene([&](Scene& s) {
        Node* wall = place(s, "Wall", {0, 0});
        wall->setLayer(Layers::NameToLayer(c.wallLayer));
        box(wall)->setIsTrigger(c.wallIsTrigger);
        logOn(wall);
        ball = place(s, "Ball", {2, 0});
        ball->setLayer(Layers::NameToLayer(c.ballLayer));
        ball->addBehaviour<CircleCollider2D>(0.25f);
        body(ball, {-5, 0});
        logOn(ball);
    });
    // In these 60 frames an unhindered ball travels 5 units, from x = 2 to -3. It clears the
    // wall's far side when its centre passes -0.75, after 2.75 units or 33 frames, which leaves
    // time for the exit of a trigger overlap.
    frames(60);
    EXPECT_EQ(count("enter", "Wall"), c.collisions);
    EXPECT_EQ(count("enter", "Ball"), c.collisions);
    EXPECT_EQ(count("triggerEnter", "Wall"), c.triggers);
    EXPECT_EQ(count("triggerEnter", "Ball"), c.triggers);
    // Only a solid contact stops the ball; through a trigger it leaves again.
    EXPECT_EQ(ball->position().x > 0, c.collisions == 1);
    EXPECT_EQ(count("triggerExit", "Ball"), c.triggers);
}

// OffPairOnlyAffectsItself puts one layer of the switched-off pair against Default and still
// expects a collision. TriggerOnOffPair shows that the matrix silences triggers too, and in either
// order of the two layers. The name of each case becomes part of the test's name, so it must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsLayerTest,
    ::testing::Values(LayerCase{"SameLayer", "Default", "Default", false, false, 1, 0},
                      LayerCase{"PairLeftOn", "MyBullets", "EnemyBullets", false, false, 1, 0},
                      LayerCase{"PairTurnedOff", "MyBullets", "EnemyBullets", true, false, 0, 0},
                      LayerCase{"OffPairOnlyAffectsItself", "Default", "EnemyBullets", true, false,
                                1, 0},
                      LayerCase{"Trigger", "Default", "MyBullets", false, true, 0, 1},
                      LayerCase{"TriggerOnOffPair", "EnemyBullets", "MyBullets", true, true, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ChangingLayersTheMatrixOrTheTriggerFlagRestartsContacts) {
    Node* ball = nullptr;
    scene([&](Scene& s) {
        Node* wall = place(s, "Wall", {0, 0});
        box(wall);
        logOn(wall);
        // The box of width 0.5 reaches from 0.35 to 0.85 and so overlaps the wall, which ends at
        // 0.5. Nothing moves while it is a trigger, so later exits and enters can only come from
        // the changed settings.
        ball = place(s, "Ball", {0.6f, 0});
        box(ball, {0.5f, 0.5f})->setIsTrigger(true);
        body(ball);
    });
    frames(2);
    ASSERT_EQ(count("triggerEnter", "Wall"), 1);
    ball->setLayer(Layers::add("Ghost"));
    // The wall was never given a layer and sits on layer 0, so this pair decides whether the two
    // touch.
    Layers::setCollision(0, Layers::NameToLayer("Ghost"), false);
    frames(2);
    EXPECT_EQ(count("triggerExit", "Wall"), 1);
    Layers::setCollision(0, Layers::NameToLayer("Ghost"), true);
    frames(2);
    EXPECT_EQ(count("triggerEnter", "Wall"), 2);
    // A trigger turned solid ends the overlap and starts a collision.
    ball->getBehaviour<Collider>()->setIsTrigger(false);
    frames(2);
    EXPECT_EQ(count("triggerExit", "Wall"), 2);
    // The exit of the trigger and the enter of the collision are separate events for the same pair
    // of colliders.
    EXPECT_EQ(count("enter", "Wall"), 1);
}

TEST_F(PhysicsTest, HooksReachTheColliderNodeAndTheBodyNodeButOnlyActiveBehaviours) {
    Node* ship = nullptr;
    scene([&](Scene& s) {
        ship = place(s, "Ship", {2, 0});
        body(ship, {-5, 0});
        // The collider sits on the child and the body on the ship, so one contact has to reach
        // both nodes.
        Node* hull = place(s, "Hull", {2, 0}, ship);
        hull->addBehaviour<CircleCollider2D>(0.25f);
        logOn(hull);
        logOn(ship);
        Node* wall = place(s, "Wall", {0, 0});
        box(wall);
        // The first hook switches off the log that would come after it.
        auto* silencer = wall->addBehaviour<Silencer>();
        logOn(wall);
        // The log was added last, so it is at the back of the list, behind the silencer whose hook
        // runs first.
        silencer->target = wall->behaviours().back().get();
    });
    frames(30);
    EXPECT_EQ(count("enter", "Hull"), 1);
    EXPECT_EQ(count("enter", "Ship"), 1);
    // The ship's own node has no collider. ownCollider tells its hook which part of the ship was
    // hit.
    EXPECT_EQ(find("enter", "Ship")->collision.ownCollider,
              ship->find("Hull")->getBehaviour<Collider>());
    // The wall's log was turned off while the same contact was being handed out, and must be left
    // out at once.
    EXPECT_EQ(count("enter", "Wall"), 0);
}

TEST_F(PhysicsTest, ExitsOfDisabledAndDestroyedCollidersReachTheOtherSide) {
    Node* zone = nullptr;
    Node* a = nullptr;
    Node* b = nullptr;
    scene([&](Scene& s) {
        zone = place(s, "Zone", {0, 0});
        // A half-size of 2 covers both crates at x = -1 and 1, while the crates themselves stay
        // apart.
        box(zone, {4, 4})->setIsTrigger(true);
        logOn(zone);
        a = place(s, "A", {-1, 0});
        box(a, {0.5f, 0.5f});
        body(a);
        b = place(s, "B", {1, 0});
        box(b, {0.5f, 0.5f});
        body(b);
    });
    frames(1);
    ASSERT_EQ(count("triggerEnter", "Zone"), 2);

    // Two ways to leave the zone: A's collider is switched off but its node lives on, so its name
    // can still be read, whereas B is destroyed and its exit must arrive without a node.
    a->getBehaviour<Collider>()->setEnabled(false);
    engine.destroy(b);
    frames(1);  // b goes at the end of this frame
    frames(1);
    ASSERT_EQ(count("triggerExit", "Zone"), 2);
    std::vector<std::string> others;
    for (const Event& e : log) {
        if (e.hook == "triggerExit") others.push_back(e.other);
    }
    EXPECT_EQ(others, (std::vector<std::string>{"A", "<gone>"}));
    // Only the zone's collider is left: A's is disabled and B's is destroyed.
    EXPECT_EQ(world().colliderCount(), 1u);
    EXPECT_EQ(world().bodyCount(), 1u);  // a's body stays, without its collider
}

TEST_F(PhysicsTest, MovingAColliderWithoutABodyKeepsItsContacts) {
    Node* zone = nullptr;
    scene([&](Scene& s) {
        zone = place(s, "Zone", {0, 0});
        box(zone, {4, 4})->setIsTrigger(true);
        logOn(zone);
        Node* crate = place(s, "Crate", {0, 0});
        box(crate, {0.5f, 0.5f});
        body(crate);
    });
    // Long enough for the crate to fall asleep.
    for (int i = 0; i < 60; ++i) {
        // The zone drifts to x = 0.59 at most, where it still reaches from -1.41 to 2.59 and fully
        // covers the crate. Any exit or second enter would mean that the move had rebuilt the
        // contact.
        zone->setPosition({0.01f * static_cast<float>(i), 0, 0});
        frames(1);
    }
    EXPECT_EQ(count("triggerEnter", "Zone"), 1);
    EXPECT_EQ(count("triggerExit", "Zone"), 0);
    // The jump must end the contact, even though the crate itself never moved and may be asleep.
    zone->setPosition({100, 0, 0});
    frames(2);
    EXPECT_EQ(count("triggerExit", "Zone"), 1);
    // The zone now spans 98 to 102, so this point near its right edge shows that queries see the
    // new place.
    EXPECT_EQ(Physics2D::OverlapPoint({101.9f, 0}), zone->getBehaviour<Collider>());
}

TEST_F(PhysicsTest, CopiesOfBodiesAndCollidersGetTheirOwnPlaceInTheWorld) {
    Template ship;
    auto* rb = ship.prototype().addBehaviour<RigidBody2D>();
    rb->setVelocity({3, 0});
    rb->setMass(2);
    // As triggers the copies don't push one another, so a and its copy c may share one spot.
    box(&ship.prototype())->setIsTrigger(true);
    scene();
    Node* a = ship.instantiate(nullptr, {0, 0, 0}, 0);
    Node* b = ship.instantiate(nullptr, {0, 5, 0}, 0);
    // At speed 3, half a second takes a and b to 1.5. Another 30 frames later b has done 60 frames
    // and is at 3, and c, which started at 1.5, is there as well.
    frames(30);
    Node* c = instantiate(*a, nullptr);  // a copy of a live node, made while it is in the world
    // Counts a, b and c. The template's prototype has a body and a collider too, but takes no
    // place in the world.
    EXPECT_EQ(world().bodyCount(), 3u);
    EXPECT_EQ(world().colliderCount(), 3u);
    engine.destroy(a);
    frames(30);
    EXPECT_NEAR(b->position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(b->position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(c->position().x, 3.0f, 1e-3f);  // copied at 1.5, with the authored velocity
    EXPECT_FLOAT_EQ(c->getBehaviour<RigidBody2D>()->mass(), 2.0f);
    EXPECT_TRUE(c->getBehaviour<Collider>()->isTrigger());
    // Destroying a removes its body alone. Had c shared it, c would have stopped and this count
    // would be lower.
    EXPECT_EQ(world().bodyCount(), 2u);
}

// --- ray casts and overlaps -----------------------------------------------------------

class PhysicsQueryTest : public PhysicsTest {
  protected:
    // Boxes of size 1 at x = 2, 4, 6 on Default, MyBullets and EnemyBullets; a trigger at 8.
    void build() {
        scene([](Scene& s) {
            const char* layers[] = {"Default", "MyBullets", "EnemyBullets"};
            for (int i = 0; i < 3; ++i) {
                Node* n = place(s, layers[i], {2.0f * static_cast<float>(i + 1), 0});
                n->setLayer(Layers::NameToLayer(layers[i]));
                box(n);
            }
            // This node keeps the default layer, so a mask that includes Default lets the trigger
            // through as well.
            box(place(s, "Trigger", {8, 0}))->setIsTrigger(true);
        });
    }
    static std::vector<std::string> names(const std::vector<RaycastHit2D>& hits) {
        std::vector<std::string> out;
        for (const RaycastHit2D& h : hits) out.push_back(h.node()->name());
        return out;
    }
};

TEST_F(PhysicsQueryTest, RaycastFindsTheFirstHitWithinMaskAndDistance) {
    build();
    // The direction has length 2 but counts as a direction only: distance is still in world units.
    // The first box's face is at 2 - 0.5 = 1.5, which is 0.15 of the maximum of 10.
    const RaycastHit2D first = Physics2D::Raycast({0, 0}, {2, 0}, 10);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.node()->name(), "Default");
    EXPECT_NEAR(first.point.x, 1.5f, 0.02f);
    EXPECT_NEAR(first.normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(first.distance, 1.5f, 0.02f);
    EXPECT_NEAR(first.fraction, 0.15f, 0.002f);
    EXPECT_EQ(first.rigidbody, nullptr);

    const std::uint32_t noDefault = Layers::kAllLayers & ~Layers::GetMask({"Default"});
    const RaycastHit2D masked = Physics2D::Raycast({0, 0}, {1, 0}, 10, noDefault);
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked.node()->name(), "MyBullets");

    // Four ways to hit nothing: stopping 0.1 short of the face at 1.5, looking away from the
    // boxes, a direction of zero length, and an empty mask.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.4f));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 10, 0));
}

TEST_F(PhysicsQueryTest, RaycastAllSortsEveryHitAndHonoursMaskAndTriggerFlag) {
    build();
    std::vector<RaycastHit2D> hits;
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 100, Layers::kAllLayers, hits), 4u);
    EXPECT_EQ(names(hits),
              (std::vector<std::string>{"Default", "MyBullets", "EnemyBullets", "Trigger"}));
    // The same vector is passed again. It must be refilled rather than appended to, or the four
    // earlier hits would still be in the list.
    Physics2D::RaycastAll({0, 0}, {1, 0}, 100, Layers::GetMask({"Default", "EnemyBullets"}), hits);
    EXPECT_EQ(names(hits), (std::vector<std::string>{"Default", "EnemyBullets", "Trigger"}));
    // The flag governs overlaps as well as rays, so the point inside the trigger finds nothing
    // below.
    Physics2D::setQueriesHitTriggers(false);
    EXPECT_EQ(names(Physics2D::RaycastAll({0, 0}, {1, 0})),
              (std::vector<std::string>{"Default", "MyBullets", "EnemyBullets"}));
    EXPECT_EQ(Physics2D::OverlapPoint({8, 0}), nullptr);
}

TEST_F(PhysicsQueryTest, OverlapCircleAndPoint) {
    build();
    // The boxes nearby end at 2.5 and begin at 3.5. Radius 0.5 reaches from 2.4 to 3.4 and touches
    // only the first; radius 0.3 reaches from 2.6 to 3.2 and stays in the gap. With a mask for the
    // second box alone, the larger circle finds nothing either.
    ASSERT_NE(Physics2D::OverlapCircle({2.9f, 0}, 0.5f), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({2.9f, 0}, 0.5f)->node()->name(), "Default");
    EXPECT_EQ(Physics2D::OverlapCircle({2.9f, 0}, 0.3f), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({2.9f, 0}, 0.5f, Layers::GetMask({"MyBullets"})), nullptr);
    ASSERT_NE(Physics2D::OverlapPoint({4.2f, 0.3f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({4.2f, 0.3f})->node()->name(), "MyBullets");
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), nullptr);
}

struct OutlineCase {
    const char* name;
    std::vector<glm::vec2> points;
    // When false, the collider must log one error and build no shapes, and the two points below
    // aren't read.
    bool usable;
    glm::vec2 inside;
    glm::vec2 outside;  // within the outline's bounds but not in it
};

class PhysicsOutlineTest : public PhysicsTest, public ::testing::WithParamInterface<OutlineCase> {};

// Corners run counter-clockwise from (radius, 0), and the first isn't repeated at the end. For 20
// corners, each is 18 degrees after the last.
std::vector<glm::vec2> regularPolygon(int corners, float radius) {
    std::vector<glm::vec2> out;
    for (int i = 0; i < corners; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(corners);
        out.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return out;
}

TEST_P(PhysicsOutlineTest, LargeAndConcaveOutlinesAreCutUpAndBrokenOnesRejected) {
    const OutlineCase& c = GetParam();
    // Errors are counted only while the scene is built, since that is when the outline is checked.
    // The callback refers to this local, so it is unsubscribed before the test goes on.
    int errors = 0;
    const int sub =
        Log::subscribe([&](const LogEntry& e) { errors += e.level == LogLevel::Error; });
    PolygonCollider2D* poly = nullptr;
    scene(
        [&](Scene& s) { poly = s.createNode("Poly")->addBehaviour<PolygonCollider2D>(c.points); });
    Log::unsubscribe(sub);
    EXPECT_EQ(errors, c.usable ? 0 : 1);
    EXPECT_EQ(poly->shapeCount() > 0, c.usable);
    if (!c.usable) return;
    EXPECT_EQ(Physics2D::OverlapPoint(c.inside), poly);
    EXPECT_EQ(Physics2D::OverlapPoint(c.outside), nullptr);
    // A ray through several pieces still reports the collider once.
    EXPECT_EQ(Physics2D::RaycastAll({-10, c.inside.y}, {1, 0}).size(), 1u);
}

// ClockwiseTriangle shows that the winding may run either way. Pentagram and SelfCrossing have
// edges that cross, Flat has no area, and TwoPoints has too few corners. For TwentyCorners, (1.9,
// 0.1) is 1.903 from the centre and inside, while (1.9, 1.9) is 2.69 away and lies in the empty
// corner of the bounds.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsOutlineTest,
    ::testing::Values(
        OutlineCase{"Square", {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, true, {0.9f, 0.9f}, {2, 0}},
        OutlineCase{
            "ClockwiseTriangle", {{0, 0}, {0, 2}, {2, 0}}, true, {0.3f, 0.3f}, {1.5f, 1.5f}},
        OutlineCase{"TwentyCorners", regularPolygon(20, 2), true, {1.9f, 0.1f}, {1.9f, 1.9f}},
        OutlineCase{"Pentagram",
                    {{0, 2}, {1.2f, -1.6f}, {-1.9f, 0.6f}, {1.9f, 0.6f}, {-1.2f, -1.6f}},
                    false,
                    {},
                    {}},
        // An L: the notch at the top right is outside.
        OutlineCase{"ConcaveL",
                    {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
                    true,
                    {1.8f, 0.5f},
                    {1.5f, 1.5f}},
        OutlineCase{"SelfCrossing", {{0, 0}, {2, 2}, {2, 0}, {0, 1}}, false, {}, {}},
        OutlineCase{"Flat", {{0, 0}, {1, 0}, {2, 0}}, false, {}, {}},
        OutlineCase{"TwoPoints", {{0, 0}, {1, 1}}, false, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, AnOutlineCutIntoPiecesEntersAndExitsOnce) {
    Node* crate = nullptr;
    PolygonCollider2D* zone = nullptr;
    scene([&](Scene& s) {
        Node* z = place(s, "Zone", {0, 0});
        zone = z->addBehaviour<PolygonCollider2D>(regularPolygon(20, 2));
        zone->setIsTrigger(true);
        logOn(z);
        crate = place(s, "Crate", {1.6f, 0});  // where all the fan's pieces meet
        box(crate, {0.5f, 0.5f});
        body(crate);
        logOn(crate);
    });
    // The test means something only if there are several pieces, so stop here if the outline came
    // out as fewer than three.
    ASSERT_GE(zone->shapeCount(), 3u);
    frames(2);
    // The crate overlaps more than one piece at once. Contacts have to be counted per pair of
    // colliders, or each piece would bring an enter of its own.
    EXPECT_EQ(count("triggerEnter", "Zone"), 1);
    EXPECT_EQ(count("triggerEnter", "Crate"), 1);
    crate->setPosition({10, 0, 0});
    frames(2);
    EXPECT_EQ(count("triggerExit", "Zone"), 1);
    EXPECT_EQ(count("triggerExit", "Crate"), 1);
}

// --- bodies and their nodes -----------------------------------------------------------

TEST_F(PhysicsTest, NodeFollowsItsBodyAndCodeMovesTeleportTheBody) {
    Node* ship = nullptr;
    Node* carrier = nullptr;
    RigidBody2D* rb = nullptr;
    scene([&](Scene& s) {
        carrier = place(s, "Carrier", {0, 0});
        ship = place(s, "Ship", {0, 0}, carrier);
        // Physics works in x and y only. The depth of 3 is set to check that writing the body's
        // movement back to the node leaves z alone.
        ship->setLocalPosition({0, 0, 3});
        box(ship);
        rb = body(ship, {1, 0});
        // Without drag, 90 degrees per second for 60 frames gives the quarter turn expected below.
        rb->setAngularDrag(0);
        rb->setAngularVelocity(90);
    });
    frames(60);
    EXPECT_NEAR(ship->position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(ship->position().y, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(ship->position().z, 3.0f);
    EXPECT_NEAR(ship->rotation(), 90.0f, 0.05f);
    EXPECT_NEAR(rb->position().x, 1.0f, 1e-3f);

    // The node was moved by code, so the next step must start from here instead of putting the
    // node back where the body was.
    ship->setPosition({10, 5, 3});
    frames(1);
    EXPECT_NEAR(rb->position().x, 10.0f + 1.0f / 60.0f, 1e-4f);  // velocity kept
    EXPECT_NEAR(rb->position().y, 5.0f, 1e-4f);
    // Moving a parent by code carries the body along.
    carrier->setPosition({0, 10, 0});
    frames(1);
    // The ship's local y is 5 from the earlier move; with the carrier now at y = 10, that makes
    // 15.
    EXPECT_NEAR(rb->position().y, 15.0f, 1e-4f);
    EXPECT_NEAR(ship->position().y, 15.0f, 1e-4f);
    EXPECT_EQ(Physics2D::OverlapPoint({rb->position().x, 15}), ship->getBehaviour<Collider>());

    // Placing the body itself moves the node along at once.
    rb->setPosition({-4, -4});
    rb->setRotation(30);
    EXPECT_EQ(glm::vec2(ship->position()), glm::vec2(-4, -4));
    EXPECT_FLOAT_EQ(ship->position().z, 3.0f);
    EXPECT_NEAR(ship->rotation(), 30.0f, 1e-4f);
    EXPECT_NEAR(rb->position().x, -4.0f, 1e-5f);
    EXPECT_NEAR(rb->rotation(), 30.0f, 1e-4f);
    EXPECT_EQ(Physics2D::OverlapPoint({-4, -4}), ship->getBehaviour<Collider>());

    // Scaling the body's node scales its outlines from the next step on.
    EXPECT_EQ(Physics2D::OverlapPoint({-3.1f, -4}), nullptr);
    // The point tested is 0.9 from the centre. The unit box, turned by 30 degrees, reaches only
    // about 0.58 in that direction; at twice the size it reaches about 1.15.
    ship->setLocalScale({2, 2, 1});
    rb->setVelocity({0, 0});
    frames(1);
    EXPECT_EQ(Physics2D::OverlapPoint({-3.1f, -4}), ship->getBehaviour<Collider>());
}

TEST_F(PhysicsTest, TimeScaleZeroRunsNoStep) {
    Node* ship = nullptr;
    scene([&](Scene& s) {
        ship = place(s, "Ship", {0, 0});
        box(ship);
        body(ship, {1, 0});
    });
    engine.time().setTimeScale(0);
    frames(30);
    EXPECT_EQ(ship->position().x, 0.0f);
    engine.time().setTimeScale(1);
    frames(1);
    // Exactly one step's worth of movement: the 30 paused frames mustn't have saved up time to be
    // caught up on now.
    EXPECT_NEAR(ship->position().x, 1.0f / 60.0f, 1e-5f);
}

TEST_F(PhysicsTest, SetMassHoldsWhateverTheCollidersWhileAutoMassFollowsThem) {
    RigidBody2D* rb = nullptr;
    BoxCollider2D* hull = nullptr;
    Node* ship = nullptr;
    scene([&](Scene& s) {
        ship = place(s, "Ship", {0, 0});
        rb = body(ship);
        hull = box(ship, {2, 2});
        // Turns the mass into a fixed value, so the new density and the extra box that follow must
        // not change it.
        rb->setMass(5);
    });
    EXPECT_FLOAT_EQ(rb->mass(), 5.0f);
    hull->setDensity(3);
    box(ship->createChild("Extra"));
    EXPECT_FLOAT_EQ(rb->mass(), 5.0f);

    rb->addForce({60, 0});
    frames(1);
    // A force acts over the step: 60 / 5 = 12 units per second squared, for 1/60 s, gives 0.2.
    EXPECT_NEAR(rb->velocity().x, 60.0f / 5.0f / 60.0f, 1e-5f);
    rb->addForce({10, 0}, ForceMode2D::Impulse);
    // An impulse changes the velocity at once, without a frame: 10 / 5 = 2 on top of the 0.2.
    EXPECT_NEAR(rb->velocity().x, 0.2f + 2.0f, 1e-5f);

    rb->setUseAutoMass(true);
    // Mass is area times density: the hull's 2 x 2 at density 3 gives 12, and the extra unit box
    // adds 1.
    EXPECT_NEAR(rb->mass(), 2 * 2 * 3 + 1, 1e-4f);
    hull->setOffset({1, 0});  // shifts 12 of 13 mass units to x + 1
    // The extra box stays centred on the body, so the centre of mass moves by 12 x 1 / 13, about
    // 0.92.
    EXPECT_NEAR(rb->worldCenterOfMass().x - rb->position().x, 12.0f / 13.0f, 1e-4f);
}

TEST_F(PhysicsTest, KinematicMovePositionLandsExactlyAndPushesDynamicBodies) {
    RigidBody2D* pusher = nullptr;
    Node* crate = nullptr;
    scene([&](Scene& s) {
        Node* p = place(s, "Pusher", {0, 0});
        box(p);
        pusher = body(p);
        pusher->setIsKinematic(true);
        crate = place(s, "Crate", {1.2f, 0});
        box(crate, {0.5f, 0.5f});
        body(crate);
    });
    for (int i = 1; i <= 30; ++i) {
        // Gives a target for the coming step. The node must arrive there in that same frame, which
        // the assertion checks on each round.
        pusher->MovePosition({0.05f * static_cast<float>(i), 0});
        pusher->MoveRotation(0);
        frames(1);
        ASSERT_FLOAT_EQ(pusher->node()->position().x, 0.05f * static_cast<float>(i));
    }
    // Moving to a target must leave no lasting speed behind, or the pusher would drift on after
    // the last call.
    EXPECT_EQ(pusher->velocity(), glm::vec2(0, 0));
    // The pusher ends at 1.5 with its face at 2.0, so a crate of half-width 0.25 belongs at about
    // 2.25. The bound of 2.2 leaves room for a slight overlap.
    EXPECT_GT(crate->position().x, 2.2f);  // pushed along ahead of the pusher
}

TEST_F(PhysicsTest, ReparentedColliderMovesToTheNearestBody) {
    RigidBody2D* a = nullptr;
    RigidBody2D* b = nullptr;
    Node* part = nullptr;
    scene([&](Scene& s) {
        Node* na = place(s, "A", {0, 0});
        a = body(na);
        a->setUseAutoMass(true);
        Node* nb = place(s, "B", {10, 0});
        b = body(nb);
        b->setUseAutoMass(true);
        box(nb, {0.5f, 0.5f});
        part = place(s, "Part", {1, 0}, na);
        box(part);
    });
    EXPECT_EQ(part->getBehaviour<Collider>()->attachedRigidbody(), a);
    // The unit box on the child supplies all of A's mass, since A has no collider on its own node.
    EXPECT_NEAR(a->mass(), 1.0f, 1e-4f);

    part->setParent(b->node(), false);  // now at (11, 0)
    frames(1);
    Collider* c = part->getBehaviour<Collider>();
    EXPECT_EQ(c->attachedRigidbody(), b);
    // B's own box of 0.5 x 0.5 weighs 0.25, and the part brings 1.
    EXPECT_NEAR(b->mass(), 1.25f, 1e-4f);
    EXPECT_EQ(Physics2D::OverlapPoint({11, 0}), c);
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), nullptr);
    // Ten frames at speed 6 move the body by 1, and the part must ride along from (11, 0) to (11,
    // 1).
    b->setVelocity({0, 6});
    frames(10);
    EXPECT_EQ(Physics2D::OverlapPoint({11, 1}), c);

    part->setParent(nullptr);  // to the top: fixed in the world where it is
    frames(1);
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    b->setVelocity({0, 0});
    frames(5);
    // B moved on during the frame after the split, before it was stopped. The part must have
    // stayed at y = 1, so it was detached before that step.
    EXPECT_NEAR(part->position().y, 1.0f, 1e-4f);
    EXPECT_EQ(Physics2D::OverlapPoint(glm::vec2(part->position())), c);
}

TEST_F(PhysicsTest, DeactivationAndDestructionTakeBodiesOutOfTheWorld) {
    Node* ship = nullptr;
    RigidBody2D* rb = nullptr;
    scene([&](Scene& s) {
        ship = place(s, "Ship", {0, 0});
        rb = body(ship, {0, 2});
        box(ship->createChild("Hull"));
        box(place(s, "Rock", {5, 5}));
    });
    EXPECT_EQ(world().bodyCount(), 1u);
    EXPECT_EQ(world().colliderCount(), 2u);
    ship->setActive(false);
    // The body and the child's collider leave at once, without a frame in between; only the rock
    // is left.
    EXPECT_EQ(world().bodyCount(), 0u);
    EXPECT_EQ(world().colliderCount(), 1u);
    frames(10);
    EXPECT_EQ(ship->position().y, 0.0f);
    ship->setActive(true);
    frames(1);
    // The velocity outlasts the time out of the world. The frames spent inactive add no movement,
    // so the ship has gone just 2/60.
    EXPECT_NEAR(rb->velocity().y, 2.0f, 1e-5f);
    EXPECT_NEAR(ship->position().y, 2.0f / 60.0f, 1e-5f);

    // Without its body the hull stays in the world, fixed where it is.
    rb->setEnabled(false);
    EXPECT_EQ(ship->find("Hull")->getBehaviour<Collider>()->attachedRigidbody(), nullptr);
    EXPECT_EQ(world().colliderCount(), 2u);

    engine.destroy(ship);
    frames(1);
    EXPECT_EQ(world().bodyCount(), 0u);
    // The hull goes with its ship even though it had lost its body; what remains is the rock.
    EXPECT_EQ(world().colliderCount(), 1u);
}

TEST_F(PhysicsTest, NodesThatSurviveSceneLoadsTakeTheirBodiesAlong) {
    Node* ship = nullptr;
    scene([&](Scene& s) {
        ship = place(s, "Ship", {0, 0});
        body(ship, {6, 0});
        box(ship);
    });
    engine.keepAcrossSceneLoads(ship);
    frames(1);
    // Each scene has its own physics world, so keeping the node means moving its body from one
    // world to the other.
    EXPECT_EQ(engine.persistentScene().physics().bodyCount(), 1u);
    scene();  // the old scene and its world go
    frames(10);
    EXPECT_NEAR(ship->position().x, 1.0f, 1e-4f);
    // Queries have to search the persistent world as well, since the ship is no longer in the
    // active scene's.
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), ship->getBehaviour<Collider>());
    engine.destroy(ship);
    frames(1);
}

}  // namespace
}  // namespace platform
