/*
 * Reads the boss's catalogue entry and builds the template that bosses are copied from. The read
 * functions turn JSON into plain value structs and report faults; the make and add functions turn
 * those values into nodes and templates. readBoss() joins the two halves: it checks the entry's
 * own fields, then the list of parts, and builds the ship once both have passed. Faults in the
 * entry go to its reader, while faults in the parts go to the problem list with their own lines.
 * In both cases the result is null.
 */
#include "enemies/boss_kind.h"

#include <algorithm>
#include <string>

#include "combat/loot/collectable.h"
#include "combat/turrets/gun.h"
#include "enemies/boss1.h"
#include "enemies/boss1_part.h"
#include "enemies/enemy_kinds.h"
#include "enemies/kind_building.h"
#include "platform/node.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"

namespace enemy_content {
namespace {

using Json = nlohmann::json;
// Higher values are drawn in front. The hull (12) and the engine flames (13) are placed relative
// to the parts (14), so moving this value moves all three.
constexpr int kPartSorting = 14;
constexpr int kTurretSorting = 16;
constexpr int kBlastSorting = 40;
constexpr int kLootSorting = 18;
// A boss turret turns all the way round; its limits are strict.
constexpr float kTurretLimit = 179.9f;

// The role decides what a part gets besides its collider and sprite: the core ends the boss, an
// engine has a flame and a share of the speed, a turret has a gun, and a hull part has nothing
// more.
enum class Role { Hull, Core, Engine, Turret };

struct TurretValues {
    GunValues gun;
    float range = 8;
    float rotationSpeed = 90;
};

// A part as read from the catalogue, held back until the whole list has passed so that no node is
// built from a faulty entry.
struct PartValues {
    std::string name;
    std::string sprite;
    std::string destroyedSprite;
    glm::vec4 color{1, 1, 1, 1};
    // Measured from the centre of the boss, in its local units.
    glm::vec2 offset{0, 0};
    float size = 1;
    // In the local units of the part's node, which is scaled by size: a radius of 0.5 on a part of
    // size 2 covers 1 unit.
    float radius = 0.5f;
    float health = 10;
    float armor = 0;
    std::vector<float> resists;
    int money = 0;
    int gradePoints = 0;
    Role role = Role::Hull;
    // Independent of the role, so a part that is no engine may drop the piece too. At least one
    // part must have it.
    bool dropsEngine = false;
    std::optional<TurretValues> turret;
};

// The look of the explosion shared by all parts; makeBlast() adapts it to a part's size. The entry
// must give all of these values, so the defaults do not replace a missing one.
struct BlastValues {
    float duration = 0.2f;
    float rate = 200;
    glm::vec2 life{0.3f, 0.8f};
    glm::vec2 speed{1, 4};
    glm::vec2 size{0.1f, 0.3f};
    glm::vec4 startColor{1, 0.8f, 0.3f, 1};
    glm::vec4 endColor{0.9f, 0.2f, 0.05f, 0};
};

// The fault is recorded on the reader here, so callers may ignore the result and test ok() later.
bool knownSprite(catalog::EntryReader& r, std::string_view key, const std::string& name) {
    if (platform::SpriteLibrary::instance().get(name)) return true;
    r.fail(key, "no shape named \"" + name + "\"");
    return false;
}

std::optional<glm::vec2> readPair(catalog::EntryReader& r, std::string_view key) {
    auto v = r.numbers(key, 2);
    if (!v) return std::nullopt;
    return glm::vec2((*v)[0], (*v)[1]);
}

// An empty result has two meanings: the part has no turret, or its turret is faulty. The reader's
// ok() tells them apart, which is why readPart() tests it right after the call.
std::optional<TurretValues> readTurret(catalog::EntryReader& r,
                                       const catalog::BlockEffects& effects) {
    const Json* t = r.field("turret", false);
    if (!t) return std::nullopt;
    if (!t->is_object()) {
        r.fail("turret", "\"turret\" must be an object");
        return std::nullopt;
    }
    auto gun = readGun(r, "turret", *t, effects);
    const auto range = r.inner("turret", *t, "range", true);
    const auto turn = r.inner("turret", *t, "rotationSpeed", true);
    if (!gun || !range || !turn) return std::nullopt;
    if (*range <= 0 || *turn <= 0) {
        r.fail("turret", "\"turret.range\" and \"turret.rotationSpeed\" must be above 0");
        return std::nullopt;
    }
    return TurretValues{*gun, *range, *turn};
}

// Works in two rounds: first the presence and type of the fields, then their values and how they
// fit together. The struct is filled after both.
std::optional<PartValues> readPart(catalog::EntryReader& r, const catalog::BlockEffects& effects) {
    PartValues p;
    const auto name = r.text("name");
    const auto sprite = r.text("sprite");
    const auto wreck = r.text("destroyedSprite");
    const auto color = readColor(r, "color");
    const auto offset = readPair(r, "offset");
    const auto size = r.number("size");
    const auto radius = r.number("radius");
    const auto health = r.number("health");
    const auto armor = r.number("armor");
    const auto resists = r.numbers("resists", 5);
    const auto money = r.integer("money");
    const auto gradePoints = r.integer("gradePointsForKill", false);
    const auto role = r.text("role");
    const Json* drops = r.field("dropsEngine", false);
    p.turret = readTurret(r, effects);
    // Required fields hold a value from here on, so the code below may dereference them.
    // gradePoints and drops can still be absent and are tested where they are used.
    if (!r.ok()) return std::nullopt;
    if (*role == "hull") {
        p.role = Role::Hull;
    } else if (*role == "core") {
        p.role = Role::Core;
    } else if (*role == "engine") {
        p.role = Role::Engine;
    } else if (*role == "turret") {
        p.role = Role::Turret;
    } else {
        // The role stays Hull after this fault, so a turret object may cause a second one below.
        // The part is refused either way.
        r.fail("role", "\"role\" must be hull, core, engine or turret");
    }
    // Role and gun must agree both ways: a turret part without a gun could not be built, and a gun
    // on another part is refused instead of being ignored.
    if (p.role == Role::Turret && !p.turret) r.fail("role", "a turret part needs \"turret\"");
    if (p.role != Role::Turret && p.turret) r.fail("turret", "only a turret part has \"turret\"");
    if (*size <= 0) r.fail("size", "\"size\" must be above 0");
    if (*radius <= 0) r.fail("radius", "\"radius\" must be above 0");
    if (*health <= 0) r.fail("health", "\"health\" must be above 0");
    if (*money < 0) r.fail("money", "\"money\" must be 0 or more");
    if (gradePoints && *gradePoints < 0)
        r.fail("gradePointsForKill", "\"gradePointsForKill\" must be 0 or more");
    if (drops && !drops->is_boolean())
        r.fail("dropsEngine", "\"dropsEngine\" must be true or false");
    knownSprite(r, "sprite", *sprite);
    knownSprite(r, "destroyedSprite", *wreck);
    if (!r.ok()) return std::nullopt;
    p.name = *name;
    p.sprite = *sprite;
    p.destroyedSprite = *wreck;
    p.color = *color;
    p.offset = *offset;
    p.size = *size;
    p.radius = *radius;
    p.health = *health;
    p.armor = *armor;
    p.resists = *resists;
    p.money = *money;
    p.gradePoints = gradePoints.value_or(0);
    // An absent field means false. The type was checked above, so get() meets nothing but a
    // boolean here.
    p.dropsEngine = drops && drops->get<bool>();
    return p;
}

// Empty on a fault of its own, but also when the reader had already failed on an earlier field,
// since ok() covers the whole entry. readBoss() gives up in both cases.
std::optional<BlastValues> readBlast(catalog::EntryReader& r) {
    const Json* b = r.field("partBlast", true);
    if (!b) return std::nullopt;
    if (!b->is_object()) {
        r.fail("partBlast", "\"partBlast\" must be an object");
        return std::nullopt;
    }
    auto pair = [&](const char* name, glm::vec2& out) {
        auto it = b->find(name);
        // The order of these tests matters: the elements are looked at once the value is known to
        // be an array of two.
        if (it == b->end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() ||
            !(*it)[1].is_number()) {
            r.fail("partBlast", std::string("\"partBlast.") + name + "\" must be 2 numbers");
            return;
        }
        out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    };
    auto color = [&](const char* name, glm::vec4& out) {
        auto it = b->find(name);
        if (it == b->end() || !it->is_array() || it->size() != 4) {
            r.fail("partBlast", std::string("\"partBlast.") + name + "\" must be 4 numbers");
            return;
        }
        for (int i = 0; i < 4; ++i) {
            const Json& x = (*it)[static_cast<std::size_t>(i)];
            if (!x.is_number()) {
                r.fail("partBlast", std::string("\"partBlast.") + name + "\" must be 4 numbers");
                return;
            }
            // A fault in a later number leaves the colour half filled, which does no harm because
            // the whole struct is then dropped.
            out[i] = x.get<float>();
        }
    };
    BlastValues v;
    if (auto d = r.inner("partBlast", *b, "duration", true)) v.duration = *d;
    if (auto d = r.inner("partBlast", *b, "rate", true)) v.rate = *d;
    pair("life", v.life);
    pair("speed", v.speed);
    pair("size", v.size);
    color("startColor", v.startColor);
    color("endColor", v.endColor);
    if (!r.ok()) return std::nullopt;
    return v;
}

// Speeds, sizes and the radius grow with the part, but not the lifetimes or the rate. At scale 2,
// speeds of 1 to 4 become 2 to 8, while a rate of 200 over 0.2 seconds gives about 40 sparks at
// either size.
std::shared_ptr<platform::Template> makeBlast(const BlastValues& v, float scale) {
    auto root = std::make_unique<platform::Node>("PartBlast");
    auto* sparks = root->addBehaviour<platform::ParticleSystem>();
    sparks->sprite = platform::SpriteLibrary::instance().get("dot");
    // One burst per explosion; a looping system would go on emitting after its duration.
    sparks->loop = false;
    sparks->duration = v.duration;
    sparks->rateOverTime = v.rate;
    sparks->startLifetime = {v.life.x, v.life.y};
    sparks->startSpeed = {v.speed.x * scale, v.speed.y * scale};
    sparks->startSize = {v.size.x * scale, v.size.y * scale};
    sparks->startColor = v.startColor;
    sparks->colorOverLifetime = true;
    sparks->endColor = v.endColor;
    sparks->shapeRadius = 0.3f * scale;
    sparks->sortingOrder = kBlastSorting;
    return std::make_shared<platform::Template>(std::move(root));
}

/// The engine piece: it lies until it is picked up, for the level waits for it.
std::shared_ptr<platform::Template> makeEngineLoot(float scale, glm::vec4 color,
                                                   float followSpeed) {
    auto root = std::make_unique<platform::Node>("BossEngine");
    root->setLocalScale({scale, scale, scale});
    auto* renderer = root->addBehaviour<platform::SpriteRenderer>();
    renderer->sprite = platform::SpriteLibrary::instance().get("boss_engine_piece");
    renderer->color = color;
    renderer->sortingOrder = kLootSorting;
    auto* loot = root->addBehaviour<Boss1EngineLoot>();
    loot->def.scaleDownOnApproach = true;
    loot->def.lifeTime = 0;
    loot->def.followSpeed = followSpeed;
    return std::make_shared<platform::Template>(std::move(root));
}

// Puts a gun on its own child node, so that it can turn without turning the part. The gun and its
// sprite are also handed to the part, whose Kill() switches the one off and changes the look of
// the other.
void addTurret(platform::Node& part, const TurretValues& t, glm::vec4 shotColor, Boss1Part& entity,
               const catalog::BlockEffects& effects) {
    platform::Node* head = part.createChild("Turret");
    // A new child is given the part's layer explicitly, so the turret is on the same layer as the
    // ship.
    head->setLayer(part.layer());
    auto* look = head->addBehaviour<platform::SpriteRenderer>();
    look->sprite = platform::SpriteLibrary::instance().get("boss_gun");
    look->sortingOrder = kTurretSorting;
    auto* gun = head->addBehaviour<Gun>();
    GunDef& d = gun->def;
    d.AutoTurret = true;
    d.RotationSpeed = t.rotationSpeed;
    d.AngularOffset = -90;  // the barrel's sprite faces up
    d.MinAngle = -kTurretLimit;
    d.MaxAngle = kTurretLimit;
    d.maxDistanceToTarget = t.range;
    d.damage = t.gun.damage;
    d.shotPerSec = t.gun.shotsPerSec;
    d.bulletLifeSpan = t.gun.lifeSpan;
    d.bullet = makeShot(t.gun, false, shotColor, 0.18f, effects);
    entity.partDef.thisGun = gun;
    entity.partDef.gunSpr = look;
    entity.partDef.destroyedGun = platform::SpriteLibrary::instance().get("boss_gun_wreck");
}

// The flame is known in two places: the returned node goes to the part, which hides it when
// destroyed, and the emitter joins the boss's engine list, whose emission rates Boss1::start()
// records.
platform::Node* addEngineFlame(platform::Node& part, Boss1& boss) {
    platform::Node* flame = part.createChild("Flame");
    // The ship's nose is drawn facing down, so up is the tail. The offset scales with the part:
    // 0.9 units from the centre at size 2.
    flame->setLocalPosition({0, 0.45f, 0});
    auto* puffs = flame->addBehaviour<platform::ParticleSystem>();
    puffs->sprite = platform::SpriteLibrary::instance().get("dot");
    puffs->rateOverTime = 30;
    puffs->startLifetime = {0.2f, 0.45f};
    puffs->startSpeed = {0.3f, 0.8f};
    puffs->startSize = {0.12f, 0.25f};
    puffs->startColor = {1, 0.6f, 0.25f, 0.9f};
    puffs->colorOverLifetime = true;
    puffs->endColor = {1, 0.2f, 0.1f, 0};
    puffs->shapeRadius = 0.1f;
    puffs->sortingOrder = kPartSorting - 1;
    boss.def.Engines.emplace_back(puffs);
    return flame;
}

}  // namespace

// Returns null on a fault, with the reason left in the reader or in the problem list. The order is
// fixed: the code that builds the nodes dereferences values without testing them again.
std::shared_ptr<platform::Template> readBoss(catalog::EntryReader& r,
                                             const content::JsonWithLines& file, Problems& problems,
                                             const catalog::BlockEffects& effects) {
    const auto flight = readFlight(r, kBossName);
    const auto changeDirection = r.number("changeDirectionChance");
    const auto dialogue = r.text("dialogue");
    const auto dialogueDistance = r.number("dialogueStartDistance");
    const auto damping = r.number("speedDamping");
    const auto destroyFrames = r.integer("destroyFrames");
    const auto lootScale = r.number("engineLootScale");
    const auto lootColor = readColor(r, "engineLootColor");
    const auto lootFollow = r.number("engineLootFollowSpeed");
    const auto blast = readBlast(r);
    // A missing value has already failed in the reader, so the range is tested on a present one.
    // Boss1 divides by the damping, hence no zero.
    if (damping && *damping <= 0) r.fail("speedDamping", "\"speedDamping\" must be above 0");
    // Parts wait from 1 up to, but not including, this number of frames, so 2 is the smallest
    // value that leaves a frame to choose.
    if (destroyFrames && *destroyFrames < 2)
        r.fail("destroyFrames", "\"destroyFrames\" must be 2 or more");
    // The turrets and the engine piece are drawn from shapes of fixed names.
    for (const char* shape : {"boss_gun", "boss_gun_wreck", "boss_engine_piece"}) {
        // These shapes have no field of their own, so a missing one is reported under "sprite",
        // and not at all once another fault is known.
        if (r.ok()) knownSprite(r, "sprite", shape);
    }
    if (!flight || !r.ok()) return nullptr;
    const FlightValues& f = *flight;

    // The parts, each at its own line.
    std::vector<PartValues> parts;
    // The list may already hold problems from elsewhere, so the test after the loop compares
    // counts instead of asking whether it is empty.
    const std::size_t before = problems.count();
    const auto list = file.root.find("bossParts");
    const auto members = file.members.find("bossParts");
    // Faults that concern the list as a whole are reported at its line, or at 0 when the line is
    // not known.
    const int listLine = members != file.members.end() ? members->second.line : 0;
    if (list == file.root.end() || !list->is_array() || list->empty()) {
        problems.add(listLine, "\"bossParts\" must be an array of the boss's parts");
        return nullptr;
    }
    const auto lines = file.arrays.find("bossParts");
    forEachObject(
        *list,
        lines != file.arrays.end() ? lines->second : std::vector<content::JsonElementLines>{},
        list->size(), "boss part", problems, [&](std::size_t, catalog::EntryReader& pr) {
            auto part = readPart(pr, effects);
            if (!pr.ok()) {
                problems.add(pr.problemLine(), "boss part: " + pr.problem());
            } else {
                // readPart() returns an empty value just when its reader has failed, so a part is
                // present here.
                parts.push_back(std::move(*part));
            }
        });
    // All parts have been read by now, so one run reports the faults of several parts together.
    if (problems.count() != before) return nullptr;
    const auto count = [&](Role role) {
        return std::count_if(parts.begin(), parts.end(),
                             [role](const PartValues& p) { return p.role == role; });
    };
    // The core is the part that sends "KillBoss". With none, losing the parts would not end the
    // boss.
    if (count(Role::Core) != 1) {
        problems.add(listLine, "the boss needs exactly one part of role \"core\"");
        return nullptr;
    }
    if (std::none_of(parts.begin(), parts.end(),
                     [](const PartValues& p) { return p.dropsEngine; })) {
        problems.add(listLine, "a boss part must drop the engine (\"dropsEngine\": true)");
        return nullptr;
    }
    const int engines = static_cast<int>(count(Role::Engine));

    auto proto = std::make_unique<platform::Node>("Enemy Boss1");
    // Set before the parts are made, because they copy the layer from this node and the turrets
    // copy it from the parts.
    proto->setLayer(platform::Layers::add(kEnemyLayer));
    auto* body = proto->addBehaviour<platform::RigidBody2D>();
    body->setGravityScale(0);
    // Kinematic and without gravity: the body is moved by the boss's code, not by forces or hits.
    body->setIsKinematic(true);
    auto* hull = proto->addBehaviour<platform::SpriteRenderer>();
    hull->sprite = platform::SpriteLibrary::instance().get(f.sprite);
    hull->color = f.color;
    hull->sortingOrder = kPartSorting - 2;
    hull->size = {f.size, f.size};
    auto* boss = proto->addBehaviour<Boss1>();
    SimpleMobDef& def = boss->def;
    def._speed = f.speed;
    def.Acceleration = f.acceleration;
    def.rotationSpeed = f.rotationSpeed;
    def.AngularOffset = 90;  // as every enemy: the nose is drawn facing down
    def.moveType = f.nonStop ? MoveTypes::NonStop : MoveTypes::DotStop;
    def.preferableDistance = f.preferableDistance;
    def.changeDirectionChance = *changeDirection;
    // Makes Boss1::fixedUpdate() skip the search for a protector.
    def.searchProtector = false;
    boss->bossDef.dialogue = *dialogue;
    boss->bossDef.DialogueStartDistance = *dialogueDistance;
    boss->bossDef.speedDamping = *damping;
    boss->bossDef.destroyFrames = *destroyFrames;

    // One template serves all parts that drop the piece. The blasts are built per part instead,
    // since they depend on its size.
    const auto engineLoot = makeEngineLoot(*lootScale, *lootColor, *lootFollow);
    for (const PartValues& p : parts) {
        platform::Node* n = proto->createChild(p.name);
        n->setLayer(proto->layer());
        n->setLocalPosition({p.offset, 0});
        // The turret and the flame are children of this node, so they are scaled along with it.
        n->setLocalScale({p.size, p.size, 1});
        n->addBehaviour<platform::CircleCollider2D>(p.radius);
        auto* look = n->addBehaviour<platform::SpriteRenderer>();
        look->sprite = platform::SpriteLibrary::instance().get(p.sprite);
        look->color = p.color;
        look->sortingOrder = kPartSorting;
        auto* part = n->addBehaviour<Boss1Part>();
        // Both are set so that the part starts at full health.
        part->MaxHealth = part->_curHealth = p.health;
        part->Armor = p.armor;
        part->resists = p.resists;
        part->MoneyForKill = p.money;
        part->gradePointsForKill = p.gradePoints;
        part->actuallyGenerated = true;
        part->SpriteRend = look;
        part->Explosion = makeBlast(*blast, p.size);
        part->partDef.destroyedSprite = platform::SpriteLibrary::instance().get(p.destroyedSprite);
        part->partDef.isCore = p.role == Role::Core;
        // This refers to the boss inside the template; Boss1Part::remapReferences() points a copy
        // at its own boss.
        part->partDef.boss = boss;
        // With three engines and a speed of 3, each lost engine takes 1. The floor of 1 keeps the
        // divisor from being 0 on a boss without engines.
        part->partDef.engineCount = std::max(1, engines);
        if (p.role == Role::Engine) part->partDef.Engine = addEngineFlame(*n, *boss);
        if (p.turret) addTurret(*n, *p.turret, f.shotColor, *part, effects);
        if (p.dropsEngine) {
            part->specialLoot = {engineLoot};
            part->specialLootChances = {100};
        }
    }
    // The template takes over the finished tree. The pointers to the boss and the parts used above
    // are not needed after this.
    return std::make_shared<platform::Template>(std::move(proto));
}

}  // namespace enemy_content
