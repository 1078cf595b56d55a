/*
 * Launches pooled bullets in a running scene, steps it frame by frame and checks how each flight
 * ends: on a hit, at the life span, or with a pool that takes nothing back. Each test dresses an
 * idle projectile, launches it from the front of the pool and then reads state such as health,
 * pool order or the explosion. Who gets credit for a hit is followed through the statistics
 * service and the static shuttle flag, both watched by recording doubles. The recorded flags live
 * at namespace level, outlasting entity and test, so set-up clears them.
 */
#include <string>
#include <vector>

#include "../../support/service_double.h"
#include "core/services/game_statistics.h"
#include "platform/object.h"
#include "projectile_fixture.h"

namespace {
/// Counts the hits of the player's projectiles, as the statistics do.
struct HitCounter : GameStatistics {
    int hits = 0;
    // The damage values are ignored: one call is one hit, whatever its strength.
    void CountPlayerHit(std::span<const float>) override { ++hits; }
};
}  // namespace

namespace projectile_testing {
namespace {

using platform::Node;

// Notes, at each hit, whether the shuttle was named as the damager (outside the entity, which
// is gone once it dies).
std::vector<bool> shuttleFlags;
class WatchedEntity : public platform::Cloneable<WatchedEntity, Entity> {
  public:
    void GetDamage(std::span<const float> d) override {
        // Has to be read before the base call, which can kill the entity; after the shot the flag
        // is false again.
        shuttleFlags.push_back(Entity::wasShuttleLastDamager);
        Entity::GetDamage(d);
    }
};

class BulletTest : public ProjectileTest {
  protected:
    void SetUp() override {
        ProjectileTest::SetUp();
        shuttleFlags.clear();
    }
};

TEST_F(BulletTest, HitsTheFirstEnemyExplodesThereAndIsReusedFromThePool) {
    Entity* near = target({0, 2});
    Entity* far = target({0, 4});
    Bullet* shot = makeProjectile();
    makeProjectile();
    shot->def.Damage = damage(30);

    ASSERT_EQ(fire({0, 0}), shot);
    // The enemy's lower edge is at 2 - 0.25 = 1.75, so a bullet of radius 0.1 touches it with its
    // centre at 1.65. At speed 10 that takes about 10 of these 30 frames.
    frames(30);

    EXPECT_FLOAT_EQ(near->Health(), 70);
    EXPECT_FLOAT_EQ(far->Health(), 100);
    EXPECT_FALSE(shot->node()->activeSelf());
    ASSERT_EQ(pool->size(), 2u);
    EXPECT_EQ(pool->at(1).get(), shot);  // back at the end, behind the idle one
    EXPECT_FALSE(shot->state->returner.isRunning());

    // The explosion is shown where the bullet touched the enemy's lower edge, then hidden.
    Node* explosion = shot->state->curExplosion.get();
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->name(), "Boom");
    EXPECT_NEAR(explosion->position().y, 1.75f, 0.1f);
    EXPECT_NEAR(explosion->position().x, 0, 0.05f);
    frames(20);
    EXPECT_FALSE(explosion->activeSelf());

    // The next shots take the idle projectile, then this one again: no new objects.
    fire({5, 0});
    // Counted after the idle projectile's launch, because a launch gives a projectile its
    // explosion and that object would otherwise look like a new one. That shot flies at x = 5,
    // clear of both targets.
    const std::size_t live = platform::ObjectTable::liveCount();
    ASSERT_EQ(fire({0, 0}), shot);
    frames(30);
    EXPECT_EQ(platform::ObjectTable::liveCount(), live);
    EXPECT_EQ(shot->state->curExplosion.get(), explosion);
    EXPECT_FLOAT_EQ(near->Health(), 40);
}

TEST_F(BulletTest, WithoutAHitReturnsAtTheEndOfItsLifeSpanAndExplodesWhereItIs) {
    Bullet* shot = makeProjectile();
    // At speed 4 for 0.5 s the bullet covers 2 units. One step is 4/60 = 0.067, within the 0.1
    // tolerance used for the explosion's x.
    fire({0, 0}, -90, 0.5f, 4);  // facing +x
    // 20 frames are 0.33 s, inside the life span; the 12 that follow bring it to 0.53 s, just past
    // it.
    frames(20);
    EXPECT_TRUE(shot->node()->activeSelf());
    EXPECT_TRUE(shot->state->returner.isRunning());
    frames(12);

    EXPECT_FALSE(shot->node()->activeSelf());
    ASSERT_EQ(pool->front(), shot);
    EXPECT_FLOAT_EQ(shot->def.speed, 4);
    Node* explosion = shot->state->curExplosion.get();
    ASSERT_NE(explosion, nullptr);
    EXPECT_TRUE(explosion->activeSelf());
    EXPECT_NEAR(explosion->position().x, 2.0f, 0.1f);
    EXPECT_NEAR(explosion->position().y, 0.0f, 1e-3f);
}

TEST_F(BulletTest, ZeroBaseSpeedKeepsTheTemplateSpeedAndAShooterVelocityIsAdded) {
    Bullet* shot = makeProjectile();
    shot->def.speed = 3;
    // This is the same object as shot, the only one in the pool. The launch is written out because
    // fire passes no shooter velocity, but it keeps that helper's order: activate, pop, then Init.
    auto* gun = pool->front();
    gun->node()->setActive(true);
    pool->popFront();
    shot->Init(2, glm::vec2(1, 0), 0);
    EXPECT_FLOAT_EQ(shot->def.speed, 3);
    // Facing +y at the template's speed of 3 gives (0, 3); the shooter's (1, 0) makes it (1, 3).
    EXPECT_NEAR(shot->state->rb->velocity().x, 1, 1e-5f);
    EXPECT_NEAR(shot->state->rb->velocity().y, 3, 1e-5f);
}

// The player's guns fire on "MyBullets", which the scene keeps from touching the player's side.
TEST_F(BulletTest, PlayerBulletPassesThePlayersSideAndCreditsTheShuttleKill) {
    const int myBullets = platform::Layers::NameToLayer("MyBullets");
    const int playerLayer = platform::Layers::add("Player");
    // The block at y = 2 stands in the way of the enemy at y = 4, so the shot arrives only if this
    // pair of layers is kept apart.
    platform::Layers::setCollision(myBullets, playerLayer, false);

    Entity* block = target({0, 2}, 100, true);
    block->node()->setLayer(playerLayer);
    auto* enemy = target<WatchedEntity>({0, 4}, 20);
    enemy->gradePointsForKill = 7;
    // The Ref turns false when the node is destroyed, while the raw enemy pointer must not be
    // touched after the kill.
    platform::Ref<Node> enemyNode = enemy->node();

    HitCounter counter;
    const InstalledService<GameStatistics> installed(counter);
    const int& hits = counter.hits;

    Bullet* shot = makeProjectile();
    shot->def.Damage = damage(25);
    shot->state->isShuttleBullet = true;
    fire({0, 0});
    frames(40);

    EXPECT_FLOAT_EQ(block->Health(), 100);
    EXPECT_FALSE(enemyNode);  // killed and removed
    EXPECT_EQ(shuttleFlags, std::vector<bool>{true});
    EXPECT_FALSE(Entity::wasShuttleLastDamager);
    EXPECT_EQ(Common::GradePoints(), 7);
    EXPECT_EQ(hits, 1);
}

TEST_F(BulletTest, EnemyBulletHitsThePlayerWithoutStatisticsOrShuttleCredit) {
    HitCounter counter;
    const InstalledService<GameStatistics> installed(counter);
    const int& hits = counter.hits;
    auto* block = target<WatchedEntity>({0, 2}, 10, true);
    block->gradePointsForKill = 3;
    platform::Ref<Node> blockNode = block->node();
    Bullet* shot = makeProjectile();
    shot->def.Damage = damage(50);
    // Damage 50 against health 10 kills at once, so the zeros below are not due to a target that
    // survived.
    fire({0, 0}, 0, 3, 10, "EnemyBullets");
    frames(30);

    EXPECT_FALSE(blockNode);
    EXPECT_EQ(shuttleFlags, std::vector<bool>{false});
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(Common::GradePoints(), 0);
}

TEST_F(BulletTest, TwoShuttleBulletsOnOneWreckCreditTheKillOnce) {
    // The box spans x from -0.5 to 0.5, so the shots at -0.3 and 0.3 reach it in the same step,
    // and either one alone (40 against 10) is deadly.
    auto* enemy = target({0, 2}, 10, false, 1.0f);
    enemy->gradePointsForKill = 5;
    platform::Ref<Node> enemyNode = enemy->node();
    for (int i = 0; i < 2; ++i) {
        makeProjectile()->state->isShuttleBullet = true;
    }
    for (Bullet* b : {pool->front(), pool->at(1).get()}) b->def.Damage = damage(40);
    fire({-0.3f, 0});
    fire({0.3f, 0});
    frames(30);
    EXPECT_FALSE(enemyNode);
    EXPECT_EQ(Common::GradePoints(), 5);
}

TEST_F(BulletTest, HitOnSomethingThatCannotBeDamagedStillReturnsAndExplodes) {
    Node* wall = engine.activeScene().createNode("Wall");
    wall->setPosition({0, 2, 0});
    wall->addBehaviour<platform::BoxCollider2D>(glm::vec2(4, 0.5f));
    Bullet* shot = makeProjectile();
    fire({0, 0});
    frames(14);
    EXPECT_EQ(pool->front(), shot);
    ASSERT_TRUE(shot->state->curExplosion);
    EXPECT_TRUE(shot->state->curExplosion->activeSelf());
}

TEST_F(BulletTest, WithoutABodyItStaysWhereItWasPlacedAndStillTimesOut) {
    Bullet* shot = makeProjectile(false);
    fire({1, 1}, 0, 0.2f);
    frames(6);
    EXPECT_EQ(glm::vec2(shot->node()->position()), glm::vec2(1, 1));
    // 16 frames in all are 0.27 s, past the 0.2 s life span.
    frames(10);
    EXPECT_EQ(pool->front(), shot);
}

// A gun that is gone, or whose owner died, takes nothing back: the projectile and its
// explosion are destroyed instead of waiting in a pool nobody fires from.
TEST_F(BulletTest, ReturningToAGoneOrBlockedPoolDestroysTheProjectileAndItsExplosion) {
    for (bool gunGone : {false, true}) {
        SCOPED_TRACE(gunGone ? "gun gone" : "pool blocked");
        // The round before left its pool blocked, so each round starts with a new one.
        pool = std::make_shared<BulletPool>();
        Bullet* shot = makeProjectile();
        fire({0, 0}, 0, 0.1f);
        platform::Ref<Node> shotNode = shot->node();
        platform::Ref<Node> explosion = shot->state->curExplosion;
        ASSERT_TRUE(explosion);
        if (gunGone) {
            // The projectile holds its pool weakly, so dropping this owner is enough to make the
            // pool gone.
            pool.reset();
        } else {
            pool->block();
        }
        frames(12);
        EXPECT_FALSE(shotNode);
        EXPECT_FALSE(explosion);
        if (pool) {
            EXPECT_EQ(pool->front(), nullptr);
        }
    }
}

TEST_F(BulletTest, ARelaunchReplacesThePendingReturn) {
    Bullet* shot = makeProjectile();
    fire({0, 0}, 0, 0.2f);
    // Launched again in mid-flight. The first return was due after 12 frames and the new one after
    // 60, so it must still fly at frame 20 and be back at frame 65.
    shot->Init(1.0f, 10);
    frames(20);  // past the first life span
    EXPECT_TRUE(shot->node()->activeSelf());
    frames(45);
    // A size of 1 shows that it was put back once, not once per launch.
    EXPECT_EQ(pool->size(), 1u);
}

}  // namespace
}  // namespace projectile_testing
