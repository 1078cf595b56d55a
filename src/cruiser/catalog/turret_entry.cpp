/*
 * Reads the turret fields of a block entry into TurretValues and builds the turret's nodes from
 * them. readTurret checks the gun's own fields and ends with readProjectile, which relies on the
 * gun kind read before it. Problems stay in the EntryReader, so the values are complete only if it
 * is still ok() afterwards. addTurret then makes the head, the barrels and either a projectile
 * template or a healing beam. turretPoolSize and addTurretHelpNumbers derive their numbers from
 * the same values, so help texts agree with what is built.
 */
#include "cruiser/catalog/turret_entry.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>

#include "combat/damage_types.h"
#include "combat/projectiles/laser_shot.h"
#include "combat/projectiles/pool_fill.h"
#include "combat/projectiles/rocket.h"
#include "combat/projectiles/wave_bullet.h"
#include "combat/turrets/gun.h"
#include "combat/turrets/heal_gun.h"
#include "cruiser/catalog/entry_reader.h"
#include "platform/node.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/animator.h"

namespace catalog {
namespace {

using Json = nlohmann::json;

// Drawn over the block, the projectiles over the turrets.
constexpr int kHeadOrder = 5;
constexpr int kShotOrder = 6;

std::optional<ProjectileKind> projectileKindByName(std::string_view name) {
    if (name == "Bullet") return ProjectileKind::Bullet;
    if (name == "Rocket") return ProjectileKind::Rocket;
    if (name == "WaveBullet") return ProjectileKind::WaveBullet;
    if (name == "LaserShot") return ProjectileKind::LaserShot;
    if (name == "Beam") return ProjectileKind::Beam;
    return std::nullopt;
}

// Asks get() only when has() says no, and accepts the name if that yields a sprite.
bool knownSprite(const std::string& name) {
    platform::SpriteLibrary& library = platform::SpriteLibrary::instance();
    return library.has(name) || library.get(name);
}

void readExplosion(EntryReader& r, const Json& p, ProjectileValues& v,
                   const BlockEffects& effects) {
    const auto explosion = p.find("explosion");
    // The explosion is optional; without it the look stays as it was and shots get whatever
    // TurretValues started with.
    if (explosion == p.end()) return;
    // The type is tested first because get<std::string>() throws on any other JSON type.
    if (!explosion->is_string() || !isShotExplosion(effects, explosion->get<std::string>())) {
        r.fail("projectile",
               "\"projectile.explosion\" must name a sparks, field or lightning effect of "
               "effects/effects.json");
        return;
    }
    v.explosion = explosion->get<std::string>();
    // Built once while loading. Turrets belong to the player, so a field left by their shots goes
    // on the layer of the player's shots.
    v.explosionLook = makeShotExplosion(effects, v.explosion, "MyBullets");
    // Kept with the projectile so that addTurretHelpNumbers can work without the effects list.
    addExplosionHelpNumbers(effects, v.explosion, v.explosionNumbers);
}

// Fills t.projectile from the nested object. t.heals must be set already, because it decides which
// kinds are allowed. Every problem is reported under the key "projectile", so it carries the line
// that key has in the entry.
void readProjectile(EntryReader& r, const Json& p, TurretValues& t, const BlockEffects& effects) {
    ProjectileValues& v = t.projectile;
    const auto kind = p.find("kind");
    const auto parsed = kind != p.end() && kind->is_string()
                            ? projectileKindByName(kind->get<std::string>())
                            : std::nullopt;
    if (!parsed) {
        r.fail("projectile",
               "\"projectile.kind\" must be Bullet, Rocket, WaveBullet, LaserShot or Beam");
        return;
    }
    v.kind = *parsed;
    const bool beam = v.kind == ProjectileKind::Beam;
    // Comparing the two flags catches both mismatches: a HealGun with a Bullet and a Gun with a
    // Beam.
    if (beam != t.heals) {
        r.fail("projectile", t.heals ? "a HealGun's projectile is a Beam"
                                     : "only a HealGun's projectile is a Beam");
        return;
    }
    const auto sprite = p.find("sprite");
    if (sprite == p.end() || !sprite->is_string() || !knownSprite(sprite->get<std::string>())) {
        r.fail("projectile", "\"projectile.sprite\" must name a known sprite");
        return;
    }
    v.sprite = sprite->get<std::string>();
    // These flags say which fields a kind must have: speed and radius for what flies, width for
    // what is drawn as a line, a life span for all but the Beam. A field the kind does not need is
    // still read when present.
    const bool flies = v.kind == ProjectileKind::Bullet || v.kind == ProjectileKind::Rocket ||
                       v.kind == ProjectileKind::WaveBullet;
    if (auto x = r.inner("projectile", p, "speed", flies)) v.speed = *x;
    if (auto x = r.inner("projectile", p, "lifeSpan", !beam)) v.lifeSpan = *x;
    if (auto x = r.inner("projectile", p, "radius", flies)) v.radius = *x;
    const bool drawsBeam = v.kind == ProjectileKind::LaserShot || beam;
    if (auto x = r.inner("projectile", p, "width", drawsBeam)) v.width = *x;
    if (auto x = r.inner("projectile", p, "turnRate", v.kind == ProjectileKind::Rocket)) {
        v.turnRate = *x;
    }
    if (auto x = r.inner("projectile", p, "maxTargets", false)) {
        // The fraction is cut off before the check, so 2.9 counts as 2 and 0.5 becomes 0 and is
        // refused.
        v.maxTargets = static_cast<int>(*x);
        if (v.maxTargets < 1) r.fail("projectile", "\"projectile.maxTargets\" must be 1 or more");
    }
    if (auto x = r.inner("projectile", p, "damageParts", false)) {
        v.damageParts = static_cast<int>(*x);
        if (v.damageParts < 1) {
            r.fail("projectile", "\"projectile.damageParts\" must be 1 or more");
        }
    }
    if (const auto color = p.find("color"); color != p.end()) {
        if (!color->is_string() || !platform::parseHexColor(color->get<std::string>(), v.color)) {
            r.fail("projectile", "\"projectile.color\" must be \"#RRGGBB\" or \"#RRGGBBAA\"");
        }
    }
    // A beam has no end of flight, so an "explosion" in its entry is not read.
    if (v.kind != ProjectileKind::Beam) readExplosion(r, p, v, effects);
    if (!r.ok()) return;
    // Only the numbers the kind uses are checked: a LaserShot may have a speed of 0, but not a
    // width or life span of 0.
    if ((flies && (v.speed <= 0 || v.radius <= 0)) || (!beam && v.lifeSpan <= 0) ||
        (drawsBeam && v.width <= 0)) {
        r.fail("projectile", "projectile speed, life span, radius and width must be above 0");
    }
}

/// A child with a sprite, its size in world units.
platform::SpriteRenderer* addLook(platform::Node& parent, const char* name,
                                  const std::string& sprite, glm::vec2 size, int order) {
    platform::Node* look = parent.createChild(name);
    auto* renderer = look->addBehaviour<platform::SpriteRenderer>();
    renderer->sprite = platform::SpriteLibrary::instance().get(sprite);
    renderer->size = size;
    renderer->sortingOrder = order;
    return renderer;
}

/// Every layer but the cruiser's and the projectiles': what a player's laser may hit.
std::uint32_t enemySideMask() {
    std::uint32_t mask = platform::Layers::kAllLayers;
    for (const char* own : {kCruiserLayer, "MyBullets", "EnemyBullets"}) {
        const int layer = platform::Layers::add(own);
        // A negative number is no layer, and shifting by it would be undefined. Otherwise the
        // layer's own bit is cleared: layer 9 takes 0x200 out of the mask.
        if (layer >= 0) mask &= ~(1u << static_cast<unsigned>(layer));
    }
    return mask;
}

// Makes the template of one shot. The switch adds the behaviour and look of the kind and leaves
// shot pointing at it as a Bullet, so the settings shared by all kinds are written once below. The
// damage is not set here; addTurret gives it to the gun.
std::shared_ptr<platform::Template> makeProjectile(const ProjectileValues& v) {
    auto root = std::make_unique<platform::Node>("Shot");
    // Turrets are the player's: the gun sets this again at every shot.
    root->setLayer(platform::Layers::NameToLayer("MyBullets"));
    const glm::vec2 diameter{2 * v.radius, 2 * v.radius};
    Bullet* shot = nullptr;
    switch (v.kind) {
        case ProjectileKind::Rocket: {
            auto* rocket = root->addBehaviour<Rocket>();
            rocket->rocketDef.rotationMultiplyer = v.turnRate;
            rocket->rocketDef.SearchTargetSelf = true;
            rocket->rocketDef.startRotation = -90;  // the sprite faces up
            shot = rocket;
            // The look is twice as long as it is wide, while the collider stays a circle: a radius
            // of 0.2 draws 0.4 by 0.8.
            addLook(*root, "Look", v.sprite, {diameter.x, diameter.y * 2}, kShotOrder);
            break;
        }
        case ProjectileKind::WaveBullet: {
            auto* wave = root->addBehaviour<WaveBullet>();
            wave->waveDef.maxTargets = v.maxTargets;
            wave->waveDef.lifeTime = v.lifeSpan;
            shot = wave;
            addLook(*root, "Look", v.sprite, diameter, kShotOrder);
            break;
        }
        case ProjectileKind::LaserShot: {
            auto* laser = root->addBehaviour<LaserShot>();
            auto* beam = root->addBehaviour<platform::LineRenderer>();
            // The line's points are relative to the shot's node, so the beam turns and moves with
            // it.
            beam->useWorldSpace = false;
            beam->startColor = beam->endColor = v.color;
            beam->sortingOrder = kShotOrder;
            laser->laserDef.laserRend = beam;
            laser->laserDef.maxWidth = v.width;
            // Pairs of time and width: full width for the first 70% of the life span, then down to
            // nothing. With a life span of 0.5 the beam starts to shrink at 0.35 seconds.
            laser->laserDef.LaserWidthOverTime.keys = {
                {0, v.width}, {v.lifeSpan * 0.7f, v.width}, {v.lifeSpan, 0}};
            laser->laserDef.DamageIterations = v.damageParts;
            laser->laserDef.timeBorders = {0, v.lifeSpan};
            laser->laserDef.lmask = enemySideMask();
            platform::SpriteRenderer* spark =
                addLook(*root, "Spark", v.sprite, {v.width * 4, v.width * 4}, kShotOrder);
            // The spark's node is handed over as the laser's end, so it needs a node apart from
            // the root that carries the beam.
            laser->laserDef.laserEnd = spark->node();
            shot = laser;
            break;
        }
        // Serves plain bullets. A Beam would land here too, but addTurret makes no projectile for
        // that kind.
        default:
            shot = root->addBehaviour<Bullet>();
            addLook(*root, "Look", v.sprite, diameter, kShotOrder);
            break;
    }
    shot->def.speed = v.speed;
    // Null when the entry names no explosion.
    shot->def.explosion = v.explosionLook.look;
    shot->def.ExplosionDuration = v.explosionLook.duration;
    // A laser gets neither body nor collider; the layer mask set above selects what it may hit.
    if (v.kind != ProjectileKind::LaserShot) {
        root->addBehaviour<platform::RigidBody2D>()->setGravityScale(0);
        auto* collider = root->addBehaviour<platform::CircleCollider2D>(v.radius);
        // Only the wave is a trigger: it overlaps what it meets without being stopped, so it can
        // go on to further targets, up to maxTargets. Bullets and rockets collide.
        collider->setIsTrigger(v.kind == ProjectileKind::WaveBullet);
    }
    return std::make_shared<platform::Template>(std::move(root));
}

// Gives a HealGun its beam instead of a projectile. The line hangs on the barrel and the end
// sprite on the turret; the gun's definition keeps pointers to both, so they must live as long as
// the gun uses them.
void addHealBeam(platform::Node& turret, HealGun& gun, const TurretValues& v,
                 platform::Node& barrel) {
    platform::Node* beamNode = barrel.createChild("Beam");
    auto* beam = beamNode->addBehaviour<platform::LineRenderer>();
    beam->useWorldSpace = false;
    beam->startWidth = beam->endWidth = v.projectile.width;
    beam->startColor = beam->endColor = v.projectile.color;
    beam->sortingOrder = kShotOrder;
    beam->setPositionCount(2);
    // The line starts disabled and the end sprite inactive, so a turret that is not mending shows
    // no beam.
    beam->setEnabled(false);
    gun.def.LaserBeam = beam;
    platform::SpriteRenderer* end =
        addLook(turret, "BeamEnd", v.projectile.sprite,
                {v.projectile.width * 4, v.projectile.width * 4}, kShotOrder);
    end->node()->setActive(false);
    gun.def.LaserEnd = end->node();
    // The ray reports the cruiser's blocks and the shuttle, which sits on the default layer.
    gun.healDef.cont.layerMask =
        platform::Layers::GetMask({kCruiserLayer}) | platform::Layers::GetMask({"Default"});
}

}  // namespace

// Reads all turret fields, each of them required. Reading goes on after a problem, as the reader
// keeps only the first, but the projectile is entered only if everything before it was fine.
void readTurret(EntryReader& r, TurretValues& v, const BlockEffects& effects) {
    if (auto gun = r.text("gun")) {
        // Must come before the projectile: readProjectile compares its kind with this flag.
        if (*gun == "HealGun") {
            v.heals = true;
        } else if (*gun != "Gun") {
            r.fail("gun", "\"gun\" must be Gun or HealGun");
        }
    }
    if (auto head = r.text("head")) {
        v.head = *head;
        if (!knownSprite(v.head)) r.fail("head", "unknown sprite \"" + v.head + "\"");
    }
    if (auto x = r.number("energyPerShot")) {
        v.energyPerShot = *x;
        if (v.energyPerShot < 0) r.fail("energyPerShot", "\"energyPerShot\" must not be negative");
    }
    if (auto damage = r.numbers("damage", kDamageTypeCount)) v.damage = *damage;
    if (auto x = r.number("range")) {
        v.range = *x;
        if (v.range <= 0) r.fail("range", "\"range\" must be above 0");
    }
    if (auto x = r.number("minAngle")) v.minAngle = *x;
    if (auto x = r.number("maxAngle")) {
        v.maxAngle = *x;
        // Checked here because it takes both limits. Zero must lie strictly between them: -90 and
        // 90 pass, 0 and 90 do not.
        if (r.ok() &&
            !(-180 <= v.minAngle && v.minAngle < 0 && 0 < v.maxAngle && v.maxAngle <= 180)) {
            r.fail("maxAngle", "turning limits must keep -180 <= minAngle < 0 < maxAngle <= 180");
        }
    }
    if (auto x = r.number("rotationSpeed")) {
        v.rotationSpeed = *x;
        if (v.rotationSpeed <= 0) r.fail("rotationSpeed", "\"rotationSpeed\" must be above 0");
    }
    if (auto x = r.number("shotPerSec")) {
        v.shotPerSec = *x;
        if (v.shotPerSec <= 0) r.fail("shotPerSec", "\"shotPerSec\" must be above 0");
    }
    if (auto x = r.integer("barrels")) {
        v.barrels = *x;
        if (v.barrels != 1 && v.barrels != 2) r.fail("barrels", "\"barrels\" must be 1 or 2");
    }
    const Json* projectile = r.field("projectile", true);
    // Also guards the next line: projectile is null only when the field is missing, and then the
    // reader has already failed.
    if (!r.ok()) return;
    if (!projectile->is_object()) {
        r.fail("projectile", "\"projectile\" must be an object");
        return;
    }
    readProjectile(r, *projectile, v, effects);
}

int turretPoolSize(const TurretValues& v) {
    // A beam fires no projectiles, so there is nothing to pool.
    if (v.projectile.kind == ProjectileKind::Beam) return 0;
    return PoolCountFor(v.shotPerSec, v.projectile.lifeSpan);
}

void addTurretHelpNumbers(const TurretValues& v, SimpleHelp::HelpNumbers& values) {
    float total = 0;
    // Damage is summed over all types by size, so negative amounts count as well: 10 and -4 show
    // as 14.
    for (float d : v.damage) total += std::abs(d);
    values["damage"] = total;
    values["range"] = v.range;
    values["energyPerShot"] = v.energyPerShot;
    values["shotPerSec"] = v.shotPerSec;
    values["rotationSpeed"] = v.rotationSpeed;
    values["minAngle"] = v.minAngle;
    values["maxAngle"] = v.maxAngle;
    // What follows describes a projectile in flight, which a beam does not have; help texts for
    // healing turrets get only the numbers above.
    if (v.projectile.kind == ProjectileKind::Beam) return;
    values["projectileSpeed"] = v.projectile.speed;
    values["lifeSpan"] = v.projectile.lifeSpan;
    values["poolSize"] = static_cast<float>(turretPoolSize(v));
    if (v.projectile.kind == ProjectileKind::WaveBullet) {
        values["maxTargets"] = static_cast<float>(v.projectile.maxTargets);
    }
    // The explosion's names, such as blastRadius and disableTime, differ from all those set above,
    // so neither group hides the other.
    values.insert(v.projectile.explosionNumbers.begin(), v.projectile.explosionNumbers.end());
}

// Builds the turret as a child of the block's node. The gun is handled as a Gun throughout,
// whichever kind it is, and what only a HealGun needs is added last, once the first barrel exists
// to carry its beam.
void addTurret(platform::Node& root, const TurretValues& v, glm::vec2 footprintCentre,
               glm::vec2 cellSize, const std::string& helpText) {
    platform::Node* turret = root.createChild("Turret");
    turret->setLocalPosition({footprintCentre, 0});
    Gun* gun = v.heals ? turret->addBehaviour<HealGun>() : turret->addBehaviour<Gun>();
    // The head is one cell in size even on a larger footprint, where it sits at the centre.
    addLook(*turret, "Head", v.head, cellSize, kHeadOrder);

    GunDef& d = gun->def;
    d.AutoTurret = true;
    d.AngularOffset = -90;  // the head's sprite faces up
    d.MinAngle = v.minAngle;
    d.MaxAngle = v.maxAngle;
    d.RotationSpeed = v.rotationSpeed;
    d.maxDistanceToTarget = v.range;
    d.damage = v.damage;
    d.energyPerShot = v.energyPerShot;
    d.shotPerSec = v.shotPerSec;
    d.HasRandomDelayOnTargetAim = true;
    d.mute = true;  // turrets have no shot sounds yet
    d.description = helpText;
    d.bulletSpeed = v.projectile.speed;
    d.bulletLifeSpan = v.projectile.lifeSpan;
    // For a beam the gun's bullet is left unset; addHealBeam supplies the line instead.
    if (v.projectile.kind != ProjectileKind::Beam) d.bullet = makeProjectile(v.projectile);

    // Barrel ends at the head's muzzle; two barrels sit side by side and take turns.
    const float ahead = cellSize.y * 0.45f;
    // In a cell of 1 by 1, two barrels end at x -0.16 and 0.16, both at y 0.45; a single one sits
    // on the centre line.
    const float aside = v.barrels == 2 ? cellSize.x * 0.16f : 0;
    platform::Node* first = turret->createChild("Barrel");
    first->setLocalPosition({-aside, ahead, 0});
    d.tronkEnd = first;
    d.muzzle = first->addBehaviour<platform::Animator>();
    if (v.barrels == 2) {
        platform::Node* second = turret->createChild("Barrel1");
        second->setLocalPosition({aside, ahead, 0});
        d.tronkEnd1 = second;
        d.muzzle1 = second->addBehaviour<platform::Animator>();
    }
    // The cast succeeds only for the HealGun made above when v.heals was set.
    if (auto* healer = dynamic_cast<HealGun*>(gun)) {
        d.muzzleOffset = 0;  // the beam mends at once
        addHealBeam(*turret, *healer, v, *first);
    }
}

// Switches off collisions between the player's shots and the cruiser, and among the shots
// themselves. The cruiser's layer is added if need be, but "MyBullets" is only looked up, so it
// has to be registered before this is called.
void letPlayerShotsPassTheCruiser() {
    const int cruiser = platform::Layers::add(kCruiserLayer);
    const int mine = platform::Layers::NameToLayer("MyBullets");
    // A negative number means that the layer does not exist; the collision settings are then left
    // as they are.
    if (cruiser < 0 || mine < 0) return;
    platform::Layers::setCollision(mine, cruiser, false);
    // Explosion fields of turret shots share this layer, so they ignore the player's shots as
    // well.
    platform::Layers::setCollision(mine, mine, false);
}

}  // namespace catalog
