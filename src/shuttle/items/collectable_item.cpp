/*
 * Turns a loot entry into a pickup and the pickup into an inventory item. The installed maker
 * rolls the entry's drop chance and hands its template item to an inactive pickup. start() then
 * draws a rarity, mutates the template and replaces it with an instance rebuilt from a snapshot.
 * OnCollect stores that instance only if start() got to the end, which prepared_ records.
 */
#include "shuttle/items/collectable_item.h"

#include <numeric>

#include "combat/loot_templates.h"
#include "core/common_log.h"
#include "core/services/service.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/render/sprite.h"
#include "shuttle/items/item_notices.h"
#include "shuttle/items/item_snapshot.h"
#include "shuttle/items/loot.h"
#include "shuttle/items/stuff.h"

namespace Items {

// With the default weights 15, 45, 25, 10, 5 a draw of 14 gives index 0, 15 to 59 give index 1 and
// 60 gives index 2. Weights 1 and 1 are scaled by 50, so 49 gives index 0 and 50 gives index 1.
// The strict comparison keeps a leading weight of zero from winning on a draw of 0.
std::optional<RarityTypes> CollectableItem::DrawRarity(const std::vector<float>& chances,
                                                       int draw) {
    const float s = std::accumulate(chances.begin(), chances.end(), 0.0f);
    if (s <= 0) return std::nullopt;
    const float scale = s == 100 ? 1.0f : 100 / s;
    float running = 0;
    const std::size_t count = std::min<std::size_t>(chances.size(), 5);
    for (std::size_t i = 0; i < count; ++i) {
        running += chances[i] * scale;
        if (running > static_cast<float>(draw)) return static_cast<RarityTypes>(i);
    }
    // Rounding may leave the total a hair below the draw: the last weighted rarity then.
    for (std::size_t i = count; i-- > 0;) {
        if (chances[i] > 0) return static_cast<RarityTypes>(i);
    }
    return std::nullopt;
}

void CollectableItem::start() {
    Collectable::start();
    if (!thisItem) return;
    if (overrideRarity) {
        rarity = overridenRarity;
    } else {
        const auto drawn = DrawRarity(RarityChances, platform::engine().random().Range(0, 100));
        if (!drawn) {
            Common::DebugLogError("Item rarity chances were not set up correctly");
            return;
        }
        rarity = *drawn;
    }
    ItemPtr m = thisItem->Mutate(rarity);
    if (!m) return;
    // Must be set before Reflection(), which refuses an item that is not an instance and returns
    // no snapshot.
    m->isInstance = true;
    thisItemReflection = m->Reflection();
    std::string why;
    ItemPtr instance = thisItemReflection ? FakeItem(*thisItemReflection, why) : nullptr;
    if (!instance) {
        Common::DebugLogError("An item drop could not be made: " + why);
        return;
    }
    thisItem = instance;
    thisItem->SetReflection(*thisItemReflection);
    prepared_ = true;
    if (platform::SpriteRenderer* glow = glowRend.get()) glow->color = Item::GetRarityColor(rarity);
    if (platform::SpriteRenderer* sprite = spriteRend.get()) {
        sprite->sprite = platform::SpriteLibrary::instance().get(thisItem->dropSprite);
        const glm::vec3 s = sprite->node()->localScale() * thisItem->dropSpriteSizeMultiplyer;
        sprite->node()->setLocalScale({s.x, s.y, 1});
    }
}

void CollectableItem::OnCollect() {
    if (prepared_) {
        Stuff::inventory.push_back(thisItem);
        // The general data keeps up with the inventory, so leaving the level by any way
        // (saved or not) never loses what was picked up.
        Stuff::ApplyBuild();
        services::service<ItemNotices>().ItemCollected(*thisItem);
    }
    PlayCollectSound();
    if (platform::Animator* anim = glowAnim.get()) anim->SetBool("Go", true);
    platform::engine().destroy(node(), removeDelay);
}

// A cloned pickup has to point at its own renderers and animator, not the prefab's, so another Ref
// field into the prefab needs its own remap here.
void CollectableItem::remapReferences(const platform::CloneMap& map) {
    Collectable::remapReferences(map);
    map.remap(spriteRend);
    map.remap(glowRend);
    map.remap(glowAnim);
}

void InstallItemDrops() {
    combat::itemDropMaker = [](const Loot& entry, platform::Node* parent) -> platform::Node* {
        const float draw = static_cast<float>(platform::engine().random().Range(0, 100));
        // The comparison is inclusive: a chance of 30 passes on a draw of 30 and fails on 31.
        // Written as a negation, it also turns down a NaN chance.
        if (!(entry.dropChance >= draw) || !entry.item || !Stuff::collectableItemPrefab) {
            return nullptr;
        }
        const platform::Template& prefab = *Stuff::collectableItemPrefab;
        platform::Node* made =
            prefab.instantiate(nullptr, parent->position(), prefab.prototype().localRotation());
        made->setParent(parent, true);
        // Kept inactive while the item and the chances are filled in, because start() reads both.
        made->setActive(false);
        if (auto* pickup = made->getBehaviour<CollectableItem>()) {
            pickup->thisItem = entry.item;
            if (entry.overrideRarityChances) pickup->RarityChances = entry.RarityChances;
        }
        return made;
    };
}

}  // namespace Items
