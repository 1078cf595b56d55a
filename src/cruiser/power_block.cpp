/*
 * Spends stored energy on a hit before passing on the rest, and blends the sprite's colour by the
 * fill share. Damage is reduced by PurifyDamage first, so energy pays only for what gets past it,
 * and GetPureDamage receives the remainder.
 */
#include "cruiser/power_block.h"

#include <algorithm>
#include <array>

#include "combat/damage_types.h"
#include "energy/power_node.h"

void PowerBlock::GetDamage(std::span<const float> damage) {
    // Work on a copy: the caller's vector (often a projectile's own) stays as it was.
    std::array<float, kDamageTypeCount> left{};
    const std::size_t count = std::min(damage.size(), left.size());
    std::copy_n(damage.begin(), count, left.begin());
    const std::span<float> hit(left.data(), count);
    PurifyDamage(hit);
    // Types are paid for in array order from one shared store. With 30 energy and hits of 20 and
    // 25, the first drops to 0, the second to 15, and the store ends empty.
    for (float& d : hit) {
        PowerNode* store = powerNode.get();
        // A disabled node reads -1 and soaks nothing.
        const float energy = store ? store->Energy() : 0;
        if (energy <= 0) break;
        if (d <= 0) continue;
        if (energy >= d) {
            store->SetEnergy(energy - d);
            d = 0;
        } else {
            d -= energy;
            store->SetEnergy(0);
            break;
        }
    }
    GetPureDamage(hit);
}

void PowerBlock::fixedUpdate() {
    if (!powerDef.UseColorTint) return;
    platform::SpriteRenderer* sprite = powerDef.spriteRenderer.get();
    const PowerNode* store = powerNode.get();
    // The zero test guards the division below.
    if (!sprite || !store || store->maxEnergy == 0) return;
    sprite->color = powerDef.EmptyColor + (powerDef.FullColor - powerDef.EmptyColor) *
                                              (store->Energy() / store->maxEnergy);
}

void PowerBlock::remapReferences(const platform::CloneMap& map) {
    Block::remapReferences(map);
    map.remap(powerDef.spriteRenderer);
}
