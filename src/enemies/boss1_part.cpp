/*
 * Turns one part of the boss into a wreck and later removes it. Kill() does the first, whether the
 * part is shot down or the boss falls apart, and the killed flag lets its effects happen once. A
 * dying core passes the news up as "KillBoss"; the boss answers by scheduling FinalKill() on its
 * parts, which wrecks those still whole before destroying them. The engine shares rest on the
 * boss's speed and turning as start() found them.
 */
#include "enemies/boss1_part.h"

#include "combat/entity_registry.h"
#include "combat/loot/collectable.h"
#include "combat/turrets/gun.h"
#include "enemies/level_manager.h"
#include "enemies/level_text_keys.h"
#include "enemies/simple_mob.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/physics/collider.h"

namespace {

/// The boss's engine among released drops tells the player to go and pick it up.
void announceEngine(const std::vector<platform::Ref<platform::Node>>& released) {
    for (const auto& ref : released) {
        const platform::Node* drop = ref.get();
        // Drops that are already gone are passed over, and the first engine piece ends the loop,
        // so one release shows one notice at most.
        if (!drop || !drop->getBehaviour<Boss1EngineLoot>()) continue;
        if (LevelManager* driver = Common::lvlManger.get()) {
            driver->ShowNotice(texts::Get(level_text::kBossEngine).Text());
        }
        return;
    }
}

}  // namespace

void Boss1Part::start() {
    Entity::start();
    if (const SimpleMob* boss = partDef.boss.get()) {
        partState->startBossRotationSpeed = boss->def.rotationSpeed;
        partState->startBossSpeed = boss->Speed();
    }
}

void Boss1Part::Kill(bool dummy) {
    if (killed) return;
    // Set before the message goes out, so a call that comes back to this part during the boss's
    // end returns at once.
    killed = true;
    if (partDef.isCore) node()->sendMessageUpwards("KillBoss");
    if (platform::Node* flame = partDef.Engine.get()) {
        flame->setActive(false);
        if (SimpleMob* boss = partDef.boss.get()) {
            const auto share = static_cast<float>(partDef.engineCount);
            // With a starting speed of 3 and two engines, each loss takes off 1.5. The result is a
            // target the boss eases to, while the turning below changes at once.
            boss->SetSpeed(boss->Speed() - partState->startBossSpeed / share);
            boss->def.rotationSpeed -= partState->startBossRotationSpeed / share;
        }
    }
    combat::RemoveEntity(Common::AllEnemies, this);
    if (Gun* gun = partDef.thisGun.get()) {
        gun->setEnabled(false);
        if (platform::SpriteRenderer* look = partDef.gunSpr.get())
            look->sprite = partDef.destroyedGun;
    }
    if (!Common::LootForbidden) {
        for (const auto& obj : placedLoot) PlaceLootObject(obj.get());
        for (const auto& obj : placedSpecialLoot) PlaceLootObject(obj.get());
        announceEngine(placedSpecialLoot);
    }
    if (partDef.destroyedSprite) {
        if (platform::SpriteRenderer* look = SpriteRend.get())
            look->sprite = partDef.destroyedSprite;
    }
    if (auto* collider = node()->getBehaviourInChildren<platform::Collider>(true)) {
        // The wreck stays in place, but its collider no longer takes part in collisions.
        collider->setEnabled(false);
    }
    if (dummy) PlaceExplosion(true, true);
}

// For a part that is already a wreck, Kill() returns at once. For a whole one it still releases
// the loot, and false keeps it from adding a second explosion.
void Boss1Part::FinalKill() {
    PlaceExplosion(false, false);
    Kill(false);
    if (onDeath) onDeath();
    platform::engine().destroy(node());
}

// A copied part still refers to the template's turret, flame and boss. Without this step, a lost
// engine would slow the template and not the flying copy.
void Boss1Part::remapReferences(const platform::CloneMap& map) {
    Entity::remapReferences(map);
    map.remap(partDef.thisGun);
    map.remap(partDef.gunSpr);
    map.remap(partDef.Engine);
    map.remap(partDef.boss);
}
