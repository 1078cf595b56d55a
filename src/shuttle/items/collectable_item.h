#pragma once
// An item drop in a level: at its release it draws its rarity, mutates its template into a new
// instance and shows it in the rarity's colour; collected, the instance joins the inventory.

#include <optional>

#include "combat/loot/collectable.h"
#include "persistence/stored/item_reflector.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/animator.h"
#include "shuttle/items/item.h"

namespace Items {

class CollectableItem : public platform::Cloneable<CollectableItem, Collectable> {
  public:
    std::string_view typeName() const override { return "CollectableItem"; }

    /// The template to drop (set by the loot code), replaced by the new instance at creation.
    std::shared_ptr<Item> thisItem;
    std::optional<ItemReflector> thisItemReflection;
    platform::Ref<platform::SpriteRenderer> spriteRend;
    platform::Ref<platform::SpriteRenderer> glowRend;
    platform::Ref<platform::Animator> glowAnim;
    RarityTypes rarity = RarityTypes::Damaged;
    bool overrideRarity = false;
    RarityTypes overridenRarity = RarityTypes::Common;
    std::vector<float> RarityChances{15, 45, 25, 10, 5};
    /// Seconds the pickup stays after being collected, for its effect.
    float removeDelay = 1;

    /// The index of the first weight whose running total exceeds a draw in [0, 100), the
    /// weights scaled to sum 100; none when they sum to zero.
    static std::optional<RarityTypes> DrawRarity(const std::vector<float>& chances, int draw);

    void start() override;
    void OnCollect() override;
    void remapReferences(const platform::CloneMap& map) override;

  private:
    bool prepared_ = false;
};

/// Makes item pickups for the entities' loot tables from Stuff's pickup template.
void InstallItemDrops();

}  // namespace Items
