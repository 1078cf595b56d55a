/*
 * Shared steps for building a kind: reading colours, flight values and guns from an entry, and
 * making the projectile template of a gun. The read functions note problems in the caller's
 * EntryReader and return nothing or false, so a caller can read on and test the reader once.
 * Values that pass go on to makeShot, which no longer checks them.
 */
#include "enemies/kind_building.h"

#include <string>

#include "combat/projectiles/bullet.h"
#include "combat/projectiles/rocket.h"
#include "cruiser/catalog/shot_explosions.h"
#include "platform/node.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"

namespace enemy_content {

using Json = nlohmann::json;

std::optional<glm::vec4> readColor(catalog::EntryReader& r, std::string_view key) {
    // Asks for exactly the four values that are indexed below.
    auto values = r.numbers(key, 4);
    if (!values) return std::nullopt;
    return glm::vec4((*values)[0], (*values)[1], (*values)[2], (*values)[3]);
}

// Reads all fields before testing the reader, and returns either a complete set of values or none.
// The expected name comes from the entry's place in the list, which ties the file's order to the
// game's.
std::optional<FlightValues> readFlight(catalog::EntryReader& r, std::string_view expectedName) {
    const auto name = r.text("name");
    if (name && *name != expectedName) {
        r.fail("name", "kind \"" + *name + "\" is out of order: this place holds \"" +
                           std::string(expectedName) + "\"");
    }
    const auto sprite = r.text("sprite");
    const auto color = readColor(r, "color");
    const auto shotColor = readColor(r, "shotColor");
    const auto size = r.number("size");
    const auto speed = r.number("speed");
    const auto acceleration = r.number("acceleration");
    const auto rotationSpeed = r.number("rotationSpeed");
    const auto move = r.text("move");
    const auto preferable = r.number("preferableDistance");
    // Only these two spellings pass, which is why a single comparison with NonStop is enough
    // below.
    if (move && *move != "DotStop" && *move != "NonStop") {
        r.fail("move", "\"move\" must be DotStop or NonStop");
    }
    if (speed && *speed <= 0) r.fail("speed", "\"speed\" must be above 0");
    if (acceleration && *acceleration <= 0)
        r.fail("acceleration", "\"acceleration\" must be above 0");
    // Looked up now so that a misspelled shape is reported with its entry, before a renderer is
    // given the sprite.
    if (sprite && !platform::SpriteLibrary::instance().get(*sprite)) {
        r.fail("sprite", "no shape named \"" + *sprite + "\"");
    }
    if (!r.ok()) return std::nullopt;
    // The values are matched by position, so their order must follow the members of FlightValues.
    return FlightValues{*name,  *sprite,       *color,         *shotColor,         *size,
                        *speed, *acceleration, *rotationSpeed, *move == "NonStop", *preferable};
}

// A gun is an object nested in the entry's array, so its members are checked by hand, and problems
// are noted under the key of the whole list.
std::optional<GunValues> readGun(catalog::EntryReader& r, std::string_view key, const Json& g,
                                 const catalog::BlockEffects& effects) {
    const std::string where(key);
    GunValues gun;
    // Refuses a missing member, one that is not a number and one below the minimum; the output is
    // written only on success.
    auto number = [&](const char* name, float& out, float min) {
        auto it = g.find(name);
        if (it == g.end() || !it->is_number() || it->get<float>() < min) {
            r.fail(key, "every gun in \"" + where + "\" needs \"" + name +
                            "\", a number of at least " + std::to_string(min));
            return false;
        }
        out = it->get<float>();
        return true;
    };
    // The lookup is made only on an object; anything else takes the end iterator and is refused by
    // the next test.
    auto damage = g.is_object() ? g.find("damage") : g.end();
    if (!g.is_object() || damage == g.end() || !damage->is_array() || damage->size() != 5) {
        r.fail(key, "every gun in \"" + where + "\" needs \"damage\", an array of 5 numbers");
        return std::nullopt;
    }
    for (const Json& d : *damage) {
        if (!d.is_number()) {
            r.fail(key, "every gun in \"" + where + "\" needs \"damage\", an array of 5 numbers");
            return std::nullopt;
        }
        gun.damage.push_back(d.get<float>());
    }
    // Stops at the first bad value, so one gun notes one of these at a time. The lowest rate,
    // 0.01, is one shot in 100 seconds.
    if (!number("shotsPerSec", gun.shotsPerSec, 0.01f) ||
        !number("lifeSpan", gun.lifeSpan, 0.05f) || !number("speed", gun.speed, 0.1f)) {
        return std::nullopt;
    }
    // Optional: without it the gun keeps its default explosion name, but a name that is given must
    // be a known effect.
    if (auto explosion = g.find("explosion"); explosion != g.end()) {
        if (!explosion->is_string() ||
            !catalog::isShotExplosion(effects, explosion->get<std::string>())) {
            r.fail(key,
                   "a gun's \"explosion\" must name a sparks, field or lightning effect of "
                   "effects/effects.json");
            return std::nullopt;
        }
        gun.explosion = explosion->get<std::string>();
    }
    return gun;
}

// Guns are appended as they are read, so after a false result the list may already hold the ones
// before the bad gun.
bool readGuns(catalog::EntryReader& r, std::vector<GunValues>& guns, bool allowNone,
              const catalog::BlockEffects& effects) {
    const Json* list = r.field("guns", true);
    if (!list) return false;
    // An empty array passes only with allowNone; a value that is not an array is refused either
    // way.
    if (!list->is_array() || (list->empty() && !allowNone)) {
        r.fail("guns", "\"guns\" must be an array of at least one gun");
        return false;
    }
    for (const Json& g : *list) {
        auto gun = readGun(r, "guns", g, effects);
        if (!gun) return false;
        guns.push_back(std::move(*gun));
    }
    return true;
}

std::shared_ptr<platform::Template> makeShot(const GunValues& gun, bool rocket, glm::vec4 color,
                                             float size, const catalog::BlockEffects& effects) {
    auto proto = std::make_unique<platform::Node>(rocket ? "EnemyRocket" : "EnemyShot");
    // A Rocket is also a Bullet, so the definition below is filled in the same way for both.
    Bullet* shot = rocket ? proto->addBehaviour<Rocket>() : proto->addBehaviour<Bullet>();
    shot->def.speed = gun.speed;
    shot->def.Damage = gun.damage;
    // The effect's look and its duration come from one lookup and are stored together, so they
    // match.
    const catalog::ShotExplosion blast =
        catalog::makeShotExplosion(effects, gun.explosion, "EnemyBullets");
    shot->def.explosion = blast.look;
    shot->def.ExplosionDuration = blast.duration;
    // Without gravity the shot does not drop on its way.
    proto->addBehaviour<platform::RigidBody2D>()->setGravityScale(0);
    proto->addBehaviour<platform::CircleCollider2D>(size / 2);
    auto* sprite = proto->addBehaviour<platform::SpriteRenderer>();
    sprite->sprite = platform::SpriteLibrary::instance().get("dot");
    sprite->color = color;
    sprite->sortingOrder = kShotSorting;
    proto->setLocalScale({size, size, 1});
    // The template takes over the node, and the shared pointer lets several holders use it.
    return std::make_shared<platform::Template>(std::move(proto));
}

}  // namespace enemy_content
