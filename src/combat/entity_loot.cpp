// An entity's loot: prepared once at its creation, hung inactive under it, and released around
// its death position.

#include <string>

#include "combat/entity.h"
#include "combat/loot_templates.h"
#include "combat/money_drop.h"
#include "core/common_log.h"
#include "platform/engine.h"
#include "platform/node.h"

namespace combat {

// Splits money greedily and returns indexes into values, which must be in rising order for the
// largest to go first. With values 1, 5, 10 and money 27 it takes 10, 10, 5, 1, 1, so the result
// is 2, 2, 1, 0, 0. A rest smaller than the lowest value is dropped: 12 over 5 and 10 gives one 10
// and loses 2.
std::vector<std::size_t> SplitMoney(int money, const std::vector<int>& values) {
    std::vector<std::size_t> chosen;
    if (values.empty() || money <= 0) return chosen;
    std::size_t i = 0;
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (values[k] <= money) i = k;
    }
    int remaining = money;
    while (remaining != 0) {
        // A drop without a value would never use the money up.
        if (remaining < values[i] || values[i] <= 0) {
            if (i == 0) break;
            --i;
        } else {
            chosen.push_back(i);
            remaining -= values[i];
        }
    }
    return chosen;
}

}  // namespace combat

namespace {

/// A drawn integer 0..99 against a chance in percent: 0 still drops once in a hundred.
bool passes(float chance) {
    // The draw leaves 100 out, so a chance of 25 passes on 0 to 25, 26 draws in 100, and 99 or
    // more passes every time.
    return chance >= static_cast<float>(platform::engine().random().Range(0, 100));
}

platform::Node* prepare(const platform::Template& source, platform::Node& owner) {
    platform::Node* made =
        source.instantiate(nullptr, owner.position(), source.prototype().localRotation());
    made->setParent(&owner, true);
    made->setActive(false);
    return made;
}

void prepareByChance(const std::vector<std::shared_ptr<const platform::Template>>& loot,
                     const std::vector<float>& chances, platform::Node& owner,
                     std::vector<platform::Ref<platform::Node>>& out, const char* error) {
    if (loot.empty()) return;
    // The two lists pair up by index, so a length mismatch drops the whole table, not only the
    // unpaired entries.
    if (chances.size() != loot.size()) {
        Common::DebugLogError(std::string(error) + owner.name());
        return;
    }
    for (std::size_t i = 0; i < loot.size(); ++i) {
        // The draw comes before the null check, so an empty entry still uses up one random number.
        if (passes(chances[i]) && loot[i]) out.emplace_back(prepare(*loot[i], owner));
    }
}

}  // namespace

void Entity::GenerateLoot() {
    if (lootGenerated) return;
    lootGenerated = true;
    platform::Node& owner = *node();
    if (!Player && MoneyForKill > 0 && !Common::cogs.empty()) {
        std::vector<int> values;
        for (const auto& cog : Common::cogs) {
            const MoneyDrop* drop = cog ? cog->prototype().getBehaviour<MoneyDrop>() : nullptr;
            // A cog without a value still gets an entry of 0 to keep the indexes in step with
            // Common::cogs; SplitMoney never chooses such an entry, so the dereference below meets
            // no null cog.
            values.push_back(drop ? drop->MoneyValue() : 0);
        }
        for (std::size_t i : combat::SplitMoney(MoneyForKill, values)) {
            // Money goes in before the items, so a killing plasma hit, which raises the front of
            // placedLoot, finds a money drop there when one was made.
            placedLoot.emplace_back(prepare(*Common::cogs[i], owner));
        }
    }
    for (const auto& entry : loot) {
        if (!entry) continue;
        // Items come with the item drops; until then no chance is drawn.
        if (!combat::itemDropMaker) break;
        if (platform::Node* made = combat::itemDropMaker(*entry, &owner)) {
            made->setActive(false);
            placedLoot.emplace_back(made);
        }
    }
    prepareByChance(specialLoot, specialLootChances, owner, placedSpecialLoot,
                    "special loot chances set incorrectly: object name - ");
    prepareByChance(shuttleKillLoot, shuttleKillLootChances, owner, placedShuttleKillLoot,
                    "shuttle loot chances set incorrectly: object name - ");
}

void Entity::PlaceShuttleLoot() {
    for (const auto& obj : placedShuttleKillLoot) PlaceLootObject(obj.get());
}

void Entity::PlaceLootObject(platform::Node* obj) {
    if (!obj) return;
    obj->setParent(nullptr, true);
    obj->setRotation(0);
    // Scatters in x and y only, by at most lootSpread: 0.5 keeps a drop within half a unit of
    // where it hung.
    const glm::vec2 offset = platform::engine().random().insideUnitCircle() * lootSpread;
    obj->setPosition(obj->position() + glm::vec3(offset, 0));
    obj->setActive(true);
}
