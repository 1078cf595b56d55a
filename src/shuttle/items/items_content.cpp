/*
 * Turns the text of the item archive into templates and installs them as the game's shared tables.
 * loadItemsContent reads the file and passes the text to parseItemsContent, which handles
 * rarities, pickup, items and default inventory in that order; the inventory comes last because
 * its keys are looked up among the items already read. Each rarity and item has its own
 * EntryReader, so a bad one is reported while the others are still read. Content comes back even
 * when errors were added, so the caller has to look at errors before using it. Nothing reaches
 * Stuff until InstallArchive is called.
 */
#include "shuttle/items/items_content.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "combat/projectiles/bullet.h"
#include "combat/turrets/gun.h"
#include "cruiser/catalog/entry_reader.h"
#include "help/json_lines.h"
#include "platform/node.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/animator.h"
#include "shuttle/items/collectable_item.h"
#include "shuttle/items/content_reading.h"
#include "shuttle/items/items_text_keys.h"
#include "shuttle/items/stuff.h"

namespace Items {
namespace {

using Json = nlohmann::json;
using catalog::EntryReader;
using content_reading::amount;
using content_reading::parse;
using content_reading::Problems;
using content_reading::readText;

constexpr const char* kItemsFile = "items/items.json";
// The position is the rarity's number: readRarities insists on this order, and names are later
// looked up with the rarity as index.
constexpr const char* kRarityOrder[] = {"Damaged", "Common", "Rare", "Epic", "Legendary"};
constexpr float kShotRadius = 0.06f;

/// {"ru": text, "en": text}, both present and not empty.
std::optional<MLString> twoLanguages(EntryReader& in, std::string_view key) {
    const Json* v = in.field(key, true);
    if (!v) return std::nullopt;
    MLString out;
    for (const char* language : {"ru", "en"}) {
        // For a value that is not an object, it is set to end(), and the is_object test below
        // stops the condition before it is dereferenced.
        auto it = v->is_object() ? v->find(language) : v->end();
        if (!v->is_object() || it == v->end() || !it->is_string() ||
            it->get<std::string>().empty()) {
            in.fail(key, "\"" + std::string(key) + "\" must hold a \"ru\" and an \"en\" text");
            return std::nullopt;
        }
        // Slot 0 holds Russian and slot 1 English. The string_view makes this a comparison of
        // text; two plain char pointers would be compared by address.
        out.textInLangs[std::string_view(language) == "ru" ? 0 : 1] = it->get<std::string>();
    }
    return out;
}

std::optional<glm::vec4> color(EntryReader& in, std::string_view key) {
    auto v = in.numbers(key, 4);
    if (!v) return std::nullopt;
    // Both ends of the range are allowed, and one bad channel rejects the whole colour.
    for (float c : *v) {
        if (c < 0 || c > 1) {
            in.fail(key, "\"" + std::string(key) + "\" entries must be 0..1");
            return std::nullopt;
        }
    }
    return glm::vec4((*v)[0], (*v)[1], (*v)[2], (*v)[3]);
}

// An empty list can mean an empty array or a failure, so callers tell them apart with in.ok(). An
// empty array is no failure here; readHull refuses it for gun sockets but accepts it for gadget
// sockets.
std::vector<glm::vec2> points(EntryReader& in, std::string_view key) {
    std::vector<glm::vec2> out;
    const Json* v = in.field(key, true);
    if (!v) return out;
    // The message spells the limit out as 10 while the test uses kSocketsPerKind, so the two have
    // to be changed together.
    const std::string expected =
        "\"" + std::string(key) + "\" must be an array of [x, y] points, at most 10";
    if (!v->is_array() || v->size() > kSocketsPerKind) {
        in.fail(key, expected);
        return out;
    }
    for (const Json& p : *v) {
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
            in.fail(key, expected);
            // Points gathered before the bad one are dropped too, so a caller never gets half a
            // list.
            return {};
        }
        out.emplace_back(p[0].get<float>(), p[1].get<float>());
    }
    return out;
}

// Reports an unknown shape while the entry's line is still at hand; later on only the looked-up
// sprite is stored in the templates.
void checkSprite(EntryReader& in, std::string_view key, const std::string& name) {
    if (!platform::SpriteLibrary::instance().get(name)) {
        in.fail(key, "no shape named \"" + name + "\"");
    }
}

// Builds a shot for one gun, since the tint is written into the template. Without gravity the shot
// is not pulled off its course.
std::shared_ptr<platform::Template> shotTemplate(glm::vec4 tint) {
    auto root = std::make_unique<platform::Node>("ShuttleShot");
    root->setLocalScale({0.12f, 0.25f, 1});
    root->addBehaviour<Bullet>();
    auto* body = root->addBehaviour<platform::RigidBody2D>();
    body->setGravityScale(0);
    // The radius is divided by the node's x scale: 0.06 / 0.12 = 0.5, and 0.5 * 0.12 gives 0.06
    // again. A new x scale above has to be repeated in this divisor.
    root->addBehaviour<platform::CircleCollider2D>(kShotRadius / 0.12f);
    auto* sprite = root->addBehaviour<platform::SpriteRenderer>();
    sprite->sprite = platform::SpriteLibrary::instance().get("dot");
    sprite->color = tint;
    sprite->sortingOrder = 25;
    return std::make_shared<platform::Template>(std::move(root));
}

/// The turret a gun detail fits into a socket: fixed to the nose, firing while the shuttle
/// says so, with a barrel ahead of the body.
std::shared_ptr<platform::Template> gunTemplate(const std::string& sprite, float lifeSpan,
                                                glm::vec4 shotColor) {
    auto root = std::make_unique<platform::Node>("Gun");
    auto* gun = root->addBehaviour<Gun>();
    gun->def.MiniShipGun = true;
    gun->def.AutoTurret = false;
    gun->def.canRotate = false;
    gun->def.ShouldShoot = false;
    gun->def.muzzleOffset = 0;
    gun->def.bulletLifeSpan = lifeSpan;
    gun->def.bullet = shotTemplate(shotColor);
    auto* look = root->addBehaviour<platform::SpriteRenderer>();
    look->sprite = platform::SpriteLibrary::instance().get(sprite);
    look->size = {0.35f, 0.35f};
    look->sortingOrder = 21;
    platform::Node* barrel = root->createChild("Barrel");
    barrel->setLocalPosition({0, 0.75f, 0});
    // A plain pointer to a child that the root owns. Moving the unique_ptr below hands over
    // ownership without moving the nodes, so the pointer still fits afterwards.
    gun->def.tronkEnd = barrel;
    return std::make_shared<platform::Template>(std::move(root));
}

// Labels are filled once, while the archive is read. GetHelpWithStats asks them for their text
// each time a table is built.
void labels(GunDetail& gun) {
    gun.labels->damageName = texts::Get(text::kDamage);
    gun.labels->dpsName = texts::Get(text::kDps);
    gun.labels->fireRateName = texts::Get(text::kFireRate);
    gun.labels->bulletVelocityName = texts::Get(text::kBulletVelocity);
    gun.labels->rotationSpeedName = texts::Get(text::kRotationSpeed);
    gun.labels->maxDistanceToTargetName = texts::Get(text::kRange);
}

void labels(Hull& hull) {
    hull.labels->maxHPName = texts::Get(text::kMaxHP);
    hull.labels->maxSpeedName = texts::Get(text::kMaxSpeed);
    hull.labels->accelerationName = texts::Get(text::kAcceleration);
    hull.labels->angularSpeedName = texts::Get(text::kAngularSpeed);
}

// Reads all gun fields before judging them. The result is null exactly when in holds a failure,
// which the caller then reports.
std::shared_ptr<GunDetail> readGun(EntryReader& in, const std::string& sprite) {
    auto gun = std::make_shared<GunDetail>();
    if (auto d = in.numbers("damage", 5)) gun->damage = *d;
    if (auto d = in.numbers("mutatableDamage", 5)) gun->mutatableDamage = *d;
    gun->fireRate = amount(in, "fireRate", 1, true);
    gun->mutatableFireRate = amount(in, "mutatableFireRate", 0, false);
    gun->bulletVelocity = amount(in, "bulletVelocity", 10, true);
    gun->mutatableBulletVelocity = amount(in, "mutatableBulletVelocity", 0, false);
    gun->rotationSpeed = amount(in, "rotationSpeed", 180, false);
    gun->mutatableRotationSpeed = amount(in, "mutatableRotationSpeed", 0, false);
    gun->maxDistanceToTarget = amount(in, "range", 10, true);
    gun->mutatableMaxDistanceToTarget = amount(in, "mutatableRange", 0, false);
    const float lifeSpan = amount(in, "bulletLifeSpan", 1.2f, true);
    const auto shot = color(in, "shotColor");
    // The worst mutation removes half of each range: a stat must stay above zero then.
    if (in.ok() && gun->fireRate - gun->mutatableFireRate * 0.5f <= 0) {
        in.fail("mutatableFireRate", "\"mutatableFireRate\" would let a damaged drop fire never");
    }
    // This return has to come before shot is dereferenced, because color gives an empty optional
    // for a bad value.
    if (!in.ok()) return nullptr;
    labels(*gun);
    // Life span and shot colour are part of the turret template, so each gun detail gets a
    // template of its own.
    gun->prefab = gunTemplate(sprite, lifeSpan, *shot);
    return gun;
}

// Works like readGun: all fields first, then the checks that compare them, and null whenever in
// holds a failure.
std::shared_ptr<Hull> readHull(EntryReader& in) {
    auto hull = std::make_shared<Hull>();
    hull->maxHP = amount(in, "maxHP", 10, true);
    hull->mutableMaxHP = amount(in, "mutableMaxHP", 0, false);
    hull->maxSpeed = amount(in, "maxSpeed", 5, true);
    hull->mutableMaxSpeed = amount(in, "mutableMaxSpeed", 0, false);
    hull->acceleration = amount(in, "acceleration", 8, true);
    hull->mutableAcceleration = amount(in, "mutableAcceleration", 0, false);
    hull->angularSpeed = amount(in, "angularSpeed", 240, true);
    hull->mutableAngularSpeed = amount(in, "mutableAngularSpeed", 0, false);
    hull->GunSockets = points(in, "gunSockets");
    hull->GadgetSockets = points(in, "gadgetSockets");
    // points also returns an empty list on failure. Testing in.ok() first keeps that failure from
    // being reported as a lack of sockets.
    if (in.ok() && hull->GunSockets.empty()) in.fail("gunSockets", "a hull needs a gun socket");
    // With maxHP 10, a range of 12 passes, as 10 - 6 = 4, while a range of 20 is refused, as 10 -
    // 10 = 0.
    if (in.ok() && hull->maxHP - hull->mutableMaxHP * 0.5f <= 0) {
        in.fail("mutableMaxHP", "\"mutableMaxHP\" would let a damaged drop start dead");
    }
    if (!in.ok()) return nullptr;
    labels(*hull);
    return hull;
}

// Works in two stages. The fields common to all kinds are read first and judged by one in.ok()
// test, after which their optionals may be dereferenced; then the type picks the reader for the
// stats. Each null result goes with a failure noted in in, so the caller needs no separate reason.
std::shared_ptr<Item> readItem(EntryReader& in, const std::string& contentDirectory) {
    const auto key = in.text("key");
    const auto type = in.text("type");
    const auto name = twoLanguages(in, "name");
    const auto help = in.text("help");
    const auto sprite = in.text("sprite");
    const auto price = in.integer("price");
    const auto rank = in.integer("rank");
    if (sprite) checkSprite(in, "sprite", *sprite);
    if (price && *price < 1) in.fail("price", "\"price\" must be 1 or more");
    std::string description;
    if (help) {
        const auto t = readText(contentDirectory + "/help/" + *help + ".txt");
        if (!t) in.fail("help", "no help text help/" + *help + ".txt");
        // placeTable puts the stats table at the tag named by hbox.statsTableTag. The tag is
        // written out here, so a renamed tag has to be changed in both places and in the help
        // texts.
        if (t && t->find("<stats>") == std::string::npos) {
            in.fail("help", "help/" + *help + ".txt has no <stats> place for the stats table");
        }
        if (t) description = *t;
    }
    if (!in.ok()) return nullptr;
    std::shared_ptr<Item> item;
    if (*type == "Guns") {
        item = readGun(in, *sprite);
    } else if (*type == "Hulls") {
        item = readHull(in);
    } else if (*type == "Gadgets") {
        item = std::make_shared<Gadget>();
    } else {
        // The comparison is exact, so "guns" in lower case ends here as well.
        in.fail("type", "\"type\" must be Guns, Hulls or Gadgets");
    }
    // Null comes from an unknown type or from a stat reader that failed; in both cases in already
    // holds the reason.
    if (!item) return nullptr;
    // When the field is left out, the item keeps the value its class starts with.
    if (const Json* sellable = in.field("sellable", false)) {
        if (!sellable->is_boolean()) {
            in.fail("sellable", "\"sellable\" must be true or false");
            return nullptr;
        }
        item->sellable = sellable->get<bool>();
    }
    item->gradePriceModifier = amount(in, "gradePriceModifier", 1.7f, true, false);
    item->dropSpriteSizeMultiplyer = amount(in, "dropScale", 1, true, false);
    if (!in.ok()) return nullptr;
    // The common fields are filled in only after the last check, so an item that is returned is
    // complete.
    item->key = *key;
    item->title = name->textInLangs;
    item->description = description;
    item->dropSprite = item->previewSprite = *sprite;
    item->price = *price;
    item->rank = *rank;
    return item;
}

// A list that is not an array of exactly five entries gives a single problem, and both rarity
// lists stay empty.
void readRarities(const content::JsonWithLines& parsed, ItemsContent& out, Problems& problems) {
    const auto list = parsed.root.find("rarities");
    const auto lines = parsed.arrays.find("rarities");
    if (list == parsed.root.end() || !list->is_array() || lines == parsed.arrays.end() ||
        list->size() != std::size(kRarityOrder)) {
        problems.add(1, "\"rarities\" must list the five rarities, Damaged to Legendary");
        return;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        // The line records run parallel to the JSON array: record i belongs to element i.
        const content::JsonElementLines& where = lines->second[i];
        if (!(*list)[i].is_object()) {
            problems.add(where.line, "a rarity must be an object");
            continue;
        }
        EntryReader in((*list)[i], where);
        const auto rarity = in.text("rarity");
        // Swapping Rare and Epic, for example, is reported at both places, because each name is
        // held against its own position.
        if (rarity && *rarity != kRarityOrder[i]) {
            in.fail("rarity",
                    "this place holds the rarity \"" + std::string(kRarityOrder[i]) + "\"");
        }
        const auto name = twoLanguages(in, "name");
        const auto c = color(in, "color");
        if (!in.ok()) {
            problems.add(in.problemLine(), in.problem());
            // White and an empty name fill the place, so the later rarities keep their index:
            // after a faulty Rare at 2, Epic still lands at 3.
            out.rarityColors.emplace_back(1, 1, 1, 1);
            out.rarityNames.emplace_back();
            continue;
        }
        out.rarityColors.push_back(*c);
        out.rarityNames.push_back(*name);
    }
}

// Builds the one pickup template that item drops share. A bad value is reported, but a template is
// built all the same.
std::shared_ptr<const platform::Template> pickupTemplate(const Json& values, int line,
                                                         Problems& problems) {
    // The pickup is a single object and not an array element, so a line record is put together by
    // hand with only the object's own line.
    content::JsonElementLines where{line, {}};
    EntryReader in(values, where);
    const float lifeTime = amount(in, "lifeTime", 30, false);
    const float followSpeed = amount(in, "followSpeed", 2, true);
    const float scale = amount(in, "scale", 0.4f, true);
    const float glow = amount(in, "glowScale", 1.6f, true);
    if (!in.ok()) problems.add(in.problemLine(), "pickup: " + in.problem());

    auto root = std::make_unique<platform::Node>("ItemDrop");
    root->setLocalScale({scale, scale, scale});
    platform::Node* glowNode = root->createChild("Glow");
    // The child's scale is multiplied by the root's: glowScale 1.6 under a scale of 0.4 comes out
    // at 0.64.
    glowNode->setLocalScale({glow, glow, 1});
    auto* glowRenderer = glowNode->addBehaviour<platform::SpriteRenderer>();
    glowRenderer->sprite = platform::SpriteLibrary::instance().get("item_glow");
    glowRenderer->sortingOrder = 17;
    auto* anim = glowNode->addBehaviour<platform::Animator>();
    platform::Node* picture = root->createChild("Picture");
    // No sprite is set here, as the template serves every item and the picture depends on which
    // one drops.
    auto* renderer = picture->addBehaviour<platform::SpriteRenderer>();
    renderer->sortingOrder = 18;
    auto* pickup = root->addBehaviour<CollectableItem>();
    pickup->def.lifeTime = lifeTime;
    pickup->def.followSpeed = followSpeed;
    pickup->def.scaleDownOnApproach = true;
    // The pickup reaches the parts of its child nodes through these pointers, so they must be set
    // before the root moves into the template.
    pickup->spriteRend = renderer;
    pickup->glowRend = glowRenderer;
    pickup->glowAnim = anim;
    return std::make_shared<platform::Template>(std::move(root));
}

}  // namespace

// Goes through the list from the front and steps over null entries. The result is the shared
// template itself, not a copy.
std::shared_ptr<Item> ItemsContent::find(std::string_view key) const {
    for (const auto& item : items) {
        if (item && item->key == key) return item;
    }
    return nullptr;
}

ItemsContent parseItemsContent(const std::string& text, const std::string& contentDirectory,
                               std::vector<std::string>& errors) {
    ItemsContent out;
    Problems problems(kItemsFile, errors);
    content::JsonWithLines parsed;
    // Text that does not parse gives empty content; the sections below need the parsed tree.
    if (!parse(text, parsed, problems)) return out;
    readRarities(parsed, out, problems);

    const auto pickup = parsed.root.find("pickup");
    const auto pickupLine = parsed.members.find("pickup");
    if (pickup == parsed.root.end() || !pickup->is_object()) {
        problems.add(pickupLine != parsed.members.end() ? pickupLine->second.line : 1,
                     "\"pickup\" must be an object");
    } else {
        out.pickup = pickupTemplate(*pickup, pickupLine->second.line, problems);
    }

    const auto list = parsed.root.find("items");
    const auto lines = parsed.arrays.find("items");
    // Without items there is nothing to look the default inventory up in, so reading ends here.
    if (list == parsed.root.end() || !list->is_array() || lines == parsed.arrays.end()) {
        problems.add(1, "no \"items\" array");
        return out;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const content::JsonElementLines& where = lines->second[i];
        if (!(*list)[i].is_object()) {
            problems.add(where.line, "an item must be an object");
            // The position is the item's ID in saves: a hole keeps the later ones in place.
            out.items.push_back(nullptr);
            continue;
        }
        EntryReader in((*list)[i], where);
        std::shared_ptr<Item> item = readItem(in, contentDirectory);
        // The new item is not in the list yet, so find sees only earlier ones. The first item with
        // a key keeps it, and the second leaves a null entry.
        if (item && out.find(item->key)) {
            in.fail("key", "a second item with the key \"" + item->key + "\"");
            item = nullptr;
        }
        if (!in.ok()) problems.add(in.problemLine(), in.problem());
        // Runs for failed entries too, with null. If the middle one of three fails, the list is A,
        // null, C, and C keeps ID 2.
        out.items.push_back(item);
    }

    const auto defaults = parsed.root.find("defaultInventory");
    const auto defaultLines = parsed.arrays.find("defaultInventory");
    if (defaults == parsed.root.end() || !defaults->is_array() ||
        defaultLines == parsed.arrays.end()) {
        problems.add(1, "no \"defaultInventory\" array");
        return out;
    }
    bool hull = false;
    for (std::size_t i = 0; i < defaults->size(); ++i) {
        const int line = defaultLines->second[i].line;
        const Json& key = (*defaults)[i];
        // Null stands for three cases: the value is no string, the key is unknown, or the item
        // with that key failed to load. One mistake in an item can therefore cause a second
        // problem here.
        std::shared_ptr<Item> item = key.is_string() ? out.find(key.get<std::string>()) : nullptr;
        if (!item) {
            problems.add(line, "the default inventory names no item of the archive: " + key.dump());
        } else if (item->type == ItemTypes::Gadgets) {
            // A gadget has no mutation, so it cannot be issued.
            problems.add(line, "the default inventory holds gun details and hulls only");
        } else {
            hull = hull || item->type == ItemTypes::Hulls;
            // Adds the archive's own template object, so a key listed twice puts the same object
            // in twice.
            out.defaultInventory.push_back(item);
        }
    }
    // Tested after the loop, so an empty array is caught here, as is a list whose only hull was
    // refused above.
    if (!hull)
        problems.add(parsed.members.find("defaultInventory")->second.line,
                     "the default inventory needs a hull");
    return out;
}

// An unreadable file gives one error without a line number, and empty content.
ItemsContent loadItemsContent(const std::string& contentDirectory,
                              std::vector<std::string>& errors) {
    const auto text = readText(contentDirectory + "/" + kItemsFile);
    if (!text) {
        errors.push_back(std::string(kItemsFile) + ": cannot be read");
        return {};
    }
    return parseItemsContent(*text, contentDirectory, errors);
}

// Replaces the shared tables as a whole. The default inventory points at the same template objects
// as the item list, so both must come from the same content. InstallItemDrops is called last, when
// all the tables are in place.
void InstallArchive(const ItemsContent& content) {
    Stuff::SetAllItems(content.items);
    Stuff::defaultInventory = content.defaultInventory;
    Stuff::rarityColors = content.rarityColors;
    Stuff::rarityNames = content.rarityNames;
    Stuff::collectableItemPrefab = content.pickup;
    InstallItemDrops();
}

}  // namespace Items
