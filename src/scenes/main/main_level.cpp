// The level of the battle scene: the level driver with its campaign levels and endless
// generator, the mob spawner with its growth functions, the enemy kinds and the spawn points,
// all read from content, and the short-lived "to the hangar" button of a finished level.

#include "combat/entity.h"
#include "core/common_grid.h"
#include "core/common_log.h"
#include "enemies/enemy_kinds.h"
#include "enemies/level_content.h"
#include "enemies/level_manager.h"
#include "enemies/level_text_keys.h"
#include "enemies/mob_spawner.h"
#include "level/common_stuff.h"
#include "level/level_save_files.h"
#include "level/save_notices.h"
#include "platform/engine.h"
#include "platform/physics/layers.h"
#include "platform/render/sprite.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_builder.h"
#include "presentation/hud_widgets.h"
#include "progression/apply/grade_applier.h"
#include "scenes/main/main_parts.h"
#include "story/memory_notice.h"
#include "story/story_library.h"

namespace scenes::main {
namespace {

void separateEnemyLayers() {
    const int enemies = platform::Layers::add(enemy_content::kEnemyLayer);
    const int enemyShots = platform::Layers::add("EnemyBullets");
    // Ships are not hit by their own side's shots, and shots pass through each other.
    platform::Layers::setCollision(enemies, enemyShots, false);
    platform::Layers::setCollision(enemyShots, enemyShots, false);
    platform::Layers::setCollision(enemies, enemies, false);
}

platform::Node* buildToHangarButton(MainParts& parts) {
    platform::Button* button = twoLanguageButton(parts.canvas, "ToHangarButton",
                                                 level_text::kToHangar, {1200, 600}, {130, 40});
    CommonStuff* stuff = parts.stuff;
    button->onClick.AddListener([stuff] { stuff->GoToHangar1dot15(); });
    button->node()->setActive(false);
    return button->node();
}

UIColorTint* buildLevelLabel(MainParts& parts) {
    platform::TextLabel* label =
        platform::ui::createLabel(parts.canvas, "LevelText", "", {640, 620}, {600, 40}, 28,
                                  platform::TextAnchor::MiddleCenter, {0, 0});
    label->raycastTarget = false;
    auto* tint = label->node()->addBehaviour<UIColorTint>();
    tint->thisElement = label;
    tint->firstColor = {1, 1, 1, 0};
    tint->secondColor = {1, 1, 1, 1};
    return tint;
}

/// Lights up for a moment under the to-hangar button once a finished level has been saved.
UIColorTint* buildProgressSavedLabel(MainParts& parts) {
    platform::TextLabel* label = twoLanguageLabel(
        parts.canvas, "ProgressSaved", level_text::kProgressSaved, {1150, 560}, {240, 30});
    label->raycastTarget = false;
    auto* tint = label->node()->addBehaviour<UIColorTint>();
    tint->thisElement = label;
    tint->firstColor = {1, 1, 1, 0};
    tint->secondColor = {1, 1, 1, 1};
    label->color = tint->firstColor;
    return tint;
}

}  // namespace

void buildLevel(platform::Scene& scene, MainParts& parts) {
    separateEnemyLayers();
    const std::string content = platform::contentDirectory();
    std::vector<std::string> errors;
    auto kinds = enemy_content::loadEnemyKinds(content, errors, &parts.lootTables);
    const enemy_content::SpawnerValues spawnerValues = enemy_content::loadSpawner(content, errors);

    platform::Node* node = scene.createNode("LevelManager");
    auto* spawner = node->addBehaviour<MobSpawner>();
    spawner->moneyModifier = spawnerValues.moneyModifier;
    spawner->attackModifier = spawnerValues.attackModifier;
    spawner->armorModifier = spawnerValues.armorModifier;
    spawner->endlessDifficultyModifier = spawnerValues.endlessDifficultyModifier;

    auto* driver = node->addBehaviour<LevelManager>();
    driver->mobs.assign(kinds.begin(), kinds.end());
    driver->levels = enemy_content::loadCampaign(content, kinds.size(), errors);
    driver->endlessGenerator = enemy_content::loadEndless(content, kinds.size(), errors);
    driver->spawner = spawner;
    driver->shipParent = scene.createNode("Enemies");
    driver->shipPerFrameGenerationCount = spawnerValues.shipPerFrameGenerationCount;
    driver->pointRadius = spawnerValues.pointRadius;
    driver->endlessDifficulty = spawnerValues.endlessDifficulty;
    const glm::vec3 centre = Common::CellToWorld(core::gridGeometry().half());
    for (glm::vec2 offset : spawnerValues.spawnPoints) {
        driver->GenerationPoint.push_back(centre + glm::vec3(offset, 0));
    }
    driver->memoryDisclaimer = Story::buildMemoryNotice(parts.canvas);
    driver->memoryStories = Story::MemoryStoryNames(Story::stories());
    driver->toHangarButton = buildToHangarButton(parts);
    driver->levelText = buildLevelLabel(parts);
    driver->progressSavedText = buildProgressSavedLabel(parts);
    parts.stuff->LevelManger = driver;
    // The level's save files record this driver's levels.
    scene.createNode("LevelSaveFiles")->addBehaviour<LevelSaveFiles>()->driver = driver;
    // The bought grades, with the value functions of the tree the grade screen sells.
    parts.stuff->gradeApplier = scene.createNode("GradeApplier")->addBehaviour<GradeApplier>();
    level::buildSaveNotices(parts.canvas);
    for (const std::string& e : errors) Common::DebugLogError(e);
}

}  // namespace scenes::main
