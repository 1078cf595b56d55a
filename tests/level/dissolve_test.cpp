/*
 * Checks the dissolve effect that fades the cruiser's blocks and, on the way forward, kills the
 * enemies. One toggle starts it forward and the next runs it back, in steps spread over game time.
 * The tests read the current step from a block's sprite, then compare the enemies, the extra
 * sprites and the loot ban with it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "combat/entity.h"
#include "combat/entity_registry.h"
#include "level/common_modes.h"
#include "core/common_render.h"
#include "cruiser/block.h"
#include "cruiser/block_registry.h"
#include "level_fixture.h"
#include "platform/render/sprite_renderer.h"

namespace {

using bootstrap_testing::LevelTest;

// Step a shows as a * 4.5 / 30 in the block's "_Dissolve" value and as alpha 1 - a / 30 on its
// extra sprites: step 10 gives 1.5 and about 0.67.
constexpr int kSteps = 30;
constexpr glm::vec4 kExtraColour{0.2f, 0.4f, 0.6f, 1};

class Dissolve : public LevelTest {
  protected:
    platform::SpriteRenderer* mainSprite = nullptr;
    std::vector<platform::SpriteRenderer*> extras;
    /// Indexes in AllEnemies order of the enemies as they die.
    std::vector<int> deaths;

    void startWithBlocksAndEnemies(int enemyCount) {
        startInShuttleMode(true, [&](platform::Scene& s) {
            for (int b = 0; b < 2; ++b) {
                platform::Node* node = s.createNode("Block" + std::to_string(b));
                node->setPosition({static_cast<float>(b), 0, 0});
                Block* block = node->addBehaviour<Block>();
                block->Player = true;
                block->SpriteRend = node->addBehaviour<platform::SpriteRenderer>();
                if (b == 0) mainSprite = block->SpriteRend.get();
                for (int e = 0; e < 2; ++e) {
                    auto* extra =
                        s.createNode("Extra", node)->addBehaviour<platform::SpriteRenderer>();
                    // A colour with three different channels shows that fading changes alpha
                    // alone.
                    extra->color = kExtraColour;
                    block->def.adiditionalSprites.push_back(extra);
                    extras.push_back(extra);
                }
            }
            for (int i = 0; i < enemyCount; ++i) addEnemy(s, i);
        });
        ASSERT_EQ(Common::AllBlocks.size(), 2u);
        ASSERT_EQ(Common::AllEnemies.size(), static_cast<std::size_t>(enemyCount));
    }

    void addEnemy(platform::Scene& s, int index) {
        Entity* enemy = s.createNode("Enemy" + std::to_string(index))->addBehaviour<Entity>();
        // The index is the order of creation, which is also the order in AllEnemies, so deaths
        // records which end of the list goes first.
        enemy->onDeath = [this, index] { deaths.push_back(index); };
    }

    /// The step the blocks show: 0 (whole) to kSteps (gone).
    int shownStep() const {
        return static_cast<int>(
            std::lround(Common::GetFloatFromBlock(*mainSprite, "_Dissolve") * kSteps / 4.5f));
    }

    void expectEveryBlockAt(int a) const {
        for (const Block* block : Common::AllBlocks) {
            EXPECT_FLOAT_EQ(Common::GetFloatFromBlock(*block->SpriteRend, "_Dissolve"),
                            a * 4.5f / kSteps);
        }
        for (const platform::SpriteRenderer* extra : extras) {
            EXPECT_NEAR(extra->color.a, 1 - static_cast<float>(a) / kSteps, 1e-5f);
            EXPECT_EQ(glm::vec3(extra->color), glm::vec3(kExtraColour));
        }
    }
};

TEST_F(Dissolve, ForwardFadesTheBlocksAndKillsTheEnemiesFromTheEndOfTheListWithoutLoot) {
    startWithBlocksAndEnemies(10);
    stuff->ToggleDissolve();
    EXPECT_TRUE(stuff->dissolved);
    EXPECT_TRUE(Common::LootForbidden);
    // The number of enemies is fixed when the dissolve starts, and the share still alive at each
    // step is worked out from these 10, not from the shrinking list.
    EXPECT_EQ(Common::startEnemyCnt, 10);

    // Enemies left after each step, as the blocks show it.
    std::map<int, std::size_t> left;
    for (int frame = 0; frame < 3 * kSteps; ++frame) {
        // Later frames of the same step overwrite the entry, so it ends with the count the step
        // settles at. A step that was never visible for a frame has no entry and fails the check
        // below.
        left[shownStep()] = Common::AllEnemies.size();
        frames(1);
    }
    for (int a = 1; a <= kSteps; ++a) {
        SCOPED_TRACE(a);
        ASSERT_EQ(left.count(a), 1u);
        // trunc((30 - a) * 10 / 30): 9 after steps 1 to 3, 8 after step 4, none after 30.
        EXPECT_EQ(left[a], static_cast<std::size_t>((kSteps - a) / 3));
    }
    EXPECT_EQ(deaths, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    expectEveryBlockAt(kSteps);
    EXPECT_TRUE(Common::LootForbidden);
}

TEST_F(Dissolve, BackRestoresTheBlocksSparesTheEnemiesAndLiftsTheLootBanAtTheEnd) {
    startWithBlocksAndEnemies(0);
    stuff->ToggleDissolve();
    seconds(1.5);
    // Added once the forward run is over, since that run would have killed it. It must outlive the
    // whole way back.
    addEnemy(engine.activeScene(), 0);
    frames(1);
    ASSERT_EQ(Common::AllEnemies.size(), 1u);

    stuff->ToggleDissolve();
    EXPECT_FALSE(stuff->dissolved);
    // The first step back is taken inside the toggle itself, before any frame runs: from 30 to 29.
    expectEveryBlockAt(kSteps - 1);
    // The waits count game time.
    engine.time().setTimeScale(0);
    seconds(1);
    expectEveryBlockAt(kSteps - 1);
    engine.time().setTimeScale(1);

    // Stops at the first frame that shows step 0, so the ban can still be seen during the last
    // wait. The limit of 90 frames ends the loop if the blocks never become whole.
    for (int frame = 0; frame < 3 * kSteps && shownStep() > 0; ++frame) frames(1);
    expectEveryBlockAt(0);
    EXPECT_TRUE(Common::LootForbidden);  // until the last step's wait is over
    seconds(0.1);
    EXPECT_FALSE(Common::LootForbidden);
    EXPECT_EQ(Common::AllEnemies.size(), 1u);
    EXPECT_TRUE(deaths.empty());
}

}  // namespace
