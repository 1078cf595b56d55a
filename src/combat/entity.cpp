/*
 * Carries an entity from its start through its health changes to its death. Starting lists it on
 * its side and prepares explosion and loot as inactive children, which Kill later releases before
 * the node is destroyed. SetHealth clamps, updates the shader value and triggers death, and update
 * feeds _curHealth through it each frame, so a write to that field from outside takes effect
 * there. Common::AllPlayerEn and Common::AllEnemies hold the entity until Kill or onDestroy takes
 * it out.
 */
#include "combat/entity.h"

#include <algorithm>
#include <string>

#include "combat/entity_registry.h"
#include "core/common_log.h"
#include "core/common_render.h"
#include "core/common_time.h"
#include "platform/engine.h"

namespace combat {

// Takes out every entry for this entity and does nothing when it is absent, so Kill and onDestroy
// may both call it.
void RemoveEntity(std::vector<platform::Ref<Entity>>& list, const Entity* entity) {
    std::erase_if(list, [entity](const platform::Ref<Entity>& e) { return e.get() == entity; });
}

}  // namespace combat

namespace {
// How long a shown explosion stays before it is destroyed or taken back.
constexpr float kExplosionSeconds = 3;
}  // namespace

void Entity::SetHealth(float value) {
    health = std::min(value, MaxHealth);
    healthSet_ = true;
    if (hasDamageMaterial) {
        if (platform::SpriteRenderer* renderer = SpriteRend.get()) {
            Common::SetFloatInBlock(*renderer, "_Health", health / MaxHealth);
        }
    }
    // _curHealth is written last, so as the death sequence begins it still holds the earlier value
    // while health already holds the new one.
    if (health <= 0) Kill(true);
    _curHealth = health;
}

void Entity::Kill(bool /*dummy*/) {
    // dying_ stops a second Kill from inside onDeath, when killed is still false and IsAlive still
    // answers true; killed covers later calls.
    if (killed || dying_) return;
    dying_ = true;
    if (onDeath) onDeath();
    killed = true;
    combat::RemoveEntity(Player ? Common::AllPlayerEn : Common::AllEnemies, this);
    // The explosion and the drops hang under this node and must be detached before it is destroyed
    // below, or they would go with it.
    PlaceExplosion(false, false);
    if (!Common::LootForbidden) {
        for (const auto& obj : placedLoot) PlaceLootObject(obj.get());
        for (const auto& obj : placedSpecialLoot) PlaceLootObject(obj.get());
        if (wasShuttleLastDamager) PlaceShuttleLoot();
    }
    platform::engine().destroy(node());
}

void Entity::InitGrades() {
    if (!Player || _gradesWereInit) return;
    _gradesWereInit = true;
    Armor += cruiserArmorBuff;
}

void Entity::start() {
    actuallyGenerated = true;
    if (resists.size() != Common::EmptyDamage.size()) {
        Common::DebugLogError("MISSING RESISTS! SOURCE: " + node()->name());
    }
    // Takes the authored _curHealth, or what a hit before the start left in it, capped at
    // MaxHealth.
    health = std::min(MaxHealth, _curHealth);
    healthSet_ = true;
    if (Player) {
        Common::AllPlayerEn.push_back(this);
        InitGrades();
    } else {
        Common::AllEnemies.push_back(this);
    }

    if (Explosion) {
        // A little towards the viewer, so the blast is drawn over the entity.
        const glm::vec3 forward = node()->transformDirection({0, 0, 1});
        platform::Node* explosion = Explosion->instantiate(
            nullptr, node()->position() - forward / 20.0f, node()->rotation());
        explosion->setParent(node(), true);
        explosion->setActive(false);
        curExplosion = explosion;
    }

    GenerateLoot();
    if (!SpriteRend) SpriteRend = node()->getBehaviour<platform::SpriteRenderer>();
}

void Entity::PlaceExplosion(bool reusable, bool instantiateAsChild) {
    platform::Node* explosion = curExplosion.get();
    if (!explosion) return;
    if (!instantiateAsChild) explosion->setParent(nullptr, true);
    explosion->setActive(true);
    // The modifier is multiplied in at each showing and divided out when a reusable explosion
    // returns: with 2, a scale of 1 becomes 2 and then 1 again, so repeated showings do not grow.
    explosion->setLocalScale(explosion->localScale() * explosionSizeModifier);
    if (!reusable) {
        platform::engine().destroy(explosion, kExplosionSeconds);
        return;
    }
    // Runs on the always-active behaviour, so it still fires when this entity is gone (and
    // then does nothing).
    const platform::Ref<Entity> self = this;
    const platform::Ref<platform::Node> shown = explosion;
    Common::doSmthLater(
        [self, shown] {
            Entity* entity = self.get();
            platform::Node* blast = shown.get();
            if (!entity || !blast || !entity->node()) return;
            blast->setLocalScale(blast->localScale() / entity->explosionSizeModifier);
            blast->setParent(entity->node(), true);
            blast->setLocalPosition({0, 0, 0});
            blast->setActive(false);
        },
        kExplosionSeconds, Common::alwaysActiveMono.get(), false);
}

void Entity::update() {
    // Follows changes made to _curHealth or MaxHealth elsewhere: clamp, shader value, death.
    SetHealth(_curHealth);
    if (KillThis) Kill(true);
}

void Entity::onDestroy() {
    // An entity destroyed without dying must not stay listed.
    combat::RemoveEntity(Common::AllPlayerEn, this);
    combat::RemoveEntity(Common::AllEnemies, this);
}

void Entity::remapReferences(const platform::CloneMap& map) {
    map.remap(curExplosion);
    // A copy's node links itself when it starts.
    powerNode.reset();
    map.remap(SpriteRend);
    for (auto& obj : placedLoot) map.remap(obj);
    for (auto& obj : placedSpecialLoot) map.remap(obj);
    for (auto& obj : placedShuttleKillLoot) map.remap(obj);
}
