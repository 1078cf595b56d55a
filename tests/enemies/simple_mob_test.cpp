/*
 * Steps enemy ships through target choice, flight, firing and death, reading their state between
 * frames. The fixture's mob() sets up a ship, applies the test's changes before the ship starts
 * and runs two frames, so a returned ship may already have a target, a path point and a first shot
 * in the air. Targets come from the shared list Common::AllPlayerEn and protectors from
 * Common::shieldMobs, so what a case leaves there can reach the next one. Time is counted in
 * frames, 60 to the second.
 */
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "core/common_math.h"
#include "mob_fixture.h"

namespace mob_testing {
namespace {

using Search = Pathfinder::TargetSearchTypes;

// --- targets --------------------------------------------------------------------------

TEST_F(MobTest, TargetIsTheLowestScoreOfTheChosenCriterion) {
    // Near is 2 away, far is 4 away: the closest search takes near, the search without a
    // criterion takes the one nearest the preferred distance (4).
    Entity* near = player({2, 0});
    Entity* far = player({0, 4});
    struct Case {
        Search type;
        const Entity* expected;
    };
    // Near misses the preferred distance by 2 and far by 0, so the two searches must disagree. The
    // value 9 selects no criterion.
    const Case cases[] = {{Search::Closest, near}, {static_cast<Search>(9), far}};
    for (const Case& c : cases) {
        SimpleMob* ship = mob({0, 0}, [&](SimpleMob& m) { m.def.TargetSearchType = c.type; });
        ship->FindTarget();
        EXPECT_EQ(ship->state->target.get(), c.expected->node());
    }
}

TEST_F(MobTest, EqualScoresGoToTheEarlierEntity) {
    Entity* first = player({0, 3});
    player({3, 0});
    // Both are 3 away, so the order in Common::AllPlayerEn decides, and a later entity has to
    // score strictly lower to win.
    SimpleMob* ship = mob({0, 0});
    ship->FindTarget();
    EXPECT_EQ(ship->state->target.get(), first->node());
}

TEST_F(MobTest, GoneEntitiesAreDroppedAndAnEmptyListKeepsTheTarget) {
    platform::Ref<Entity> gone = player({1, 0});
    Entity* kept = player({3, 0});
    SimpleMob* ship = mob({0, 0});
    // A stale entry left behind by something that went without leaving the list.
    engine.destroy(gone->node());
    frames(1);
    // The empty reference goes to the front, so the search has to get past it before it reaches
    // the living entity.
    Common::AllPlayerEn.insert(Common::AllPlayerEn.begin(), gone);
    ASSERT_EQ(Common::AllPlayerEn.size(), 2u);
    ship->FindTarget();
    EXPECT_EQ(ship->state->target.get(), kept->node());
    EXPECT_EQ(Common::AllPlayerEn.size(), 1u);

    // With nothing left to score, the search leaves the old target in place instead of clearing
    // it.
    Common::AllPlayerEn.clear();
    ship->FindTarget();
    EXPECT_EQ(ship->state->target.get(), kept->node());
}

TEST_F(MobTest, ShipTakesTheNextTargetWhenItsTargetDies) {
    Entity* first = player({2, 0});
    Entity* second = player({0, 5});
    SimpleMob* ship = mob({0, 0}, [](SimpleMob& m) { m.def.Acceleration = 0; });
    frames(1);
    ASSERT_EQ(ship->state->target.get(), first->node());
    first->Kill(true);
    frames(10);
    EXPECT_EQ(ship->state->target.get(), second->node());
}

// --- turning and flight ---------------------------------------------------------------

TEST_F(MobTest, TurnsTowardsTheTargetAtItsTurningSpeed) {
    player({3, 0});
    // The target lies at angle 0, so the offset makes -90 the final rotation. Zero acceleration
    // keeps the ship in place, and with it the angle.
    SimpleMob* ship = mob({0, 0}, [](SimpleMob& m) {
        m.def.rotationSpeed = 60;
        m.def.AngularOffset = -90;  // the sprite faces up
        m.def.Acceleration = 0;
    });
    frames(30);  // half a second: 30 of the 90 degrees to turn
    // mob() has already run a physics step, which turns the ship by about one more degree; the
    // tolerance covers it.
    EXPECT_NEAR(Common::ToSignedAngle(ship->node()->rotation()), -30, 1.5f);
    frames(90);
    EXPECT_NEAR(Common::ToSignedAngle(ship->node()->rotation()), -90, 0.01f);
}

TEST_F(MobTest, DotStopShipFliesToItsPointAndStopsOnIt) {
    Entity* t = player({10, 0});
    SimpleMob* ship = mob({0, 0}, [](SimpleMob& m) {
        m.def.Acceleration = 2;
        m.SetSpeed(3);
        m.def.attackDistance = 0;
    });
    // The first arrival is the start position: the approach point is chosen at once, the
    // preferred distance short of the target, give or take the unit circle.
    EXPECT_EQ(ship->state->reachedShip, 1);
    const glm::vec2 point = ship->state->curTargetPoint;
    EXPECT_NEAR(glm::distance(point, glm::vec2(6, 0)), 0, 1.0f);

    float fastest = 0;
    // The counter rises to 2 on the next arrival and ends the loop; the 600 frames, 10 s, are a
    // bound for a ship that fails to arrive.
    for (int i = 0; i < 600 && ship->state->reachedShip == 1; ++i) {
        frames(1);
        fastest = std::max(fastest, ship->state->currentSpeed);
    }
    EXPECT_LE(fastest, 3.0f);
    EXPECT_GT(fastest, 2.0f);
    ASSERT_EQ(ship->state->reachedShip, 2);
    // It braked to a stop on the point, then chose the next one around the target.
    EXPECT_LT(glm::distance(at(*ship), point), 0.15f);
    EXPECT_LT(ship->state->currentSpeed, 1.0f);
    const float around =
        glm::distance(ship->state->curTargetPoint, glm::vec2(t->node()->position()));
    EXPECT_GE(around, 3.0f - 1e-3f);
    EXPECT_LE(around, 5.0f + 1e-3f);
}

TEST_F(MobTest, DotStopShipWithoutTargetsLeavesToTheLeft) {
    SimpleMob* ship = mob({5, 1}, [](SimpleMob& m) { m.def.Acceleration = 50; });
    frames(1);
    EXPECT_EQ(ship->state->curTargetPoint, glm::vec2(-195, 1));
    // Moving the path point onto the ship makes the next physics step count as an arrival, without
    // flying the 200 units.
    ship->state->curTargetPoint = at(*ship);  // arrive again
    frames(1);
    EXPECT_EQ(ship->state->reachedShip, 2);
    EXPECT_NEAR(ship->state->curTargetPoint.x, at(*ship).x - 200, 1e-3f);
}

TEST_F(MobTest, LaterPointsGatherBehindAShieldedProtector) {
    player({20, 0});
    auto* carrier = engine.activeScene().createNode("Carrier")->addBehaviour<ShieldMob>();
    carrier->node()->setPosition({4, 3, 0});
    carrier->def.searchProtector = false;
    auto* shield = carrier->node()->createChild("Shield")->addBehaviour<PowerShield>();
    frames(1);
    shield->state->radius = 9.2f;  // points land 2 from the carrier, give or take the unit circle
    Common::shieldMobs.push_back(carrier);

    struct Case {
        float maxDistance;
        bool shieldUp;
        glm::vec2 centre;
        float reach;
        bool hidden = false;
        bool dying = false;
    };
    // The carrier at (4, 3) is 5 from the ship's start, so a limit of 10 admits it and one of 4
    // does not. Around the target the points lie 4 away, the preferred distance.
    const Case cases[] = {
        {10, true, {4, 3}, 2},                // protected: behind the shield
        {4, true, {20, 0}, 4},                // the carrier is too far: around the target
        {10, false, {20, 0}, 4},              // the shield is gone: around the target
        {10, true, {20, 0}, 4, false, true},  // the shield is bursting: as good as gone
        {10, true, {20, 0}, 4, true, false},  // the carrier's wave is not shown yet
    };
    for (const Case& c : cases) {
        if (!c.shieldUp)
            carrier->shieldDef.powerShield = nullptr;
        else
            carrier->shieldDef.powerShield = shield;
        shield->state->killed = c.dying;
        carrier->node()->setActive(!c.hidden);
        SimpleMob* ship = mob({0, 0}, [&](SimpleMob& m) {
            m.def.maxProtectorDistance = c.maxDistance;
            m.def.Acceleration = 0;
        });
        frames(1);
        // The ship takes a protector by distance and visibility alone. Whether the shield still
        // holds matters later, when the point is chosen, which is why the cases without a working
        // shield expect a protector here as well.
        EXPECT_EQ(static_cast<bool>(ship->state->protector), c.maxDistance > 5 && !c.hidden);
        // The first arrival chooses a point short of the target, whatever the protector. Gathering
        // behind the shield starts with the second one, so it is forced here.
        ship->state->curTargetPoint = at(*ship);  // second arrival
        frames(1);
        ASSERT_EQ(ship->state->reachedShip, 2);
        const float d = glm::distance(ship->state->curTargetPoint, c.centre);
        EXPECT_GE(d, c.reach - 1 - 1e-3f);
        EXPECT_LE(d, c.reach + 1 + 1e-3f);
        engine.destroy(ship->node());
        frames(1);
    }
}

TEST_F(MobTest, NonStopShipCirclesItsTargetAtThePreferredDistance) {
    player({0, 0});
    platform::ParticleSystem* flame = nullptr;
    SimpleMob* ship = mob({8, 0}, [&](SimpleMob& m) {
        flame = m.node()->createChild("Flame")->addBehaviour<platform::ParticleSystem>();
        // The rate of 10 is the flame's full-speed value, which the ship scales by its current
        // share of the top speed.
        flame->rateOverTime = 10;
        m.def.Engines = {flame};
        m.def.moveType = MoveTypes::NonStop;
        m.def.Acceleration = 3;
        m.SetSpeed(2);
        m.def.attackDistance = 0;
    });
    // The path point is the preferred distance from the target, turned 30 degrees off the
    // line to the ship.
    const glm::vec2 point = ship->state->curTargetPoint;
    // From the ship at (8, 0), 30 degrees off the line at distance 4 gives about (3.46, 2) or
    // (3.46, -2), depending on the direction of flight.
    EXPECT_NEAR(glm::length(point), 4, 1e-3f);
    const glm::vec2 towardsShip = glm::normalize(at(*ship));
    EXPECT_NEAR(glm::dot(glm::normalize(point), towardsShip), std::cos(glm::radians(30.0f)), 1e-2f);

    frames(600);
    float lowest = 1e9f, highest = 0;
    float travelled = 0;
    glm::vec2 last = at(*ship);
    for (int i = 0; i < 600; ++i) {
        frames(1);
        const float d = glm::length(at(*ship));
        lowest = std::min(lowest, d);
        highest = std::max(highest, d);
        travelled += glm::distance(last, at(*ship));
        last = at(*ship);
        ASSERT_LE(ship->state->currentSpeed, 2.0f + 1e-4f);
    }
    EXPECT_GT(lowest, 2.0f);
    EXPECT_LT(highest, 6.0f);
    // At the top speed of 2, ten seconds allow 20 units; a ship hovering at the right distance
    // would stay far below 10.
    EXPECT_GT(travelled, 10.0f);  // it keeps going round
    // The flame follows the speed.
    EXPECT_NEAR(flame->rateOverTime, ship->state->currentSpeed * 10 / 2, 1e-3f);
    EXPECT_GT(flame->rateOverTime, 5.0f);
}

TEST_F(MobTest, NonStopShipReversesAtMostOncePerCheck) {
    player({0, 0});
    struct Case {
        float chance;
        int minFlips;
        int maxFlips;
    };
    // One second of steps: one flip per 0.1 s check at most, none without the chance.
    for (const Case c : {Case{0, 0, 0}, Case{1, 8, 10}}) {
        SimpleMob* ship = mob({6, 0}, [&](SimpleMob& m) {
            m.def.moveType = MoveTypes::NonStop;
            m.def.changeDirectionChance = c.chance;
        });
        int flips = 0;
        bool previous = ship->state->goingRight;
        for (int i = 0; i < 60; ++i) {
            frames(1);
            if (ship->state->goingRight != previous) ++flips;
            previous = ship->state->goingRight;
        }
        // Checks 0.1 s apart are 6 frames apart, so 60 frames hold 10, and with a chance of 1 each
        // one flips. If the checks slip to every seventh frame, 8 still fit, which the lower bound
        // allows.
        EXPECT_GE(flips, c.minFlips);
        EXPECT_LE(flips, c.maxFlips);
        engine.destroy(ship->node());
        frames(1);
    }
}

TEST_F(MobTest, OnlyADotStopShipHittingTheDefaultLayerBouncesOff) {
    auto* wall = engine.activeScene().createNode("Wall")->addBehaviour<platform::BoxCollider2D>(
        glm::vec2(1, 1));
    const int other = platform::Layers::NameToLayer("EnemyBullets");
    struct Case {
        MoveTypes type;
        int layer;
        bool bounces;
    };
    const Case cases[] = {{MoveTypes::DotStop, 0, true},
                          {MoveTypes::DotStop, other, false},
                          {MoveTypes::NonStop, 0, false}};
    for (const Case& c : cases) {
        SimpleMob* ship = mob({0, 0}, [&](SimpleMob& m) { m.def.moveType = c.type; });
        wall->node()->setLayer(c.layer);
        ship->state->curTargetPoint = {7, 7};
        platform::Collision hit;
        hit.collider = wall;
        hit.contactCount = 1;
        hit.points[0] = {1, 2};
        hit.normal = {0, -1};
        ship->onCollisionEnter(hit);
        // The bounce mirrors the contact (1, 2) at the normal (0, -1): their dot product is -2, so
        // (1, 2) + 4 · (0, -1) = (1, -2).
        EXPECT_EQ(ship->state->curTargetPoint, c.bounces ? glm::vec2(1, -2) : glm::vec2(7, 7));
        engine.destroy(ship->node());
        frames(1);
    }
}

// --- guns -----------------------------------------------------------------------------

TEST_F(MobTest, PoolsAreFilledAtCreation) {
    SimpleMob* ship = mob({0, 0}, [this](SimpleMob& m) {
        m.def.myGuns.resize(2);
        m.def.bullets = {shotTemplate, rocketTemplate};
        m.def.shotsPerSec = {2, 0.5f};
        m.def.bulletLifeSpan = {3, 1};
        m.def.isBulletRocket = true;
    });
    ASSERT_EQ(ship->state->pool.size(), 2u);
    EXPECT_EQ(ship->state->pool[0]->size(), 0u);  // a plain bullet is no rocket
    // The pool size is life times rate plus 1.5, cut to a whole number: 1 · 0.5 + 1.5 = 2 here,
    // and 3 · 2 + 1.5 gives the 7 below.
    ASSERT_EQ(ship->state->pool[1]->size(), 2u);
    for (const auto& item : ship->state->pool[1]->items()) {
        const Bullet* shot = item.get();
        ASSERT_NE(dynamic_cast<const Rocket*>(shot), nullptr);
        EXPECT_FALSE(shot->node()->activeSelf());
        EXPECT_EQ(shot->node()->layer(), platform::Layers::NameToLayer("EnemyBullets"));
        // The projectile refers to its pool weakly, so shots in flight do not keep a dead ship's
        // pool alive.
        EXPECT_EQ(shot->state->pool.lock(), ship->state->pool[1]);
    }
    EXPECT_EQ(ship->state->lastShotTime, std::vector<float>({0, 0}));

    SimpleMob* plain = mob({0, 0});
    EXPECT_EQ(plain->state->pool[0]->size(), 7u);
}

TEST_F(MobTest, FiresOnlyWithinReachAtItsRate) {
    struct Case {
        float targetAt;
        int shots;
    };
    for (const Case c : {Case{5.9f, 2}, Case{6.1f, 0}}) {
        Entity* t = player({c.targetAt, 0});
        SimpleMob* ship = mob({0, 0}, [](SimpleMob& m) { m.def.Acceleration = 0; });
        // The first shot leaves in the ship's first step and the second 0.5 s later. 50 frames are
        // 0.83 s, short of the third at 1 s.
        frames(50);
        // flying() counts what is missing from the pool; with a life of 3 s none has come back
        // yet.
        EXPECT_EQ(flying(*ship), c.shots) << c.targetAt;
        engine.destroy(ship->node());
        engine.destroy(t->node());
        frames(1);
        Common::AllPlayerEn.clear();
    }
}

TEST_F(MobTest, ShotCarriesTheBoostedGunDamageOrItsOwn) {
    player({0, 3});
    struct Case {
        std::optional<std::vector<float>> gunDamage;
        std::vector<float> expected;
    };
    // The boost multiplies the gun's damage, 1 · 1.5 and 2 · 1.5. Without gun damage the shot
    // keeps the template's 7, and the boost does not touch it.
    const Case cases[] = {{std::vector<float>{1, 0, 2, 0, 0}, {1.5f, 0, 3, 0, 0}},
                          {std::nullopt, {0, 0, 0, 7, 0}}};
    for (const Case& c : cases) {
        SimpleMob* ship = mob({0, 0}, [&](SimpleMob& m) {
            m.def.myGuns[0].damage = c.gunDamage;
            m.def.attackBoost = 1.5f;
            m.def.Acceleration = 0;
        });
        const std::vector<Bullet*> shots = activeShots();
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0]->def.Damage, c.expected);
        EXPECT_EQ(ship->getGunDamage(0), c.gunDamage ? std::optional(c.expected) : std::nullopt);
        engine.destroy(ship->node());
        // 200 frames are 3.3 s, longer than the life of 3 s; a shot still in flight would be
        // counted in the next case.
        frames(200);  // the shot's flight ends
    }
}

TEST_F(MobTest, MuzzleFlashesFirstAndTheShotFollowsItsDelay) {
    player({0, 3});
    platform::Animator* flash = nullptr;
    SimpleMob* ship = mob({0, 0}, [&](SimpleMob& m) {
        flash = m.node()->createChild("Muzzle")->addBehaviour<platform::Animator>();
        m.def.Muzzle = {flash};
        m.def.MuzzleOffset = {-0.5f};
        m.def.Acceleration = 0;
    });
    // The decision was made in the first step.
    EXPECT_TRUE(flash->GetBool("Go"));
    // The steps add up to 22, 26 and 31 frames, or 0.37, 0.43 and 0.52 s, and so land on either
    // side of the 0.4 s and 0.5 s marks.
    frames(22);
    EXPECT_TRUE(flash->GetBool("Go"));
    frames(4);  // past 0.4 s: the flash is over, the shot still waits
    EXPECT_FALSE(flash->GetBool("Go"));
    EXPECT_EQ(flying(*ship), 0);
    frames(5);  // past 0.5 s
    EXPECT_EQ(flying(*ship), 1);
}

TEST_F(MobTest, TemplateCopiesGetTheirOwnMuzzlesAndPools) {
    auto proto = std::make_unique<platform::Node>("ShipTemplate");
    auto* original = proto->addBehaviour<SimpleMob>();
    auto* muzzle = proto->createChild("Muzzle")->addBehaviour<platform::Animator>();
    original->def.myGuns.resize(1);
    original->def.bullets = {shotTemplate};
    original->def.shotsPerSec = {1};
    original->def.bulletLifeSpan = {1};
    original->def.MuzzleOffset = {-0.2f};
    original->def.Muzzle = {muzzle};
    original->def.preferableDistance = 3;
    const platform::Template shipTemplate(std::move(proto));

    SimpleMob* copies[2];
    for (SimpleMob*& copy : copies) {
        copy = shipTemplate.instantiate(nullptr, {1, 2, 0}, 0)->getBehaviour<SimpleMob>();
    }
    frames(1);
    for (SimpleMob* copy : copies) {
        EXPECT_EQ(copy->def.preferableDistance, 3);
        ASSERT_EQ(copy->def.Muzzle.size(), 1u);
        // The copied reference has to point into the copy's own tree; if it still pointed to the
        // template, the copies would flash a muzzle outside the scene.
        EXPECT_EQ(copy->def.Muzzle[0]->node()->parent(), copy->node());
        ASSERT_EQ(copy->state->pool.size(), 1u);
        EXPECT_EQ(copy->state->pool[0]->size(), 2u);
    }
    // A ship's death removes the idle projectiles of its pools, so a shared pool would disarm the
    // other copy.
    EXPECT_NE(copies[0]->state->pool[0], copies[1]->state->pool[0]);
}

// --- death ----------------------------------------------------------------------------

TEST_F(MobTest, DeathRemovesIdleProjectilesAndTellsTheWaveOnce) {
    player({0, 3});
    SimpleMob* ship = mob({0, 0}, [this](SimpleMob& m) {
        m.def.myGuns.resize(2);
        m.def.bullets = {shotTemplate, shotTemplate};
        m.def.shotsPerSec = {2, 1};
        m.def.bulletLifeSpan = {1, 1};
        m.def.MuzzleOffset = {0, 0};
        m.def.Acceleration = 0;
    });
    std::vector<platform::Ref<platform::Node>> idle;
    for (const auto& p : ship->state->pool) {
        for (const auto& item : p->items()) idle.emplace_back(item->node());
    }
    ASSERT_EQ(idle.size(), 3u);  // 3 + 2 made, one of each gun in flight
    const std::vector<Bullet*> shots = activeShots();
    ASSERT_EQ(shots.size(), 2u);
    platform::Ref<platform::Node> inFlight = shots[0]->node();

    ship->state->en->Kill(true);
    // The second call must have no effect, or the wave would count the ship twice.
    ship->state->en->Kill(true);
    frames(1);
    EXPECT_EQ(wave->received, 1);
    EXPECT_TRUE(inFlight);  // projectiles in flight are left alone
    frames(30);
    for (const auto& node : idle) EXPECT_FALSE(node);
    // By the end of this wait 91 frames, 1.5 s, have passed since the kill, more than the life of
    // 1 s.
    frames(60);  // its flight ends with nowhere to go back to
    EXPECT_FALSE(inFlight);
}

}  // namespace
}  // namespace mob_testing
