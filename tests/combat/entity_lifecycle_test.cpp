/*
 * Follows an entity from its first frame to its removal: registration in the side lists, clamping
 * of health, death callbacks, loot release and the explosion it leaves behind. Fields that the
 * creation step reads are set on an entity made without starting, and the next frame then starts
 * it. Death takes effect at once, but the node goes only at the end of the frame, so tests hold a
 * Ref to whatever they look at afterwards. The lists, the armour buff and the shuttle flag are
 * shared by all entities and are reset by the base fixture after each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/common_render.h"
#include "entity_fixture.h"
#include "platform/clone.h"
#include "platform/log.h"

namespace {

using combat_testing::EntityTest;
using Vec = std::array<float, 5>;

// Adds a record of the error messages logged during a test, so a test can demand a certain message
// or none at all.
class EntityLifecycleTest : public EntityTest {
  protected:
    std::vector<std::string> errors;
    int logId = 0;
    void SetUp() override {
        EntityTest::SetUp();
        // Subscribes after the base setup, so only errors from the test itself are recorded. The
        // callback holds this and must not outlive the fixture.
        logId = platform::Log::subscribe([this](const platform::LogEntry& e) {
            if (e.level == platform::LogLevel::Error) errors.push_back(e.message);
        });
    }
    void TearDown() override {
        // Comes first so that nothing logged during the base cleanup reaches the list.
        platform::Log::unsubscribe(logId);
        EntityTest::TearDown();
    }
    // Compares addresses only and never reads through e, so it also works for an entity that has
    // just died.
    static bool listed(const std::vector<platform::Ref<Entity>>& list, const Entity* e) {
        for (const auto& ref : list) {
            if (ref.get() == e) return true;
        }
        return false;
    }
};

TEST_F(EntityLifecycleTest, StartingRegistersBySideAndClampsTheStartingHealth) {
    Entity::cruiserArmorBuff = 2.5f;
    // Left unstarted so that the health of 50, above the maximum of 30, and the armour are in
    // place when the creation step clamps and adds to them.
    Entity* player = make(30, true, false);
    player->_curHealth = 50;
    player->Armor = 1;
    Entity* enemy = make(30, false, false);
    enemy->Armor = 1;
    frames(1);
    EXPECT_TRUE(player->actuallyGenerated);
    EXPECT_FLOAT_EQ(player->Health(), 30);
    EXPECT_TRUE(listed(Common::AllPlayerEn, player));
    EXPECT_FALSE(listed(Common::AllEnemies, player));
    EXPECT_TRUE(listed(Common::AllEnemies, enemy));
    // 1 of its own plus the buff of 2.5. The direct call below would make it 6 if the buff were
    // added a second time.
    EXPECT_FLOAT_EQ(player->Armor, 3.5f);
    EXPECT_FLOAT_EQ(enemy->Armor, 1);  // grades are the player's
    player->InitGrades();
    EXPECT_FLOAT_EQ(player->Armor, 3.5f);  // once only
    EXPECT_TRUE(errors.empty());
}

TEST_F(EntityLifecycleTest, AResistVectorOfTheWrongLengthIsReportedWithTheObjectName) {
    Entity* e = make(10, false, false);
    e->node()->setName("Turret7");
    // Three entries where the damage vectors have five. The name is set before the frame too,
    // because the message quotes it.
    e->resists = {0, 0, 0};
    frames(1);
    EXPECT_EQ(errors, std::vector<std::string>{"MISSING RESISTS! SOURCE: Turret7"});
}

TEST_F(EntityLifecycleTest, KillRunsOnceAndRemovesTheEntityAtTheEndOfTheFrame) {
    Entity* e = make();
    int deaths = 0;
    bool aliveInCallback = false;
    e->onDeath = [&] {
        ++deaths;
        aliveInCallback = e->IsAlive();
    };
    // The Ref turns empty when the node is removed, while the plain pointer e would dangle after
    // the next frame.
    platform::Ref<platform::Node> node = e->node();
    e->Kill(true);
    // The second call comes within the same frame, while the node still exists, so only the entity
    // itself can refuse it.
    e->Kill(true);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(aliveInCallback);
    EXPECT_FALSE(e->IsAlive());
    // It leaves the list with the kill itself, so others going through the list in the same frame
    // no longer meet it.
    EXPECT_FALSE(listed(Common::AllEnemies, e));
    EXPECT_TRUE(node);  // removed at the end of the frame
    frames(1);
    EXPECT_FALSE(node);
}

TEST_F(EntityLifecycleTest, ADeathCallbackThatKillsAgainDoesNotRecurse) {
    Entity* a = make(10);
    Entity* b = make(10);
    int aDeaths = 0;
    a->onDeath = [&] {
        ++aDeaths;
        b->SetHealth(0);
    };
    b->onDeath = [&] { a->GetDamage(Vec{5, 0, 0, 0, 0}); };  // hits a while it is dying
    // The chain runs a, b, a: the write kills a, its callback kills b, and b's callback hits a
    // again while a's death is still under way. Without a guard against dying twice this would
    // count a second death or never end.
    a->SetHealth(-1);
    EXPECT_EQ(aDeaths, 1);
    EXPECT_FALSE(a->IsAlive());
    EXPECT_FALSE(b->IsAlive());
}

TEST_F(EntityLifecycleTest, AHitBeforeTheCreationStepMeetsTheStartingHealth) {
    // A ship is live in the frame its wave is made; a stray shot then must not kill it
    // before the death steps its behaviours add at their creation exist.
    int deaths = 0;
    Entity* e = make(30, false, false);
    // Lands before any frame has run: 30 - 9 leaves 21. The later hit of 25 exceeds that and
    // kills, now that a callback is attached to count it.
    e->GetDamage(Vec{0, 0, 0, 9, 0});
    EXPECT_TRUE(e->IsAlive());
    EXPECT_FLOAT_EQ(e->Health(), 21);
    e->onDeath = [&] { ++deaths; };
    frames(1);
    EXPECT_FLOAT_EQ(e->Health(), 21);  // the creation step keeps the damage
    e->GetDamage(Vec{0, 0, 0, 25, 0});
    EXPECT_EQ(deaths, 1);
}

TEST_F(EntityLifecycleTest, HealthWritesClampShowTheFractionAndKillAtZero) {
    Entity* e = make(10, false, false);
    // Added before the frame because the creation step looks for a renderer on the same node.
    auto* sprite = e->node()->addBehaviour<platform::SpriteRenderer>();
    e->hasDamageMaterial = true;
    frames(1);
    EXPECT_EQ(e->SpriteRend.get(), sprite);  // taken from the same object
    e->SetHealth(25);
    EXPECT_FLOAT_EQ(e->Health(), 10);
    EXPECT_FLOAT_EQ(e->_curHealth, 10);
    e->SetHealth(4);
    // The shader value is health over maximum: 4 / 10 gives 0.4, and -2 / 10 gives -0.2 below. It
    // can still be read after the death because the node stays until the frame ends.
    EXPECT_FLOAT_EQ(Common::GetFloatFromBlock(*sprite, "_Health"), 0.4f);
    e->SetHealth(-2);
    EXPECT_FLOAT_EQ(Common::GetFloatFromBlock(*sprite, "_Health"), -0.2f);  // no lower clamp
    EXPECT_FALSE(e->IsAlive());
}

TEST_F(EntityLifecycleTest, EachFrameFollowsTheHealthFieldsAndTheKillSwitch) {
    Entity* e = make(100);
    // Written to the field and not through SetHealth, so nothing reacts until the frame step
    // lowers the health of 100 to the new maximum.
    e->MaxHealth = 40;
    frames(1);
    EXPECT_FLOAT_EQ(e->Health(), 40);
    // Taken before the frame in which the entity dies, since e may not be used after it.
    const platform::Ref<Entity> drained = e;
    e->_curHealth = 0;
    frames(1);
    EXPECT_FALSE(drained);  // died in the frame step and was removed

    Entity* f = make(100);
    int deaths = 0;
    f->onDeath = [&] { ++deaths; };
    f->KillThis = true;
    // Setting the switch does nothing by itself; the death waits for the frame step.
    EXPECT_EQ(deaths, 0);
    frames(1);
    EXPECT_EQ(deaths, 1);
}

// Counts the releases in place of making loot, so the conditions for a release can be tested
// without any templates.
class LootCounter : public Entity {
  public:
    int shuttleLootReleases = 0;
    void PlaceShuttleLoot() override { ++shuttleLootReleases; }
};

TEST_F(EntityLifecycleTest, ShuttleKillLootNeedsAShuttleHitAndNoLootBan) {
    struct Case {
        bool shuttleHit;
        bool forbidden;
        int releases;
    };
    for (const Case c : {Case{true, false, 1}, Case{false, false, 0}, Case{true, true, 0}}) {
        SCOPED_TRACE(std::to_string(c.shuttleHit) + std::to_string(c.forbidden));
        auto* e = make<LootCounter>(10);
        // Both flags are static and keep their value between cases, so each case sets both, just
        // before the fatal hit of 20 on 10 health.
        Entity::wasShuttleLastDamager = c.shuttleHit;
        Common::LootForbidden = c.forbidden;
        e->GetDamage(Vec{20, 0, 0, 0, 0});
        EXPECT_EQ(e->shuttleLootReleases, c.releases);
    }
}

TEST_F(EntityLifecycleTest, TheExplosionIsPreparedAtCreationAndShownAtDeath) {
    platform::Template blast;
    blast.prototype().setName("Blast");
    Entity* e = make(10, false, false);
    e->node()->setPosition({3, 4, 0});
    // The entity gets its own copy of the template, and gets it before the frame that prepares the
    // explosion from it.
    e->Explosion = std::make_shared<platform::Template>(blast);
    e->explosionSizeModifier = 2;
    frames(1);
    platform::Ref<platform::Node> explosion = e->curExplosion;
    ASSERT_TRUE(explosion);
    EXPECT_EQ(explosion->parent(), e->node());
    EXPECT_FALSE(explosion->activeSelf());
    EXPECT_FLOAT_EQ(explosion->position().z, -0.05f);  // towards the viewer

    e->Kill(true);
    EXPECT_TRUE(explosion->activeSelf());
    EXPECT_EQ(explosion->parent(), nullptr);
    EXPECT_FLOAT_EQ(explosion->localScale().x, 2);
    EXPECT_FLOAT_EQ(explosion->position().x, 3);
    // The explosion lives about three seconds, or 180 frames: it must be there after 170 and gone
    // after 190. The margin keeps the test from depending on the exact frame.
    frames(60 * 3 - 10);
    EXPECT_TRUE(explosion);  // outlives the entity
    frames(20);
    EXPECT_FALSE(explosion);
}

TEST_F(EntityLifecycleTest, AReusableExplosionReturnsToItsEntity) {
    platform::Template blast;
    Entity* e = make(10, false, false);
    e->Explosion = std::make_shared<platform::Template>(blast);
    e->explosionSizeModifier = 2;
    frames(1);
    platform::Node* explosion = e->curExplosion.get();
    e->PlaceExplosion(true, false);
    // Moved while the explosion is detached, so the later position of 5 shows that it came back to
    // where the entity is now.
    e->node()->setPosition({5, 0, 0});
    frames(60 * 3 + 5);
    EXPECT_EQ(explosion->parent(), e->node());
    EXPECT_FALSE(explosion->activeSelf());
    EXPECT_FLOAT_EQ(explosion->localScale().x, 1);
    EXPECT_FLOAT_EQ(explosion->position().x, 5);

    // Once the entity is gone, taking it back does nothing.
    e->PlaceExplosion(true, false);
    platform::Ref<platform::Node> loose = explosion;
    // The explosion is detached at this moment and so is not removed along with the entity; its
    // pending return must cope with the missing owner.
    platform::engine().destroy(e->node());
    frames(60 * 3 + 5);
    ASSERT_TRUE(loose);
    EXPECT_EQ(loose->parent(), nullptr);
}

TEST_F(EntityLifecycleTest, AnEntityDestroyedWithoutDyingLeavesItsList) {
    Entity* e = make();
    // No Kill is involved, so leaving the list has to be part of the removal too, or the list
    // would keep an entry for an entity that is gone.
    platform::engine().destroy(e->node());
    frames(1);
    EXPECT_TRUE(Common::AllEnemies.empty());
}

TEST_F(EntityLifecycleTest, ATemplateCopyPointsAtItsOwnRenderer) {
    platform::Template tpl;
    auto* proto = tpl.prototype().addBehaviour<Entity>();
    proto->SpriteRend = tpl.prototype().addBehaviour<platform::SpriteRenderer>();
    platform::Node* copy = tpl.instantiate(nullptr, {0, 0, 0}, 0);
    // No frame has run, so the creation step cannot have looked up the renderer: the link must
    // come from the copying, which redirects references inside the prototype to their counterparts
    // in the copy.
    auto* entity = copy->getBehaviour<Entity>();
    EXPECT_EQ(entity->SpriteRend.get(), copy->getBehaviour<platform::SpriteRenderer>());
}

}  // namespace
