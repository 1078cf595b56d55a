// Every behaviour with authored values: what is set on a template's definition reaches each
// copy, references into the template point into the copy, and run-time state starts fresh.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../platform/engine_fixture.h"
#include "combat/effects/damage_field.h"
#include "combat/effects/lightning_explosion.h"
#include "combat/effects/power_shield.h"
#include "combat/projectiles/laser_shot.h"
#include "combat/projectiles/rocket.h"
#include "combat/projectiles/wave_bullet.h"
#include "combat/turrets/heal_gun.h"
#include "cruiser/mother_block.h"
#include "cruiser/power_block.h"
#include "enemies/shield_mob.h"
#include "platform/clone.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/animator.h"

namespace {

using platform::Node;

/// Authors a template's prototype (the behaviour sits on the root, helpers on child "Part")
/// and then checks a copy of it, given the copy's root.
struct Case {
    // Put into the failure trace, since one test runs the whole table.
    std::string name;
    // Sets definition values that must be copied and also dirties run-time state, so that a state
    // copied by mistake differs from a fresh one.
    std::function<void(Node& prototype, Node& part)> author;
    // Receives the copy's own Part, not the prototype's. Comparing a reference with &part
    // therefore shows that it was redirected into the copy.
    std::function<void(Node& copy, Node& part)> check;
};

// The node must carry a T: the pointer is dereferenced without a check.
template <class T>
T& on(Node& node) {
    return *node.getBehaviour<T>();
}

const std::vector<Case>& cases() {
    // Built once, at the first call. The lambdas capture nothing, so an author hands its values to
    // its check only through the copied nodes, and expected values are repeated in both.
    static const std::vector<Case> table = {
        {"Gun",
         [](Node& p, Node& part) {
             auto& gun = *p.addBehaviour<Gun>();
             gun.def.lmask = 0x4;
             gun.def.shotPerSec = 7;
             gun.def.description = "twin";
             // Two kinds of reference are covered: this one to a node, the next to a behaviour on
             // that node. Both must follow into the copy.
             gun.def.tronkEnd = &part;
             gun.def.muzzle = part.addBehaviour<platform::Animator>();
             gun.state->lastShotTime = 5;
             gun.state->PoolSize = 3;
             // Fresh state has this flag true, so only false can reveal a state that was carried
             // over.
             gun.state->firstTronk = false;
         },
         [](Node& c, Node& part) {
             auto& gun = on<Gun>(c);
             EXPECT_EQ(gun.def.lmask, 0x4u);
             EXPECT_EQ(gun.def.shotPerSec, 7);
             EXPECT_EQ(gun.def.description, "twin");
             EXPECT_EQ(gun.def.tronkEnd.get(), &part);
             EXPECT_EQ(gun.def.muzzle.get(), part.getBehaviour<platform::Animator>());
             EXPECT_EQ(gun.state->lastShotTime, -1);
             EXPECT_EQ(gun.state->PoolSize, 0);
             EXPECT_TRUE(gun.state->firstTronk);
         }},
        {"HealGun",
         [](Node& p, Node&) {
             auto& gun = *p.addBehaviour<HealGun>();
             // Inherited and own definitions are separate members, as are the two states, so each
             // case of a derived behaviour sets values at both levels.
             gun.def.maxDistanceToTarget = 3;
             gun.healDef.shuttleHealPower = 0.9f;
             gun.healDef.cont.layerMask = 0x2;
             gun.healState->touchingTarget = true;
             gun.state->gradesInit = true;
         },
         [](Node& c, Node&) {
             auto& gun = on<HealGun>(c);
             EXPECT_EQ(gun.def.maxDistanceToTarget, 3);
             EXPECT_EQ(gun.healDef.shuttleHealPower, 0.9f);
             EXPECT_EQ(gun.healDef.cont.layerMask, 0x2u);
             // Not set by the author lambda, yet the copy must have one, so it has to come from
             // the behaviour itself.
             EXPECT_TRUE(gun.healDef.selector);
             EXPECT_FALSE(gun.healState->touchingTarget);
             EXPECT_FALSE(gun.state->gradesInit);
         }},
        {"SimpleMob",
         [](Node& p, Node& part) {
             auto& mob = *p.addBehaviour<SimpleMob>();
             mob.def._speed = 4.5f;
             mob.def.moveType = MoveTypes::NonStop;
             mob.def.MuzzleOffset = {0.3f};
             mob.def.Muzzle = {part.addBehaviour<platform::Animator>()};
             // Here the reference sits in a struct inside a vector, one level deeper than the
             // Muzzle list above; it has to be redirected as well.
             mob.def.myGuns.emplace_back().gun = &part;
             mob.state->lastShotTime = {1, 2};
             mob.state->reachedShip = 3;
             mob.state->goingRight = false;
         },
         [](Node& c, Node& part) {
             auto& mob = on<SimpleMob>(c);
             EXPECT_EQ(mob.Speed(), 4.5f);
             EXPECT_EQ(mob.def.moveType, MoveTypes::NonStop);
             EXPECT_EQ(mob.def.MuzzleOffset, std::vector<float>{0.3f});
             // Guards the index below. A failed ASSERT returns from this lambda only, so the loop
             // over the cases still goes on.
             ASSERT_EQ(mob.def.Muzzle.size(), 1u);
             EXPECT_EQ(mob.def.Muzzle[0].get(), part.getBehaviour<platform::Animator>());
             ASSERT_EQ(mob.def.myGuns.size(), 1u);
             EXPECT_EQ(mob.def.myGuns[0].gun.get(), &part);
             EXPECT_TRUE(mob.state->lastShotTime.empty());
             EXPECT_EQ(mob.state->reachedShip, 0);
             EXPECT_TRUE(mob.state->goingRight);
         }},
        {"ShieldMob",
         [](Node& p, Node& part) {
             auto& mob = *p.addBehaviour<ShieldMob>();
             mob.def.attackDistance = 9;
             // The referenced behaviour is itself one with a definition and state, and the copy
             // must point at the PowerShield on its own Part.
             mob.shieldDef.powerShield = part.addBehaviour<PowerShield>();
             mob.state->currentSpeed = 2;
         },
         [](Node& c, Node& part) {
             auto& mob = on<ShieldMob>(c);
             EXPECT_EQ(mob.def.attackDistance, 9);
             EXPECT_EQ(mob.shieldDef.powerShield.get(), part.getBehaviour<PowerShield>());
             EXPECT_EQ(mob.state->currentSpeed, 0);
         }},
        {"Bullet",
         [](Node& p, Node&) {
             // Static so that the pool stays alive after this lambda. The projectile refers to it
             // weakly, so with a local pool the reference would be expired in the check even if it
             // had been copied.
             static const auto pool = std::make_shared<BulletPool>();
             auto& shot = *p.addBehaviour<Bullet>();
             shot.def.speed = 20;
             shot.def.Damage = {1, 2, 3, 4, 5};
             shot.state->pool = pool;
             shot.state->isShuttleBullet = true;
         },
         [](Node& c, Node&) {
             auto& shot = on<Bullet>(c);
             EXPECT_EQ(shot.def.speed, 20);
             // The extra parentheses keep the macro from splitting its arguments at the commas
             // inside the braces.
             EXPECT_EQ(shot.def.Damage, (std::vector<float>{1, 2, 3, 4, 5}));
             EXPECT_TRUE(shot.state->pool.expired());
             EXPECT_FALSE(shot.state->isShuttleBullet);
         }},
        {"Rocket",
         [](Node& p, Node& part) {
             auto& rocket = *p.addBehaviour<Rocket>();
             rocket.def.ExplosionDuration = 1;
             rocket.rocketDef.maxSearchDist = 3;
             // Points at a node that does exist in the copy, so the empty target expected there
             // means the state was dropped, not that a redirect found nothing.
             rocket.rocketState->target = &part;
             rocket.rocketState->lastSearchTime = 5;
         },
         [](Node& c, Node&) {
             auto& rocket = on<Rocket>(c);
             EXPECT_EQ(rocket.def.ExplosionDuration, 1);
             EXPECT_EQ(rocket.rocketDef.maxSearchDist, 3);
             EXPECT_FALSE(rocket.rocketState->target);
             // A time far in the past, so that the interval between searches does not hold back a
             // new rocket's first search.
             EXPECT_EQ(rocket.rocketState->lastSearchTime, -999);
         }},
        {"WaveBullet",
         [](Node& p, Node&) {
             auto& wave = *p.addBehaviour<WaveBullet>();
             wave.waveDef.maxTargets = 9;
             wave.waveDef.ColorAddOnHit = {0, 1, 0, 1};
             // Count and flag belong to a flight under way; a copy must begin with no targets
             // counted and not yet started.
             wave.waveState->currentTargetCount = 2;
             wave.waveState->started = true;
         },
         [](Node& c, Node&) {
             auto& wave = on<WaveBullet>(c);
             EXPECT_EQ(wave.waveDef.maxTargets, 9);
             EXPECT_EQ(wave.waveDef.ColorAddOnHit, glm::vec4(0, 1, 0, 1));
             EXPECT_EQ(wave.waveState->currentTargetCount, 0);
             EXPECT_FALSE(wave.waveState->started);
         }},
        {"LaserShot",
         [](Node& p, Node& part) {
             auto& laser = *p.addBehaviour<LaserShot>();
             laser.laserDef.DamageIterations = 4;
             laser.laserDef.laserEnd = &part;
             // The same node is used in the definition and in the state. In the copy laserEnd must
             // lead to the copied Part while source must be empty, which shows the two treated
             // differently.
             laser.laserState->source = &part;
             // Fresh state counts as a miss, so the flag is set to the opposite here.
             laser.laserState->Miss = false;
         },
         [](Node& c, Node& part) {
             auto& laser = on<LaserShot>(c);
             EXPECT_EQ(laser.laserDef.DamageIterations, 4);
             EXPECT_EQ(laser.laserDef.laserEnd.get(), &part);
             EXPECT_FALSE(laser.laserState->source);
             EXPECT_TRUE(laser.laserState->Miss);
         }},
        {"DamageField",
         [](Node& p, Node& part) {
             auto& field = *p.addBehaviour<DamageField>();
             field.def.percent = 55;
             field.def.useMaxHealthHPpercent = true;
             // The entity sits on Part and is copied with it, but the list of those already
             // damaged must start empty rather than name the copied entity.
             field.state->Damaged.emplace_back(part.addBehaviour<Entity>());
         },
         [](Node& c, Node&) {
             auto& field = on<DamageField>(c);
             EXPECT_EQ(field.def.percent, 55);
             EXPECT_TRUE(field.def.useMaxHealthHPpercent);
             EXPECT_TRUE(field.state->Damaged.empty());
         }},
        {"LightningExplosion",
         [](Node& p, Node& part) {
             auto& blast = *p.addBehaviour<LightningExplosion>();
             auto* particles = part.addBehaviour<platform::ParticleSystem>();
             blast.def.radius = 4;
             blast.def.prtclSystem = particles;
             // A plain pointer into the prototype's own particle system. Carried over, it would
             // make the copy work on the prototype's material, so it must be null.
             blast.state->mat = &particles->material();
         },
         [](Node& c, Node& part) {
             auto& blast = on<LightningExplosion>(c);
             EXPECT_EQ(blast.def.radius, 4);
             EXPECT_EQ(blast.def.prtclSystem.get(), part.getBehaviour<platform::ParticleSystem>());
             EXPECT_EQ(blast.state->mat, nullptr);
         }},
        {"PowerShield",
         [](Node& p, Node&) {
             auto& shield = *p.addBehaviour<PowerShield>();
             shield.def.ShieldHPPercent = 0.5f;
             shield.def.resists = {0.1f, 0, 0, 0, 0};
             shield.state->health = 3;
             shield.state->killed = true;
         },
         [](Node& c, Node&) {
             auto& shield = on<PowerShield>(c);
             EXPECT_EQ(shield.def.ShieldHPPercent, 0.5f);
             EXPECT_EQ(shield.def.resists[0], 0.1f);
             // 10 is the fresh state's value. The authored 3 must not arrive, and the 0.5 share
             // has not changed it at this point.
             EXPECT_EQ(shield.state->health, 10);
             EXPECT_FALSE(shield.state->killed);
         }},
        {"Block",
         [](Node& p, Node& part) {
             auto& block = *p.addBehaviour<Block>();
             block.def.ID = 7;
             block.def.size = {2, 3};
             block.def.damageTouchingOnDeath = 4;
             block.def.adiditionalSprites = {part.addBehaviour<platform::SpriteRenderer>()};
             block.state->coordinate = {4, 4};
             block.state->isFloating = true;
             // The block lists itself, so a copied list would lead back to the prototype.
             block.state->blocks.push_back(&block);
             block.state->detached = true;
         },
         [](Node& c, Node& part) {
             auto& block = on<Block>(c);
             EXPECT_EQ(block.def.ID, 7);
             EXPECT_EQ(block.def.size, (Vector2Int{2, 3}));
             EXPECT_EQ(block.def.damageTouchingOnDeath, 4);
             ASSERT_EQ(block.def.adiditionalSprites.size(), 1u);
             // Compared by address with the renderer on the copied Part: equal settings on the
             // prototype's renderer would not be enough.
             EXPECT_EQ(block.def.adiditionalSprites[0].get(),
                       part.getBehaviour<platform::SpriteRenderer>());
             EXPECT_EQ(block.state->coordinate, (Vector2Int{0, 0}));
             EXPECT_FALSE(block.state->isFloating);
             EXPECT_TRUE(block.state->blocks.empty());
             EXPECT_FALSE(block.state->detached);
         }},
        {"PowerBlock",
         [](Node& p, Node& part) {
             auto& battery = *p.addBehaviour<PowerBlock>();
             // The size belongs to the inherited block definition, the tint values to powerDef;
             // the copy must keep both.
             battery.def.size = {2, 2};
             battery.powerDef.UseColorTint = true;
             battery.powerDef.FullColor = {0, 1, 0, 1};
             battery.powerDef.spriteRenderer = part.addBehaviour<platform::SpriteRenderer>();
             battery.state->isFloating = true;
         },
         [](Node& c, Node& part) {
             auto& battery = on<PowerBlock>(c);
             EXPECT_EQ(battery.def.size, (Vector2Int{2, 2}));
             EXPECT_TRUE(battery.powerDef.UseColorTint);
             EXPECT_EQ(battery.powerDef.FullColor, glm::vec4(0, 1, 0, 1));
             EXPECT_EQ(battery.powerDef.spriteRenderer.get(),
                       part.getBehaviour<platform::SpriteRenderer>());
             EXPECT_FALSE(battery.state->isFloating);
         }},
        {"MotherBlock",
         [](Node& p, Node&) {
             // Sets only inherited members, so it checks that the derived type still passes on the
             // block's definition and resets its state.
             auto& core = *p.addBehaviour<MotherBlock>();
             core.def.size = {2, 2};
             core.state->coordinate = {9, 9};
         },
         [](Node& c, Node&) {
             auto& core = on<MotherBlock>(c);
             EXPECT_EQ(core.def.size, (Vector2Int{2, 2}));
             EXPECT_EQ(core.state->coordinate, (Vector2Int{0, 0}));
         }},
    };
    return table;
}

class TemplateCopyTest : public platform::testing::EngineTest {
  protected:
    void SetUp() override { scene(); }
};

TEST_F(TemplateCopyTest, DefinitionsSurviveACopyAndRunTimeStateStartsFresh) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        auto prototype = std::make_unique<Node>("Prototype");
        Node* part = prototype->createChild("Part");
        c.author(*prototype, *part);
        // Moving the unique_ptr hands over the prototype without relocating the node, so part can
        // still be compared by address below.
        const platform::Template recipe(std::move(prototype));

        // A holder outside the scene keeps the copy's hooks from running, so the copy is seen
        // exactly as copying left it.
        Node holder("Holder");
        Node* copy = platform::instantiate(recipe.prototype(), &holder);
        // The child is looked up by name, so the copy must keep names too. An ASSERT failing here
        // ends the whole test, unlike one inside a check.
        Node* copiedPart = copy->find("Part");
        ASSERT_NE(copiedPart, nullptr);
        // Without this, references still leading to the prototype's Part would pass each
        // comparison with &part.
        ASSERT_NE(copiedPart, part);
        c.check(*copy, *copiedPart);
    }
}

}  // namespace
