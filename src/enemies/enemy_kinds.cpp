#include "enemies/enemy_kinds.h"

#include "combat/entity.h"
#include "combat/projectiles/bullet.h"
#include "combat/projectiles/rocket.h"
#include "cruiser/catalog/entry_reader.h"
#include "enemies/content_file.h"
#include "enemies/level_manager.h"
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
constexpr const char* kFile = "enemies/enemies.json";
constexpr int kShipSorting = 15;
constexpr int kShotSorting = 16;

struct GunValues {
    std::vector<float> damage;
    float shotsPerSec = 1;
    float lifeSpan = 1;
    float speed = 6;
};

std::optional<glm::vec4> readColor(catalog::EntryReader& r, std::string_view key) {
    auto values = r.numbers(key, 4);
    if (!values) return std::nullopt;
    return glm::vec4((*values)[0], (*values)[1], (*values)[2], (*values)[3]);
}

bool readGuns(catalog::EntryReader& r, std::vector<GunValues>& guns) {
    const Json* list = r.field("guns", true);
    if (!list) return false;
    if (!list->is_array() || list->empty()) {
        r.fail("guns", "\"guns\" must be an array of at least one gun");
        return false;
    }
    for (const Json& g : *list) {
        GunValues gun;
        auto number = [&](const char* name, float& out, float min) {
            auto it = g.find(name);
            if (it == g.end() || !it->is_number() || it->get<float>() < min) {
                r.fail("guns", std::string("every gun needs \"") + name +
                                   "\", a number of at least " + std::to_string(min));
                return false;
            }
            out = it->get<float>();
            return true;
        };
        auto damage = g.find("damage");
        if (!g.is_object() || damage == g.end() || !damage->is_array() || damage->size() != 5) {
            r.fail("guns", "every gun needs \"damage\", an array of 5 numbers");
            return false;
        }
        for (const Json& d : *damage) {
            if (!d.is_number()) {
                r.fail("guns", "every gun needs \"damage\", an array of 5 numbers");
                return false;
            }
            gun.damage.push_back(d.get<float>());
        }
        if (!number("shotsPerSec", gun.shotsPerSec, 0.01f) ||
            !number("lifeSpan", gun.lifeSpan, 0.05f) || !number("speed", gun.speed, 0.1f)) {
            return false;
        }
        guns.push_back(std::move(gun));
    }
    return true;
}

std::shared_ptr<platform::Template> makeShot(const GunValues& gun, bool rocket, glm::vec4 color,
                                             float size) {
    auto proto = std::make_unique<platform::Node>(rocket ? "EnemyRocket" : "EnemyShot");
    Bullet* shot = rocket ? proto->addBehaviour<Rocket>() : proto->addBehaviour<Bullet>();
    shot->def.speed = gun.speed;
    shot->def.Damage = gun.damage;
    proto->addBehaviour<platform::RigidBody2D>()->setGravityScale(0);
    proto->addBehaviour<platform::CircleCollider2D>(size / 2);
    auto* sprite = proto->addBehaviour<platform::SpriteRenderer>();
    sprite->sprite = platform::SpriteLibrary::instance().get("dot");
    sprite->color = color;
    sprite->sortingOrder = kShotSorting;
    proto->setLocalScale({size, size, 1});
    return std::make_shared<platform::Template>(std::move(proto));
}

std::shared_ptr<platform::Template> readKind(catalog::EntryReader& r,
                                             const std::string& expectedName,
                                             const combat::LootTables* lootTables) {
    const auto name = r.text("name");
    if (name && *name != expectedName) {
        r.fail("name",
               "kind \"" + *name + "\" is out of order: this place holds \"" + expectedName + "\"");
    }
    const auto sprite = r.text("sprite");
    const auto color = readColor(r, "color");
    const auto shotColor = readColor(r, "shotColor");
    const auto size = r.number("size");
    const auto radius = r.number("radius");
    const auto health = r.number("health");
    const auto armor = r.number("armor");
    const auto resists = r.numbers("resists", 5);
    const auto money = r.integer("money");
    const auto speed = r.number("speed");
    const auto acceleration = r.number("acceleration");
    const auto rotationSpeed = r.number("rotationSpeed");
    const auto move = r.text("move");
    const auto preferable = r.number("preferableDistance");
    const auto attack = r.number("attackDistance");
    const Json* rockets = r.field("rockets", false);
    const auto lootName = r.field("loot", false) ? r.text("loot") : std::nullopt;
    const combat::LootTable* lootTable = nullptr;
    if (lootName && lootTables) {
        const auto found = lootTables->find(*lootName);
        if (found == lootTables->end()) {
            r.fail("loot", "no loot table named \"" + *lootName + "\"");
        } else {
            lootTable = &found->second;
        }
    }
    std::vector<GunValues> guns;
    readGuns(r, guns);
    if (move && *move != "DotStop" && *move != "NonStop") {
        r.fail("move", "\"move\" must be DotStop or NonStop");
    }
    if (health && *health <= 0) r.fail("health", "\"health\" must be above 0");
    if (money && *money < 0) r.fail("money", "\"money\" must be 0 or more");
    if (speed && *speed <= 0) r.fail("speed", "\"speed\" must be above 0");
    if (acceleration && *acceleration <= 0)
        r.fail("acceleration", "\"acceleration\" must be above 0");
    if (rockets && !rockets->is_boolean()) r.fail("rockets", "\"rockets\" must be true or false");
    if (sprite && !platform::SpriteLibrary::instance().get(*sprite)) {
        r.fail("sprite", "no shape named \"" + *sprite + "\"");
    }
    if (!r.ok()) return nullptr;

    const bool isRocket = rockets && rockets->get<bool>();
    auto proto = std::make_unique<platform::Node>("Enemy " + *name);
    proto->setLayer(platform::Layers::add(kEnemyLayer));
    proto->setLocalScale({*size, *size, 1});
    auto* entity = proto->addBehaviour<Entity>();
    entity->MaxHealth = entity->_curHealth = *health;
    entity->Armor = *armor;
    entity->resists = *resists;
    entity->MoneyForKill = *money;
    entity->actuallyGenerated = true;
    if (lootTable) entity->loot = *lootTable;
    auto* body = proto->addBehaviour<platform::RigidBody2D>();
    body->setGravityScale(0);
    body->setIsKinematic(true);
    proto->addBehaviour<platform::CircleCollider2D>(*radius);
    auto* renderer = proto->addBehaviour<platform::SpriteRenderer>();
    renderer->sprite = platform::SpriteLibrary::instance().get(*sprite);
    renderer->color = *color;
    renderer->sortingOrder = kShipSorting;
    entity->SpriteRend = renderer;

    auto* ship = proto->addBehaviour<SimpleMob>();
    SimpleMobDef& def = ship->def;
    def._speed = *speed;
    def.Acceleration = *acceleration;
    def.rotationSpeed = *rotationSpeed;
    // Shots leave along the ship's facing turned half round, so the sprite's back faces away.
    def.AngularOffset = 90;
    def.moveType = *move == "NonStop" ? MoveTypes::NonStop : MoveTypes::DotStop;
    def.preferableDistance = *preferable;
    def.attackDistance = *attack;
    def.isBulletRocket = isRocket;
    for (const GunValues& gun : guns) {
        MobGun mobGun;
        mobGun.damage = gun.damage;
        def.myGuns.push_back(std::move(mobGun));
        def.bullets.push_back(makeShot(gun, isRocket, *shotColor, isRocket ? 0.25f : 0.15f));
        def.shotsPerSec.push_back(gun.shotsPerSec);
        def.bulletLifeSpan.push_back(gun.lifeSpan);
        def.MuzzleOffset.push_back(0);
    }
    return std::make_shared<platform::Template>(std::move(proto));
}

}  // namespace

std::vector<std::shared_ptr<platform::Template>> loadEnemyKinds(
    const std::string& contentDir, std::vector<std::string>& errors,
    const combat::LootTables* lootTables) {
    const std::vector<std::string>& names = LevelManager::mobsNames;
    std::vector<std::shared_ptr<platform::Template>> kinds(names.size());
    Problems problems(kFile, errors);
    auto parsed = readFile(contentDir, kFile, problems);
    if (!parsed) return kinds;
    const auto list = parsed->root.find("kinds");
    if (list == parsed->root.end() || !list->is_array()) {
        problems.add(0, "no \"kinds\" array");
        return kinds;
    }
    const auto& lines = parsed->arrays["kinds"];
    if (list->size() != names.size()) {
        problems.add(parsed->members["kinds"].line,
                     "\"kinds\" holds " + std::to_string(list->size()) + " kinds; the game has " +
                         std::to_string(names.size()));
    }
    forEachObject(*list, lines, names.size(), "kind", problems,
                  [&](std::size_t k, catalog::EntryReader& r) {
                      kinds[k] = readKind(r, names[k], lootTables);
                      if (!r.ok()) problems.add(r.problemLine(), names[k] + ": " + r.problem());
                  });
    return kinds;
}

}  // namespace enemy_content
