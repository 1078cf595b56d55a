/*
 * Clones an enemy ship and multiplies its kill money, gun damage and armour once. SimpleMob reads
 * the gun damage again for each shot, so the scaled values carry through without further work
 * there.
 */
#include "enemies/mob_spawner.h"

#include <algorithm>
#include <cmath>

#include "combat/entity.h"
#include "enemies/simple_mob.h"
#include "platform/node.h"

Entity* MobSpawner::SpawnMob(const platform::Template& mobPrefab, glm::vec3 point, float rotation,
                             platform::Node* parent, int level) const {
    platform::Node* instance = mobPrefab.instantiate(parent, point, rotation);
    if (!instance) return nullptr;
    Entity* entity = instance->getBehaviourInChildren<Entity>(true);
    SimpleMob* mob = entity ? entity->node()->getBehaviour<SimpleMob>() : nullptr;
    if (!mob) return nullptr;

    // Adding 0.5 before the cut rounds halves up: a modifier of 1.5 on 25 gives 37.5 and pays 38.
    entity->MoneyForKill = static_cast<int>(std::trunc(
        moneyModifier.GetValue(level) * static_cast<float>(entity->MoneyForKill) + 0.5f));
    // Halves go to the even neighbour: level 5 at 0.5 scales as level 2.
    const int scaled =
        static_cast<int>(std::nearbyint(endlessDifficultyModifier * static_cast<float>(level)));
    const float attack = attackModifier.GetValue(scaled);
    for (MobGun& gun : mob->def.myGuns) {
        if (!gun.damage) continue;
        for (float& d : *gun.damage) d *= attack;
    }
    // The floor of 1 lets a ship authored without armour grow too.
    entity->Armor = std::max(entity->Armor, 1.0f) * armorModifier.GetValue(scaled);
    return entity;
}
