#include <memory>
#include <vector>

#include "combat/projectiles/wave_bullet.h"
#include "platform/render/sprite.h"
#include "projectile_fixture.h"

namespace projectile_testing {
namespace {

using platform::Node;

class WaveTest : public ProjectileTest {
  protected:
    WaveBullet* makeWave() {
        auto* wave = makeProjectile<WaveBullet>(true, 0.2f, true);
        Node* look = wave->node()->createChild("Look");
        auto* sprite = look->addBehaviour<platform::SpriteRenderer>();
        sprite->sprite = std::make_shared<platform::Sprite>();
        sprite->color = {0.5f, 0.5f, 0.5f, 1};
        wave->def.Damage = damage(100);
        return wave;
    }
    /// A column of enemies ahead of the origin, one every unit from y = 1.
    std::vector<Entity*> column(int count) {
        std::vector<Entity*> out;
        for (int i = 0; i < count; ++i) {
            out.push_back(target({0, 1.0f + static_cast<float>(i)}, 1000, false, 0.3f));
        }
        return out;
    }
};

TEST_F(WaveTest, PassesThroughFourTargetsLosingAThirdOfItsDamageEachAndSparesTheFifth) {
    std::vector<Entity*> enemies = column(5);
    WaveBullet* wave = makeWave();
    fire<WaveBullet>({0, 0}, 0, 1.0f, 8);
    frames(65);

    const float expected[] = {100, 65, 42.25f, 27.4625f, 0};
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(1000 - enemies[i]->Health(), expected[i], 1e-3f);
    }
    EXPECT_EQ(wave->waveState->currentTargetCount, 4);
    EXPECT_FALSE(wave->node()->activeSelf());  // back at the end of its life span

    // Back in the pool it carries its launch damage again, for a gun that leaves it its own.
    EXPECT_FLOAT_EQ(wave->def.Damage[3], 100);
    fire<WaveBullet>({0, 0}, 0, 1.0f, 8);
    EXPECT_EQ(wave->waveState->currentTargetCount, 0);
    frames(20);
    EXPECT_NEAR(1000 - enemies[0]->Health(), 200, 1e-3f);
}

TEST_F(WaveTest, GrowsFadesFlashesOnAHitAndStartsAfreshAtTheNextLaunch) {
    WaveBullet* wave = makeWave();
    wave->node()->setLocalScale({2, 2, 1});
    fire<WaveBullet>({0, 0}, -90, 2.0f, 0.001f);
    auto* sprite = wave->waveState->sprr.get();
    ASSERT_NE(sprite, nullptr);

    frames(45);  // 0.75 s
    EXPECT_NEAR(wave->node()->localScale().x, 2 + 0.5f * 0.75f, 0.02f);
    EXPECT_FLOAT_EQ(wave->node()->localScale().z, 1);
    EXPECT_NEAR(sprite->color.a, 0.5f, 0.02f);  // half way through its 1.5 s fade
    EXPECT_NEAR(sprite->color.r, 0.5f, 1e-5f);

    // A hit adds white that is gone 0.1 s later, with nothing left over.
    Entity* enemy = target({9, 0}, 1000);  // started out of reach, then moved into it
    enemy->node()->setPosition({0.3f, 0, 0});
    frames(2);
    EXPECT_LT(enemy->Health(), 1000);
    EXPECT_GT(sprite->color.r, 0.6f);
    frames(6);
    EXPECT_EQ(wave->waveState->CurrentAdd, glm::vec4(0));
    EXPECT_NEAR(sprite->color.r, 0.5f, 1e-5f);

    frames(60);
    EXPECT_NEAR(sprite->color.a, 0, 1e-5f);

    // The next flight starts from the launch look again.
    frames(10);
    ASSERT_EQ(pool->front(), wave);
    fire<WaveBullet>({0, 0}, -90, 2.0f, 0.001f);
    EXPECT_EQ(wave->node()->localScale(), glm::vec3(2, 2, 1));
    EXPECT_EQ(sprite->color, glm::vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(wave->waveState->startCol, glm::vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(wave->waveState->targetColor, glm::vec4(0.5f, 0.5f, 0.5f, 0));
}

TEST_F(WaveTest, WithDieOnOverflowTheNextTargetAfterTheLastEndsTheFlightAtItsEdge) {
    std::vector<Entity*> enemies = column(3);
    WaveBullet* wave = makeWave();
    wave->waveDef.maxTargets = 2;
    wave->waveDef.dieInstantlyOnTargetOverflow = true;
    wave->waveDef.sizeOverTime = 0;
    wave->def.ExplosionDuration = 1;
    fire<WaveBullet>({0, 0}, 0, 3.0f, 8);
    frames(40);

    EXPECT_LT(enemies[1]->Health(), 1000);
    EXPECT_FLOAT_EQ(enemies[2]->Health(), 1000);
    EXPECT_FALSE(wave->node()->activeSelf());
    EXPECT_EQ(pool->front(), wave);
    EXPECT_FALSE(wave->state->returner.isRunning());
    Node* explosion = wave->state->curExplosion.get();
    ASSERT_NE(explosion, nullptr);
    EXPECT_TRUE(explosion->activeSelf());
    EXPECT_NEAR(explosion->position().y, 3 - 0.15f, 0.2f);
    EXPECT_NEAR(explosion->position().x, 0, 1e-3f);
    EXPECT_FLOAT_EQ(explosion->position().z, 0);
}

}  // namespace
}  // namespace projectile_testing
