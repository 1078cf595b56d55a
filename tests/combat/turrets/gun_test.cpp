#include <cmath>
#include <glm/trigonometric.hpp>
#include <string>
#include <vector>

#include "../../support/service_double.h"
#include "combat/game_clock.h"
#include "combat/turrets/turret_grades.h"
#include "core/common_math.h"
#include "core/services/game_statistics.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/ui/animator.h"
#include "turret_fixture.h"

namespace {
struct ShotCounter : GameStatistics {
    int shots = 0;
    void CountPlayerShot() override { ++shots; }
};
}  // namespace

namespace turret_testing {
namespace {

using platform::Node;

auto plain = [](Gun&) {};

TEST_F(TurretTest, BuildsItsPoolOnceAndCyclesThroughItInOrder) {
    // Projectiles that explode: each keeps one explosion, made with the pool.
    auto proto = std::make_unique<platform::Node>("Shot");
    proto->addBehaviour<Bullet>()->def.explosion =
        std::make_shared<platform::Template>(std::make_unique<platform::Node>("Boom"));
    proto->addBehaviour<platform::RigidBody2D>()->setGravityScale(0);
    proto->addBehaviour<platform::CircleCollider2D>(0.05f);
    const auto exploding = std::make_shared<platform::Template>(std::move(proto));
    Gun* gun = turret([&](Gun& g) {
        g.def.shotPerSec = 2;
        g.def.bulletLifeSpan = 3;
        g.def.damage = damage(1);
        g.def.bullet = exploding;
    });
    ASSERT_EQ(gun->state->PoolSize, 7);
    ASSERT_EQ(gun->state->pool->size(), 7u);
    std::vector<Bullet*> order;
    for (const auto& item : gun->state->pool->items()) {
        ASSERT_TRUE(item);
        EXPECT_FALSE(item->node()->activeSelf());
        EXPECT_EQ(item->node()->parent(), nullptr);  // not attached to the turret
        ASSERT_TRUE(item->state->curExplosion);
        EXPECT_FALSE(item->state->curExplosion->activeSelf());
        order.push_back(item.get());
    }

    // Calls to CreateShot launch the projectiles front first; each one that ends its flight
    // goes to the back, so the eighth shot reuses the first projectile.
    const std::size_t live = platform::ObjectTable::liveCount();
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(gun->state->pool->front(), order[static_cast<std::size_t>(i)]);
        gun->CreateShot();
        EXPECT_TRUE(order[static_cast<std::size_t>(i)]->node()->activeSelf());
    }
    EXPECT_TRUE(gun->state->pool->empty());
    gun->CreateShot();  // exhausted: nothing happens
    frames(200);        // every life span ends
    ASSERT_EQ(gun->state->pool->size(), 7u);
    EXPECT_EQ(gun->state->pool->front(), order[0]);
    // Damage boosted into each projectile, layer of the player's side.
    gun->def.attackBoost = 2;
    gun->CreateShot();
    EXPECT_FLOAT_EQ(order[0]->def.Damage[3], 2);
    EXPECT_EQ(order[0]->node()->layer(), platform::Layers::NameToLayer("MyBullets"));
    // Shooting and exploding make no new objects.
    EXPECT_EQ(platform::ObjectTable::liveCount(), live);
}

struct Candidate {
    glm::vec2 at;
    bool dead = false;
};
struct ChoiceCase {
    const char* name;
    std::vector<Candidate> candidates;
    float range;
    int expected;  // index of the chosen candidate, -1 for none
};

TEST_F(TurretTest, ChoosesTheNearestLivingCandidateWithinItsLimitsAndRange) {
    const std::vector<ChoiceCase> cases = {
        {"nearest wins", {{{0, 6}}, {{1, 3}}, {{0, 8}}}, 10, 1},
        {"equal distance keeps the earlier", {{{3, 4}}, {{-3, 4}}}, 10, 0},
        {"80 degrees off up is outside the strict limit",
         {{{std::cos(glm::radians(10.0f)) * 2, std::sin(glm::radians(10.0f)) * 2}}, {{0, 5}}},
         10,
         1},
        {"79 degrees off up is inside",
         {{{std::cos(glm::radians(11.0f)) * 2, std::sin(glm::radians(11.0f)) * 2}}, {{0, 5}}},
         10,
         0},
        {"behind the turret is never taken", {{{0, -1}}}, 10, -1},
        {"dead candidates are skipped", {{{0, 1}, true}, {{0, 4}}}, 10, 1},
        {"the nearest out of range clears the choice", {{{0, 6}}, {{0, 7}}}, 5, -1},
        {"exactly at the range is taken", {{{0, 5}}}, 5, 0},
    };
    Gun* gun = turret(plain);
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<platform::Ref<Entity>> list;
        std::vector<Entity*> made;
        for (const Candidate& cand : c.candidates) {
            Entity* e = make(100, false, false);
            e->node()->setPosition({cand.at, 0});
            e->killed = cand.dead;
            list.emplace_back(e);
            made.push_back(e);
        }
        gun->FindTarget(list, c.range, nullptr);
        if (c.expected < 0) {
            EXPECT_FALSE(gun->state->target);
            EXPECT_FALSE(gun->state->targetKillable);
        } else {
            Entity* want = made[static_cast<std::size_t>(c.expected)];
            EXPECT_EQ(gun->state->target.get(), want->node());
            EXPECT_EQ(gun->state->targetKillable.get(), want);
        }
        for (Entity* e : made) engine.destroy(e->node());
        frames(1);
    }
}

TEST_F(TurretTest, PlayerTurretsAimOnlyAtEnemiesAndEnemyTurretsOnlyAtThePlayer) {
    Entity* friendBlock = enemy({0, 2}, 100, true);
    Entity* foe = enemy({0, 4});
    Gun* gun = turret(plain);
    frames(1);
    EXPECT_EQ(gun->state->targetKillable.get(), foe);

    // The turret's own owner is on the player's list too, but an enemy turret never picks
    // itself (it sits behind the limits) and picks the nearest player entity.
    Gun* hostile = turret(plain, -1, false);
    hostile->FindTarget(hostile->def.maxDistanceToTarget);
    EXPECT_EQ(hostile->state->targetKillable.get(), friendBlock);
}

TEST_F(TurretTest, TurnsAtItsSpeedAndStopsAtItsLimits) {
    Entity* foe = enemy({5, 5});  // 45 degrees right of up
    Gun* gun = turret([](Gun& g) {
        g.def.RotationSpeed = 90;
        g.def.ShouldShoot = false;
    });
    ASSERT_EQ(gun->state->targetKillable.get(), foe);
    // 1.5 degrees per physics step; one step has run since the creation step.
    EXPECT_NEAR(gun->node()->rotation(), -1.5f, 1e-3);
    frames(10);
    EXPECT_NEAR(gun->node()->rotation(), -16.5f, 1e-3);
    frames(40);
    EXPECT_NEAR(gun->node()->rotation(), -45, 1e-3);
    frames(5);
    EXPECT_NEAR(gun->node()->rotation(), -45, 1e-3);  // holds without overshoot

    // A target pushed past the limit while the choice stands: the turret stops at the limit.
    gun->def.AutoTurretUpdateTime = 1e6f;
    foe->node()->setPosition({5, 0, 0});
    frames(60);
    EXPECT_NEAR(gun->node()->localRotation(), -80, 1e-3);

    // A stunned owner keeps the angle for one second.
    foe->node()->setPosition({0, 5, 0});
    owner->lastStunTime = combat::GameClock();
    frames(55);
    EXPECT_NEAR(gun->node()->localRotation(), -80, 1e-3);
    frames(10);
    EXPECT_GT(gun->node()->localRotation(), -80);
}

TEST_F(TurretTest, FiresAtItsRateOnlyAtATargetInRangeAndNeverWhileStunned) {
    Entity* foe = enemy({0, 8}, 1000);
    Gun* gun = turret([](Gun& g) {
        g.def.shotPerSec = 4;
        g.def.bulletLifeSpan = 1;
        g.def.damage = damage(1);
        g.def.maxDistanceToTarget = 10;
    });
    ShotCounter counter;
    const InstalledService<GameStatistics> installed(counter);
    const int& shots = counter.shots;
    frames(60);
    EXPECT_GE(shots, 3);
    EXPECT_LE(shots, 5);
    frames(60);
    EXPECT_LE(foe->Health(), 995);  // the shots land
    EXPECT_GE(foe->Health(), 1000 - shots);

    // Moved out of range: the next attempt searches again and fires nothing.
    const int before = shots;
    foe->node()->setPosition({0, 12, 0});
    frames(60);
    EXPECT_EQ(shots, before);
    EXPECT_FALSE(gun->state->target);

    // Back in range but with a stunned owner: nothing for a second.
    foe->node()->setPosition({0, 8, 0});
    owner->lastStunTime = combat::GameClock();
    frames(55);
    EXPECT_EQ(shots, before);
    frames(30);
    EXPECT_GT(shots, before);

    // A turret that is not automatic turns but never fires.
    gun->def.AutoTurret = false;
    const int manual = shots;
    frames(60);
    EXPECT_EQ(shots, manual);
}

struct EnergyCase {
    const char* name;
    float stored;
    bool disabled;
    bool fires;
    float left;
};

TEST_F(TurretTest, PaysEachShotFromItsOwnersEnergyNode) {
    const std::vector<EnergyCase> cases = {
        {"short by a little", 4.9f, false, false, 4.9f},
        {"exactly one shot", 5, false, true, 0},
        {"two shots' worth pays one per shot", 10, false, true, 5},
        {"a disabled node fires nothing", 50, true, false, 50},
    };
    for (const EnergyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Entity* foe = enemy({0, 4}, 1000);
        Gun* gun = turret(
            [](Gun& g) {
                g.def.energyPerShot = 5;
                g.def.shotPerSec = 0.5f;  // one shot within the test window
                g.def.damage = damage(1);
                g.def.ShouldShoot = false;
            },
            c.stored);
        if (c.disabled) energy->DisableForTime(10, false);
        gun->def.ShouldShoot = true;
        ShotCounter counter;
        const InstalledService<GameStatistics> installed(counter);
        const int& shots = counter.shots;
        gun->state->lastShotTime = -100;
        frames(30);
        EXPECT_EQ(shots, c.fires ? 1 : 0);
        EXPECT_NEAR(energy->_energy, c.left, 1e-4);
        engine.destroy(owner->node());
        engine.destroy(foe->node());
        frames(1);
    }
}

TEST_F(TurretTest, FlashesAtOnceShootsAfterTheMuzzleDelayAndAlternatesBarrels) {
    enemy({0, 9}, 1000);
    Node* left = nullptr;
    Node* right = nullptr;
    platform::Animator* flashLeft = nullptr;
    Gun* gun = turret([&](Gun& g) {
        g.def.muzzleOffset = -0.2f;
        g.def.shotPerSec = 2;
        g.def.damage = damage(1);
        left = g.node()->createChild("Left");
        left->setLocalPosition({-0.3f, 0.5f, 0});
        right = g.node()->createChild("Right");
        right->setLocalPosition({0.3f, 0.5f, 0});
        g.def.ShouldShoot = false;
        g.def.tronkEnd = left;
        g.def.tronkEnd1 = right;
        flashLeft = left->addBehaviour<platform::Animator>();
        g.def.muzzle = flashLeft;
        g.def.muzzle1 = right->addBehaviour<platform::Animator>();
    });
    frames(1);
    ASSERT_TRUE(gun->state->target);
    gun->def.ShouldShoot = true;
    gun->state->lastShotTime = -100;
    frames(1);  // the shot is taken: flash now, projectile later
    EXPECT_TRUE(flashLeft->GetBool("Go"));
    EXPECT_EQ(flying(*gun), 0);
    frames(9);  // 0.15 s
    EXPECT_TRUE(flashLeft->GetBool("Go"));
    frames(2);  // 0.18 s: the flag reset at 0.16 s
    EXPECT_FALSE(flashLeft->GetBool("Go"));
    EXPECT_EQ(flying(*gun), 0);
    frames(2);  // 0.21 s: the projectile has left
    ASSERT_EQ(flying(*gun), 1);

    // Shots leave the barrels in turn: left, right, left.
    std::vector<float> xs;
    for (int i = 0; i < 3; ++i) {
        Bullet* next = gun->state->pool->front();
        ASSERT_NE(next, nullptr);
        gun->CreateShot();
        xs.push_back(next->node()->position().x);
    }
    ASSERT_EQ(xs.size(), 3u);
    // The delayed shot took the left barrel, so these go right, left, right.
    EXPECT_NEAR(xs[0], 0.3f, 1e-3);
    EXPECT_NEAR(xs[1], -0.3f, 1e-3);
    EXPECT_NEAR(xs[2], 0.3f, 1e-3);
}

TEST_F(TurretTest, ATargetThatDiesMidAimIsReplacedByTheNextLivingOne) {
    Entity* near = enemy({0, 3}, 1);
    Entity* far = enemy({1, 6}, 1000);
    Gun* gun = turret([](Gun& g) {
        g.def.damage = damage(5);
        g.def.shotPerSec = 3;
        g.def.RotationSpeed = 90;
    });
    ASSERT_EQ(gun->state->targetKillable.get(), near);
    const platform::Ref<Entity> first = near;
    frames(60);
    EXPECT_FALSE(first);  // killed and gone
    EXPECT_EQ(gun->state->targetKillable.get(), far);
    frames(60);
    EXPECT_LT(far->Health(), 1000);
}

TEST_F(TurretTest, AnOwnersDeathDestroysTheIdleProjectilesAndThoseInFlightOnReturn) {
    Gun* gun = turret([](Gun& g) {
        g.def.shotPerSec = 1;
        g.def.bulletLifeSpan = 2;
        g.def.ShouldShoot = false;
    });
    const std::size_t before = platform::ObjectTable::liveCount();
    ASSERT_EQ(gun->state->PoolSize, 3);
    std::vector<platform::Ref<Node>> shots;
    for (const auto& item : gun->state->pool->items()) shots.emplace_back(item->node());
    gun->CreateShot();  // one projectile in flight
    std::shared_ptr<BulletPool> pool = gun->state->pool;

    owner->Kill(false);
    frames(1);
    EXPECT_TRUE(pool->isBlocked());
    EXPECT_EQ(pool->front(), nullptr);
    frames(205);  // idle ones within 200 frames, the flying one at the end of its life
    for (const auto& shot : shots) EXPECT_FALSE(shot);
    EXPECT_LT(platform::ObjectTable::liveCount(), before);
}

TEST_F(TurretTest, ATurretRemovedWithoutItsOwnersDeathLeavesNoProjectilesBehind) {
    Gun* gun = turret([](Gun& g) { g.def.ShouldShoot = false; });
    std::vector<platform::Ref<Node>> shots;
    for (const auto& item : gun->state->pool->items()) shots.emplace_back(item->node());
    ASSERT_FALSE(shots.empty());
    engine.destroy(gun->node());
    frames(205);
    for (const auto& shot : shots) EXPECT_FALSE(shot);
}

TEST_F(TurretTest, ALaserPaysPerShotDamagesWhatItsBeamHitsAndGoesOutWithoutATarget) {
    Entity* foe = enemy({0, 4}, 100);
    platform::LineRenderer* beam = nullptr;
    Node* spark = nullptr;
    platform::AudioSource* hum = nullptr;
    Gun* gun = turret(
        [&](Gun& g) {
            hum = g.node()->addBehaviour<platform::AudioSource>();
            g.def.audioSource = hum;
            auto clip = std::make_shared<platform::AudioClip>();
            clip->samples.assign(44100, 0.0f);
            g.def.shootSound = clip;
            g.def.isLaser = true;
            g.def.canRotate = false;
            g.def.damage = {0, 0, 0, 0, 2};
            g.def.shotPerSec = 10;
            g.def.energyPerShot = 1;
            Node* beamNode = g.node()->createChild("Beam");
            beamNode->setLocalPosition({0, 0.5f, 0});
            beam = beamNode->addBehaviour<platform::LineRenderer>();
            beam->useWorldSpace = false;
            spark = g.node()->createChild("Spark");
            g.def.LaserBeam = beam;
            g.def.LaserEnd = spark;
        },
        3);
    EXPECT_EQ(gun->state->PoolSize, 0);
    EXPECT_TRUE(gun->state->pool->empty());
    frames(60);
    // Three paid shots, then the node is dry: no more damage.
    EXPECT_NEAR(energy->_energy, 0, 1e-4);
    EXPECT_FLOAT_EQ(foe->Health(), 94);
    EXPECT_FALSE(beam->enabled());  // switched off for lack of energy
    EXPECT_TRUE(hum->loop);
    EXPECT_FALSE(hum->isPlaying());

    energy->_energy = 50;
    frames(2);
    EXPECT_TRUE(beam->enabled());
    EXPECT_TRUE(spark->activeSelf());
    EXPECT_NEAR(spark->position().y, 3.75f, 0.05f);  // the enemy's lower edge
    EXPECT_NEAR(beam->GetPosition(1).y, 3.25f, 0.05f);
    EXPECT_TRUE(hum->isPlaying());

    engine.destroy(foe->node());
    frames(10);
    EXPECT_FALSE(gun->state->target);
    EXPECT_FALSE(beam->enabled());
    EXPECT_FALSE(hum->isPlaying());
}

TEST_F(TurretTest, TheShuttlesLaserEarnsTheGradePointsOfAKillOnce) {
    Entity* foe = enemy({0, 4}, 4);
    foe->gradePointsForKill = 7;
    Gun* gun = turret([](Gun& g) {
        g.def.MiniShipGun = true;  // fires along its barrel without a target
        g.def.AutoTurret = false;
        g.def.isLaser = true;
        g.def.canRotate = false;
        g.def.damage = {0, 0, 0, 0, 2};
        g.def.shotPerSec = 30;
    });
    const platform::Ref<Entity> alive = foe;
    // Two hits leave exactly zero health: that is the kill, and it counts once.
    frames(20);
    EXPECT_FALSE(alive);
    EXPECT_EQ(Common::GradePoints(), 7);
    EXPECT_FALSE(gun->state->target);
}

TEST_F(TurretTest, ReportsADamageVectorOfTheWrongLengthAndStillDealsAFullVector) {
    std::vector<std::string> errors;
    const int id = platform::Log::subscribe([&errors](const platform::LogEntry& e) {
        if (e.level == platform::LogLevel::Error) errors.push_back(e.message);
    });
    Gun* gun = turret([](Gun& g) { g.def.damage = {1, 2}; });
    platform::Log::unsubscribe(id);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ERROR: damage array length isn't standard"), std::string::npos);
    const std::vector<float> dealt = gun->Damage();
    EXPECT_EQ(dealt, (std::vector<float>{1, 2, 0, 0, 0}));
}

TEST_F(TurretTest, GradesApplyOnceToPlayerTurretsOnly) {
    struct DoubleRange : TurretGrades {
        int calls = 0;
        void ApplyGrades(Gun& g, float factor) override {
            ++calls;
            EXPECT_FLOAT_EQ(factor, 1);
            g.def.maxDistanceToTarget *= 2;
        }
    } grades;
    const InstalledService<TurretGrades> installed(grades);
    const int& calls = grades.calls;
    Gun* gun = turret(plain);
    gun->InitGrades();
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(gun->def.maxDistanceToTarget, 20);
    turret(plain, -1, false);
    EXPECT_EQ(calls, 1);
}

}  // namespace
// Each side stops at its own limit: dropping or swapping either clamp turns a turret past one.
TEST_F(TurretTest, EachTurningLimitHoldsItsOwnSide) {
    struct Case {
        const char* name;
        glm::vec2 pushedTo;
        float stopsAt;
    };
    const Case cases[] = {
        {"right of up, below the lower limit", {5, 0}, -30},
        {"left of up, above the upper limit", {-5, 0}, 60},
        {"behind on the right", {3, -5}, -30},
        {"behind on the left", {-3, -5}, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entity* foe = enemy({0, 5});
        Gun* gun = turret([](Gun& g) {
            g.def.RotationSpeed = 360;
            g.def.MinAngle = -30;
            g.def.MaxAngle = 60;
            g.def.ShouldShoot = false;
        });
        ASSERT_EQ(gun->state->targetKillable.get(), foe);
        // The choice stands while the target moves past a limit.
        gun->def.AutoTurretUpdateTime = 1e6f;
        foe->node()->setPosition({c.pushedTo, 0});
        frames(60);
        EXPECT_NEAR(Common::ToSignedAngle(gun->node()->localRotation()), c.stopsAt, 1e-3);
        engine.destroy(owner->node());
        engine.destroy(foe->node());
        frames(1);
    }
}

}  // namespace turret_testing
