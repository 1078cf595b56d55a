// "ShuttleRange": the battle scene with one still enemy target below the shuttle's start, to
// try flying, shooting and collecting the dropped money before the waves exist, and to show
// it in headless runs.

#include "combat/entity.h"
#include "core/common_grid.h"
#include "enemies/level_manager.h"
#include "level/common_stuff.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "scenes/main/main_parts.h"
#include "shuttle/items/items_content.h"

namespace scenes::main {
namespace {

/// Below and right of the shuttle's start, out of the magnet's reach of it.
constexpr glm::vec3 kTargetOffset{5.5f, -9, 0};
constexpr float kTargetHealth = 20;
constexpr int kTargetMoney = 37;

}  // namespace

void buildPracticeTarget(platform::Scene& scene) {
    // A practice flight, not a campaign level: the first level's briefing stays out.
    if (platform::Node* driver = scene.find("LevelManager")) {
        if (auto* level = driver->getBehaviour<LevelManager>()) level->playsIntroDialogues = false;
    }
    const glm::vec3 centre = Common::CellToWorld(core::gridGeometry().half());
    platform::Node* node = scene.createNode("PracticeTarget");
    node->setPosition(centre + kTargetOffset);
    node->setRotation(180);
    node->addBehaviour<platform::CircleCollider2D>(0.5f);
    auto* sprite = node->addBehaviour<platform::SpriteRenderer>();
    sprite->sprite = platform::SpriteLibrary::instance().get("enemy_ship");
    sprite->sortingOrder = 15;
    auto* target = node->addBehaviour<Entity>();
    target->MaxHealth = target->_curHealth = kTargetHealth;
    target->MoneyForKill = kTargetMoney;
    target->SpriteRend = sprite;
    // An item from its own loot table, to show drops and the pickup notice.
    if (const platform::Node* holder = scene.find("ItemArchive")) {
        if (const auto* archive = holder->getBehaviour<Items::ItemArchive>()) {
            if (auto table = archive->lootTables.find("practice");
                table != archive->lootTables.end()) {
                target->loot = table->second;
            }
        }
    }
    // A repair kit too, which only a hurt shuttle pulls in.
    const platform::Node* bootstrap = scene.find("CommonStuff");
    const CommonStuff* stuff = bootstrap ? bootstrap->getBehaviour<CommonStuff>() : nullptr;
    if (!stuff) return;
    if (auto kit = stuff->namedLoot.find("repairKit"); kit != stuff->namedLoot.end()) {
        target->specialLoot = {kit->second};
        target->specialLootChances = {100};
    }
}

}  // namespace scenes::main
