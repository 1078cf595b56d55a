// Shields, damage fields and lightning blasts: the flash and health rules of a shield and its
// carrier link, a field's damage per second over physics steps and per collider, and the
// blast radius that switches energy nodes off.

#include <gtest/gtest.h>

#include <vector>

#include "../../cruiser/cruiser_fixture.h"
#include "combat/effects/damage_field.h"
#include "combat/effects/lightning_explosion.h"
#include "combat/effects/power_shield.h"
#include "combat/effects/shield_carrier.h"
#include "cruiser/block.h"
#include "energy/power_node.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite_renderer.h"

namespace {

using cruiser_testing::CruiserTest;

// Sits on the shield's parent node and counts how often the shield reports its loss.
class Carrier : public platform::Behaviour, public ShieldCarrier {
  public:
    int losses = 0;
    void OnShieldLose() override { ++losses; }
};

class AreaEffectsTest : public CruiserTest {
  protected:
    // Builds a carrier node with a shield bubble as its child and returns the shield. A test that
    // needs the carrier passes carrierOut.
    PowerShield* shield(float maxHealth, Carrier** carrierOut = nullptr) {
        platform::Node* ship = engine.activeScene().createNode("Carrier");
        auto* carrier = ship->addBehaviour<Carrier>();
        if (carrierOut) *carrierOut = carrier;
        platform::Node* bubble = ship->createChild("Shield");
        bubble->setLocalScale({2.5f, 2.5f, 1});
        bubble->addBehaviour<platform::SpriteRenderer>();
        // The bubble stays inactive while maxHealth is set, so the shield starts up with the
        // test's value and not the default. Activating it earlier would leave the starting health
        // unrelated to maxHealth.
        bubble->setActive(false);
        auto* s = bubble->addBehaviour<PowerShield>();
        s->def.maxHealth = maxHealth;
        bubble->setActive(true);
        return s;
    }
};

TEST_F(AreaEffectsTest, AShieldFlashesByTheHitAndHealsPastItsMaximum) {
    PowerShield* s = shield(100);
    EXPECT_FLOAT_EQ(s->state->health, 100);
    EXPECT_FLOAT_EQ(s->state->radius, 2.5f);
    s->SetHealth(30);  // opens with a big flash
    // Puts the running flash below what the next hit causes. A hit of 10 on a maximum of 100 gives
    // 0.1, which beats 0.05 and restarts the flash; against the 0.2 set further down it does not.
    s->state->currentReversePower = 0.05f;
    s->GetDamage(10, damageTypes{});
    EXPECT_FLOAT_EQ(s->state->currentReverseStartPower, 0.1f);
    EXPECT_FLOAT_EQ(s->state->currentReverseDuration, s->def.reverseColorDuration);
    s->state->currentReversePower = 0.2f;  // a stronger flash runs: this hit starts none
    s->state->currentReverseStartPower = 0.2f;
    s->GetDamage(10, damageTypes{});
    EXPECT_FLOAT_EQ(s->state->currentReverseStartPower, 0.2f);
    // 30 less two hits of 10: the hit that started no flash still took its health.
    EXPECT_FLOAT_EQ(s->state->health, 10);

    s->def.resists = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    const std::vector<float> mixed{-5, 4, 0, 0, 0};  // heals 5 whatever the resists, hurts 2
    s->GetDamage(mixed);
    // 10 + 5 - 4 * 0.5 = 13.
    EXPECT_FLOAT_EQ(s->state->health, 13);
    // The maximum is 100, and SetHealth does not cut the value down to it.
    s->SetHealth(150);
    EXPECT_FLOAT_EQ(s->state->health, 150);
}

TEST_F(AreaEffectsTest, ADeadShieldTellsItsCarrierOnceAndKeepsItsSizeForTheAnimation) {
    Carrier* carrier = nullptr;
    PowerShield* s = shield(20, &carrier);
    s->GetDamage(25, damageTypes{});
    // This hit lands on a shield that is already dead and must not report a second loss.
    s->GetDamage(5, damageTypes{});
    EXPECT_TRUE(s->state->killed);
    EXPECT_EQ(carrier->losses, 1);
    s->state->AnimationScaleModifier = 0.5f;
    frames(2);
    // The bubble's scale of 2.5 times the modifier of 0.5. Death has not reset the size, so the
    // animation can still shrink it.
    EXPECT_FLOAT_EQ(s->node()->localScale().x, 1.25f);
    // The reference is taken before the destruction because s may not be used afterwards; it turns
    // false once the node is gone.
    const platform::Ref<platform::Node> bubble = s->node();
    s->DestroyThisObj();
    frames(1);
    EXPECT_FALSE(bubble);
}

TEST_F(AreaEffectsTest, AFieldDrainsItsShareOfMaximumHealthPerSecondOncePerCollider) {
    platform::Node* area = engine.activeScene().createNode("Field");
    auto* field = area->addBehaviour<DamageField>();
    field->def.useMaxHealthHPpercent = true;
    // The share is of MaxHealth, so the loss stays 20 a second however far the health has fallen.
    field->def.percent = 20;
    Entity* target = engine.activeScene().createNode("Target")->addBehaviour<Entity>();
    target->MaxHealth = 100;
    target->_curHealth = 100;
    auto* body = target->node()->addBehaviour<platform::BoxCollider2D>(glm::vec2{1, 1});
    auto* wing =
        target->node()->createChild("Wing")->addBehaviour<platform::BoxCollider2D>(glm::vec2{1, 1});
    frames(1);

    // The trigger events are called by hand, so the test decides which collider enters and when.
    field->onTriggerEnter(*body);
    const float before = target->Health();
    runFor(1);
    EXPECT_NEAR(before - target->Health(), 20, 0.5f);  // 20 % of 100 in a second

    // Body and wing each hold an entry for the same entity, which doubles the rate: 2 * 20 per
    // second over 0.5 s is 20 again.
    field->onTriggerEnter(*wing);  // the same entity twice: damaged twice
    const float twice = target->Health();
    runFor(0.5f);
    EXPECT_NEAR(twice - target->Health(), 20, 0.5f);

    // Only the body leaves, yet the wing's entry goes too, so the list ends up empty.
    field->onTriggerExit(*body);  // leaving drops every entry of it
    EXPECT_TRUE(field->state->Damaged.empty());
}

// The vector is damage per second: 30 * 0.5 = 15 after one second. The wider tolerance leaves room
// for the steps not adding up to exactly one second.
TEST_F(AreaEffectsTest, AFieldWithADamageVectorHurtsThroughResists) {
    auto* field = engine.activeScene().createNode("Field")->addBehaviour<DamageField>();
    field->def.Damage = {30, 0, 0, 0, 0};
    Entity* target = engine.activeScene().createNode("Target")->addBehaviour<Entity>();
    target->MaxHealth = 100;
    target->_curHealth = 100;
    target->resists = {0.5f, 0, 0, 0, 0};
    auto* body = target->node()->addBehaviour<platform::BoxCollider2D>(glm::vec2{1, 1});
    frames(1);
    field->onTriggerEnter(*body);
    runFor(1);
    EXPECT_NEAR(100 - target->Health(), 15, 1.0f);
}

TEST_F(AreaEffectsTest, ALightningBlastSwitchesOffNodesJustInsideItsRadiusAfterItsDelay) {
    // Adds a block with a power node holding 5 of 10 energy, so that a switched-off node, which
    // reads -1, differs from one that is merely empty.
    auto energyBlock = [&](Vector2Int cell) {
        Block* b = add(cell);
        auto* n = b->node()->addBehaviour<PowerNode>();
        n->maxEnergy = 10;
        n->_energy = 5;
        n->hasDisablableMaterial = false;
        return b;
    };
    Block* inside = energyBlock({0, 0});
    Block* outside = energyBlock({0, 5});
    frames(1);
    ASSERT_TRUE(inside->powerNode);
    EXPECT_EQ(inside->powerNode->Energy(), 5);
    // The blocks are moved only after the frame in which they picked up their power nodes. The
    // blast's node is left at its default position, and the distances of 1.49 and 1.5 sit on
    // either side of the limit.
    inside->node()->setPosition({1.49f, 0, 0});
    outside->node()->setPosition({0, 1.5f, 0});

    platform::Node* effect = engine.activeScene().createNode("Blast");
    // As with the shield, the component is added while the node is inactive, and the blast begins
    // when the node is switched on.
    effect->setActive(false);
    effect->addBehaviour<LightningExplosion>();
    effect->setActive(true);
    frames(1);
    EXPECT_GE(inside->powerNode->Energy(), 0) << "not before the delay";
    runFor(0.15f);
    EXPECT_EQ(inside->powerNode->Energy(), -1);
    EXPECT_GE(outside->powerNode->Energy(), 0);
    // The node must recover by itself: nothing in the test switches it on again.
    runFor(1.3f);
    EXPECT_GE(inside->powerNode->Energy(), 0) << "back on after its time";
}

}  // namespace
