/*
 * Walks the "kinds" array in step with LevelManager::mobsNames and builds one template for each
 * entry, through readBoss for the boss's place and readKind for the others. Each entry has one
 * EntryReader that gathers its problems: the read functions note them there, values are used only
 * after its ok() check, and loadEnemyKinds reports the outcome. A kind with a shield becomes a
 * ShieldMob with a bubble child, the others a plain SimpleMob. Loot is attached last, once the
 * template exists to receive it.
 */
#include "enemies/enemy_kinds.h"

#include "combat/effects/power_shield.h"
#include "combat/effects/shield_burst.h"
#include "combat/entity.h"
#include "cruiser/catalog/entry_reader.h"
#include "cruiser/catalog/shot_explosions.h"
#include "enemies/boss1_part.h"
#include "enemies/boss_kind.h"
#include "enemies/content_file.h"
#include "enemies/kind_building.h"
#include "enemies/level_manager.h"
#include "enemies/shield_mob.h"
#include "enemies/simple_mob.h"
#include "platform/node.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"

namespace enemy_content {
namespace {

using Json = nlohmann::json;
// Serves both as the path below the content folder and as the file name in front of each problem.
constexpr const char* kFile = "enemies/enemies.json";
constexpr int kShieldSorting = 17;

/// A carrier's shield and what it does once the shield is lost.
struct ShieldValues {
    // In world units, not relative to the carrier's size; addShield does the conversion.
    float radius = 1;
    float healthShare = 1;
    std::vector<float> resists;
    glm::vec4 color{1, 1, 1, 1};
    ShieldMob::BehaviourType afterLoss = ShieldMob::BehaviourType::Nothing;
    float selfDestructionDamage = 0.5f;
};

/// The shield of a kind that names "shieldRadius"; none for other kinds or on a problem.
std::optional<ShieldValues> readShield(catalog::EntryReader& r) {
    // This one field decides whether the kind is a carrier; once it is there, the other shield
    // fields are read as required.
    if (!r.field("shieldRadius", false)) return std::nullopt;
    ShieldValues v;
    const auto radius = r.number("shieldRadius");
    const auto share = r.number("shieldHealthShare");
    const auto resists = r.numbers("shieldResists", 5);
    const auto color = readColor(r, "shieldColor");
    const auto after = r.text("afterShieldLoss");
    const auto ram = r.number("selfDestructionDamage");
    if (radius && *radius <= 0) r.fail("shieldRadius", "\"shieldRadius\" must be above 0");
    if (share && *share <= 0) r.fail("shieldHealthShare", "\"shieldHealthShare\" must be above 0");
    if (ram && *ram < 0)
        r.fail("selfDestructionDamage", "\"selfDestructionDamage\" must be 0 or more");
    if (after) {
        if (*after == "Nothing") {
            v.afterLoss = ShieldMob::BehaviourType::Nothing;
        } else if (*after == "SelfDestroy") {
            v.afterLoss = ShieldMob::BehaviourType::SelfDestroy;
        } else if (*after == "RecoverShield") {
            v.afterLoss = ShieldMob::BehaviourType::RecoverShield;
        } else {
            r.fail("afterShieldLoss",
                   "\"afterShieldLoss\" must be Nothing, SelfDestroy or RecoverShield");
        }
    }
    // Checked here because addShield takes the sprite from the library without a test of its own.
    if (!platform::SpriteLibrary::instance().get("shield_bubble")) {
        r.fail("shieldRadius", "the shield needs the shape \"shield_bubble\"");
    }
    // The reader is shared with the rest of the entry, so an earlier problem elsewhere also ends
    // here. The dereferences below rely on this check.
    if (!r.ok()) return std::nullopt;
    v.radius = *radius;
    v.healthShare = *share;
    v.resists = *resists;
    v.color = *color;
    v.selfDestructionDamage = *ram;
    return v;
}

/// The bubble under a carrier of the given size: its world radius is the shield's radius.
void addShield(platform::Node& carrier, float carrierSize, const ShieldValues& v, ShieldMob& mob) {
    platform::Node* bubble = carrier.createChild("PowerShield");
    // Copies the layer the carrier has at this moment, so the carrier's layer must be set before
    // the call.
    bubble->setLayer(carrier.layer());
    // The bubble inherits the carrier's scale, which has to be divided out: radius 3 on a carrier
    // of size 2 gives a local scale of 1.5, and 1.5 * 2 is 3 again for the unit circle below.
    const float scale = v.radius / carrierSize;
    bubble->setLocalScale({scale, scale, 1});
    auto* renderer = bubble->addBehaviour<platform::SpriteRenderer>();
    renderer->sprite = platform::SpriteLibrary::instance().get("shield_bubble");
    renderer->color = v.color;
    renderer->sortingOrder = kShieldSorting;
    bubble->addBehaviour<platform::CircleCollider2D>(1.0f);
    auto* shield = bubble->addBehaviour<PowerShield>();
    shield->def.ShieldHPPercent = v.healthShare;
    // The copy does not check for room: the target must hold the 5 values readShield asks for.
    std::copy(v.resists.begin(), v.resists.end(), shield->def.resists.begin());
    // Added switched off, so the burst is not active while the shield is fresh.
    bubble->addBehaviour<ShieldBurst>()->setEnabled(false);
    // A plain pointer to the behaviour on the bubble; the node tree keeps ownership.
    mob.shieldDef.powerShield = shield;
    mob.shieldDef.afterDeathBehaviour = v.afterLoss;
    mob.shieldDef.SelfDestructionDamage = v.selfDestructionDamage;
}

// Works in two halves: first every field is read and checked, then the node is built from values
// known to be present. Nothing is built for an entry with a problem, and the result is then null.
std::shared_ptr<platform::Template> readKind(catalog::EntryReader& r,
                                             const std::string& expectedName,
                                             const catalog::BlockEffects& effects) {
    // A failed flight part does not end the reading; the remaining fields are still read and the
    // result is tested further down.
    const auto flight = readFlight(r, expectedName);
    const auto radius = r.number("radius");
    const auto health = r.number("health");
    const auto armor = r.number("armor");
    const auto resists = r.numbers("resists", 5);
    const auto money = r.integer("money");
    // Earned when the shuttle lands the killing shot; grade points buy nodes of the grade tree.
    const auto gradePoints = r.integer("gradePointsForKill", false);
    const auto attack = r.number("attackDistance");
    // Taken as raw JSON because the field is optional; its type is checked below, before the value
    // is used.
    const Json* rockets = r.field("rockets", false);
    const auto shield = readShield(r);
    std::vector<GunValues> guns;
    // A carrier never fires: it may go without guns.
    readGuns(r, guns, r.field("shieldRadius", false) != nullptr, effects);
    if (health && *health <= 0) r.fail("health", "\"health\" must be above 0");
    if (money && *money < 0) r.fail("money", "\"money\" must be 0 or more");
    if (gradePoints && *gradePoints < 0)
        r.fail("gradePointsForKill", "\"gradePointsForKill\" must be 0 or more");
    if (rockets && !rockets->is_boolean()) r.fail("rockets", "\"rockets\" must be true or false");
    // A shield that failed to read looks just like no shield, and the result of readGuns is not
    // kept. Testing the reader here stops such an entry from becoming a ship without its shield or
    // guns.
    if (!flight || !r.ok()) return nullptr;
    const FlightValues& f = *flight;

    const bool isRocket = rockets && rockets->get<bool>();
    auto proto = std::make_unique<platform::Node>("Enemy " + f.name);
    proto->setLayer(platform::Layers::add(kEnemyLayer));
    proto->setLocalScale({f.size, f.size, 1});
    auto* entity = proto->addBehaviour<Entity>();
    // Maximum and current health are set together, so the ship starts at full health.
    entity->MaxHealth = entity->_curHealth = *health;
    entity->Armor = *armor;
    entity->resists = *resists;
    entity->MoneyForKill = *money;
    // Kinds that leave the field out earn no grade points.
    entity->gradePointsForKill = gradePoints.value_or(0);
    entity->actuallyGenerated = true;
    auto* body = proto->addBehaviour<platform::RigidBody2D>();
    body->setGravityScale(0);
    body->setIsKinematic(true);
    // Given in the ship's own units, before the node's scale is applied.
    proto->addBehaviour<platform::CircleCollider2D>(*radius);
    auto* renderer = proto->addBehaviour<platform::SpriteRenderer>();
    renderer->sprite = platform::SpriteLibrary::instance().get(f.sprite);
    renderer->color = f.color;
    renderer->sortingOrder = kShipSorting;
    entity->SpriteRend = renderer;

    SimpleMob* ship = nullptr;
    if (shield) {
        // ShieldMob is handled as a SimpleMob from here on, so the flight and gun values below are
        // filled in once for both.
        auto* carrier = proto->addBehaviour<ShieldMob>();
        addShield(*proto, f.size, *shield, *carrier);
        ship = carrier;
    } else {
        ship = proto->addBehaviour<SimpleMob>();
    }
    SimpleMobDef& def = ship->def;
    def._speed = f.speed;
    def.Acceleration = f.acceleration;
    def.rotationSpeed = f.rotationSpeed;
    // Shots leave along the ship's facing turned half round, so the sprite's back faces away.
    def.AngularOffset = 90;
    def.moveType = f.nonStop ? MoveTypes::NonStop : MoveTypes::DotStop;
    def.preferableDistance = f.preferableDistance;
    def.attackDistance = *attack;
    def.isBulletRocket = isRocket;
    // The gun lists run in parallel: index i in each of them belongs to gun i. Every pass must
    // therefore add one element to all five, or later guns would get another gun's values.
    for (const GunValues& gun : guns) {
        MobGun mobGun;
        mobGun.damage = gun.damage;
        def.myGuns.push_back(std::move(mobGun));
        def.bullets.push_back(
            makeShot(gun, isRocket, f.shotColor, isRocket ? 0.25f : 0.15f, effects));
        def.shotsPerSec.push_back(gun.shotsPerSec);
        def.bulletLifeSpan.push_back(gun.lifeSpan);
        def.MuzzleOffset.push_back(0);
    }
    return std::make_shared<platform::Template>(std::move(proto));
}

/// A kind's "loot" names its item loot table, which goes to the entity whose death ends the
/// kind: the ship itself, or the boss's core. Without tables the name is not checked.
void readLoot(catalog::EntryReader& r, platform::Template* kind,
              const combat::LootTables* lootTables) {
    // Loot is optional, and a kind without it keeps its entity as built.
    if (!r.field("loot", false)) return;
    const auto name = r.text("loot");
    if (!name || !lootTables) return;
    const auto table = lootTables->find(*name);
    if (table == lootTables->end()) {
        r.fail("loot", "no loot table named \"" + *name + "\"");
        return;
    }
    // The name was looked up first, so a wrong one is noted even when the kind itself could not be
    // built.
    if (!kind) return;
    platform::Node& proto = kind->prototype();
    // An ordinary ship carries its Entity on the root node. The boss has none there, so the search
    // goes on to its parts and picks those marked as core.
    if (Entity* ship = proto.getBehaviour<Entity>()) {
        ship->loot = table->second;
        return;
    }
    std::vector<Boss1Part*> parts;
    proto.getBehavioursInChildren<Boss1Part>(parts, true);
    for (Boss1Part* part : parts) {
        if (part->partDef.isCore) part->loot = table->second;
    }
}

}  // namespace

// The result has one place for each name whatever goes wrong, so callers can index it by kind; on
// an early return all places are null.
std::vector<std::shared_ptr<platform::Template>> loadEnemyKinds(
    const std::string& contentDir, std::vector<std::string>& errors,
    const combat::LootTables* lootTables) {
    const std::vector<std::string>& names = LevelManager::mobsNames;
    std::vector<std::shared_ptr<platform::Template>> kinds(names.size());
    Problems problems(kFile, errors);
    // The block catalog reports the effects file's own problems.
    std::vector<std::string> effectProblems;
    const catalog::BlockEffects effects = catalog::loadBlockEffects(contentDir, effectProblems);
    auto parsed = readFile(contentDir, kFile, problems);
    if (!parsed) return kinds;
    const auto list = parsed->root.find("kinds");
    if (list == parsed->root.end() || !list->is_array()) {
        problems.add(0, "no \"kinds\" array");
        return kinds;
    }
    // The lookup adds an empty list if no lines were recorded, and forEachObject then falls back
    // to a blank position.
    const auto& lines = parsed->arrays["kinds"];
    // A wrong count is reported but does not stop the loading: surplus entries are ignored, and
    // names without an entry stay null.
    if (list->size() != names.size()) {
        problems.add(parsed->members["kinds"].line,
                     "\"kinds\" holds " + std::to_string(list->size()) + " kinds; the game has " +
                         std::to_string(names.size()));
    }
    forEachObject(*list, lines, names.size(), "kind", problems,
                  [&](std::size_t k, catalog::EntryReader& r) {
                      // The place in the array, not the entry's own name, chooses which reader is
                      // used.
                      kinds[k] = names[k] == kBossName ? readBoss(r, *parsed, problems, effects)
                                                       : readKind(r, names[k], effects);
                      // Runs before the check below, so that a loot problem is reported along with
                      // the entry's others.
                      readLoot(r, kinds[k].get(), lootTables);
                      if (!r.ok()) problems.add(r.problemLine(), names[k] + ": " + r.problem());
                  });
    return kinds;
}

}  // namespace enemy_content
