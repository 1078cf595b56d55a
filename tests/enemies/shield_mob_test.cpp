// Shield carriers: the shield takes its share of the carrier's health and catches the shots
// meant for it, the carrier never fires and sidesteps a changed target, and what it does once
// its shield is lost, ramming included.

#include <glm/geometric.hpp>

#include "combat/effects/shield_burst.h"
#include "cruiser/catalog/turret_entry.h"
#include "mob_fixture.h"

namespace mob_testing {
namespace {

using Behaviour = ShieldMob::BehaviourType;

class ShieldMobTest : public MobTest {
  protected:
    /// A carrier at a point with a shield of the given share and world radius around a hull
    /// collider of radius 0.3.
    ShieldMob* carrier(glm::vec2 at, Behaviour after, float share = 1, float radius = 1.5f) {
        return mob<ShieldMob>(at, [&](SimpleMob& m) {
            auto& c = static_cast<ShieldMob&>(m);
            c.node()->addBehaviour<platform::CircleCollider2D>(0.3f);
            platform::Node* bubble = c.node()->createChild("Shield");
            bubble->setLocalScale({radius, radius, 1});
            bubble->addBehaviour<platform::CircleCollider2D>(1.0f);
            auto* shield = bubble->addBehaviour<PowerShield>();
            shield->def.ShieldHPPercent = share;
            bubble->addBehaviour<ShieldBurst>()->setEnabled(false);
            c.shieldDef.powerShield = shield;
            c.shieldDef.afterDeathBehaviour = after;
            c.def.Acceleration = 0;
        });
    }
    static PowerShield& shieldOf(const ShieldMob& c) { return *c.shieldDef.powerShield.get(); }
};

TEST_F(ShieldMobTest, TheShieldCatchesShotsAndGoesWithItsCarrier) {
    player({40, 0});
    ShieldMob* c = carrier({0, 0}, Behaviour::Nothing, 1.5f);
    PowerShield& shield = shieldOf(*c);
    EXPECT_FLOAT_EQ(shield.def.maxHealth, 150);
    EXPECT_FLOAT_EQ(shield.Health(), 150);
    ASSERT_EQ(Common::shieldMobs.size(), 1u);
    EXPECT_EQ(Common::shieldMobs[0].get(), c);

    // A player's shot from outside meets the bubble before the hull.
    auto* shot = makeProjectile();
    shot->def.Damage = damage(20);
    fire({-4, 0}, -90);
    frames(40);
    EXPECT_FLOAT_EQ(shield.Health(), 130);
    EXPECT_FLOAT_EQ(c->state->en->Health(), 100);

    const platform::Ref<platform::Node> bubble = shield.node();
    c->state->en->Kill(true);
    EXPECT_EQ(bubble->parent(), nullptr);  // left behind in the scene, dying
    EXPECT_TRUE(shield.state->killed);
    EXPECT_TRUE(Common::shieldMobs.empty());
    EXPECT_EQ(wave->received, 1);
    frames(30);  // the burst plays out, then the bubble removes itself
    EXPECT_FALSE(bubble);
}

TEST_F(ShieldMobTest, ACarrierNeverFiresAndStepsAsideWhenItsTargetChangesNearby) {
    player({3, 0});
    Entity* second = player({0, 3.5f});
    ShieldMob* c = carrier({0, 0}, Behaviour::Nothing);
    c->def.preferableDistance = 5;
    frames(10);
    ASSERT_EQ(c->carrierState->currentTarget.get(), Common::AllPlayerEn[0]->node());
    second->node()->setPosition({0, 2, 0});  // now the nearer one
    for (int i = 0; i < 10 && c->state->target.get() != second->node(); ++i) frames(1);
    ASSERT_EQ(c->state->target.get(), second->node());
    // The next step sees the change and eases the path point towards two units to the side of
    // the line from the old target to the new one.
    const glm::vec2 before = c->state->curTargetPoint;
    frames(1);
    const glm::vec2 side = glm::normalize(glm::vec2(-2, -3));
    const glm::vec2 aside = -side * 2.0f;
    EXPECT_NEAR(glm::distance(c->carrierState->correctedPoint, aside), 0, 1e-4f);
    const glm::vec2 eased = before + (aside - before) * (kFrame * 1.2f);
    EXPECT_NEAR(glm::distance(c->state->curTargetPoint, eased), 0, 1e-4f);
    frames(60);
    EXPECT_TRUE(activeShots().empty());
}

TEST_F(ShieldMobTest, OnlyARammerWithoutItsShieldSpendsItselfOnWhatItTouches) {
    const int cruiserLayer = platform::Layers::add(catalog::kCruiserLayer);
    player({40, 0});
    struct Case {
        Behaviour after;
        bool shieldLost;
        bool throughShield;
        bool rams;
    };
    const Case cases[] = {
        {Behaviour::SelfDestroy, true, false, true},
        {Behaviour::SelfDestroy, true, true, false},  // the dying bubble's own touch
        {Behaviour::SelfDestroy, false, false, false},
        {Behaviour::Nothing, true, false, false},
        {Behaviour::RecoverShield, true, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.after));
        ShieldMob* c = carrier({0, 0}, k.after);
        Entity* block = target({0, 5});
        block->node()->setLayer(cruiserLayer);
        if (k.shieldLost) shieldOf(*c).GetDamage(1000, damageTypes{});
        EXPECT_EQ(c->carrierState->behaviourActivated, k.shieldLost);

        platform::Collision hit;
        hit.collider = block->node()->getBehaviour<platform::Collider>();
        hit.ownCollider = k.throughShield ? shieldOf(*c).node()->getBehaviour<platform::Collider>()
                                          : c->node()->getBehaviour<platform::Collider>();
        hit.contactCount = 1;
        c->onCollisionEnter(hit);
        EXPECT_FLOAT_EQ(block->Health(), k.rams ? 50 : 100);
        EXPECT_EQ(c->state->en->killed, k.rams);
        c->state->en->Kill(true);
        block->Kill(true);
        frames(1);
    }
}

TEST_F(ShieldMobTest, ARammerFliesStraightIntoTheCruiserOnceItsShieldIsGone) {
    const int cruiserLayer = platform::Layers::add(catalog::kCruiserLayer);
    // A block of the cruiser: a player entity fixed in the world on the cruiser's layer.
    Entity* block = target({6, 0}, 100, true);
    block->node()->setLayer(cruiserLayer);
    ShieldMob* c = carrier({0, 0}, Behaviour::SelfDestroy);
    c->def.Acceleration = 1;
    c->def.preferableDistance = 4;
    const float speed = c->Speed();
    shieldOf(*c).GetDamage(1000, damageTypes{});
    EXPECT_EQ(c->def.moveType, MoveTypes::NonStop);
    EXPECT_FLOAT_EQ(c->def.preferableDistance, 0);
    EXPECT_FLOAT_EQ(c->Speed(), speed * 1.3f);
    EXPECT_FLOAT_EQ(c->def.Acceleration, 1.7f);

    const platform::Ref<Entity> self = c->state->en;
    frames(480);
    EXPECT_FALSE(self);  // spent
    EXPECT_FLOAT_EQ(block->Health(), 50);
    EXPECT_EQ(wave->received, 1);
}

}  // namespace
}  // namespace mob_testing
