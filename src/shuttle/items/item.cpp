/*
 * Gives items their random stats, upgrades, prices and saved form. A template from Stuff::allItems
 * is copied by Mutate with stats shifted by rarity; Upgrade later raises the copy's stats through
 * GetNextGradeValues. Price weighs the current stats against the template found by ID, so it
 * follows both changes. Reflection collects the fields through WriteSavedFields, and
 * ReadSavedField takes them back under the same names, with guns and hulls handling their own
 * stats and leaving the rest to Item.
 */
#include "shuttle/items/item.h"

#include <cmath>
#include <cstdint>
#include <numeric>

#include "combat/common_damage.h"
#include "combat/turrets/gun.h"
#include "core/common_log.h"
#include "core/common_state.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "shuttle/items/stuff.h"

namespace Items {
namespace {

float draw(float min, float max) {
    return platform::engine().random().Range(min, max);
}

float sum(const std::vector<float>& v) {
    return std::accumulate(v.begin(), v.end(), 0.0f);
}

/// Halves go to the even integer; a price past the 32-bit range (a gun upgraded some forty
/// times) stays at its largest value instead of wrapping round to a negative one.
int roundEven(double value) {
    const double rounded = std::nearbyint(value);
    // The negated test also catches NaN, for which each comparison is false, before the cast to
    // int, where it would be undefined.
    if (!(rounded < static_cast<double>(INT32_MAX))) return INT32_MAX;
    if (rounded < static_cast<double>(INT32_MIN)) return INT32_MIN;
    return static_cast<int>(rounded);
}

/// a / b, or 1 when b is not positive: a template whose weighed stats are zero gives no
/// ratio to scale by.
double ratio(double a, double b) {
    return b > 0 ? a / b : 1.0;
}

// Integer arithmetic that drops the half: a price of 100 at rarity index 2 gives 100 * 3 / 2 =
// 150, and 101 at index 0 gives 50.
int baseSalePrice(const Item& item) {
    return item.price * (static_cast<int>(item.rarity) + 1) / 2;
}

}  // namespace

// --- Item --------------------------------------------------------------------------------

std::string Item::GetName() const {
    const auto index = static_cast<std::size_t>(Common::GetLanguage());
    return index < title.size() ? title[index] : std::string();
}

platform::Node* Item::GetNode(bool /*instantiate*/, platform::Node* /*parent*/) const {
    return nullptr;
}

// The fallback for a kind without its own Mutate: the rarity is stored but no copy is made, so
// callers must handle null.
ItemPtr Item::Mutate(RarityTypes r) {
    rarity = r;
    return nullptr;
}

std::optional<std::vector<float>> Item::GetNextGradeValues() {
    Common::DebugLogError("Item.GetNextGradeValues method unimplemented!");
    return std::nullopt;
}

void Item::Upgrade() {
    Common::DebugLogError("Item.Upgrade method unimplemented!");
}

// The price of the next upgrade grows as a power of the level: with price 100 and modifier 1.7,
// level 1 costs 170 and level 2 costs 289. A zero level or modifier is replaced in the item
// itself, so this call can change it.
int Item::GetGradePrice() {
    if (level == 0) level = 1;
    if (gradePriceModifier == 0) gradePriceModifier = 1.7f;
    return roundEven(std::pow(static_cast<double>(gradePriceModifier), level) * price);
}

// ID is the position in Stuff::allItems, so reordering that list would pair items with the wrong
// template. Out of range gives null, and Price then falls back to the base price.
const Item* Item::original() const {
    const auto& all = Stuff::allItems();
    return ID >= 0 && static_cast<std::size_t>(ID) < all.size() ? all[ID].get() : nullptr;
}

ItemParts Item::ConvertPriceToParts(int amount) const {
    switch (type) {
        case ItemTypes::Guns:
            return {amount, 0, 0, true};
        case ItemTypes::Hulls:
            return {0, amount, 0, true};
        case ItemTypes::Gadgets:
            return {0, 0, amount, true};
    }
    return {0, 0, 0, true};
}

glm::vec4 Item::GetRarityColor(RarityTypes r) {
    const auto index = static_cast<std::size_t>(r);
    return index < Stuff::rarityColors.size() ? Stuff::rarityColors[index] : glm::vec4(1);
}

// Returns the share of a stat's mutation range to add, drawn anew on each call. It can be
// negative: a stat of 10 with range 4 becomes 8 at -0.5 and 14 at 1.
float Item::GetMutatedProp(RarityTypes r) {
    switch (r) {
        case RarityTypes::Damaged:
            return draw(-0.5f, -0.15f);
        case RarityTypes::Common:
            return draw(-0.15f, 0.15f);
        case RarityTypes::Rare:
            return draw(0.15f, 0.4f);
        case RarityTypes::Epic:
            return draw(0.4f, 0.65f);
        case RarityTypes::Legendary:
            return draw(0.65f, 1.0f);
    }
    return 0;
}

// Raises values in place and returns that same vector, which callers copy into their result. The
// gain is gradeConstant * m * cbrt(m / v)^2 / steps^1.5: for v 10, m 80 and 4 steps it is
// gradeConstant * 80 * 4 / 8, or 40 times gradeConstant. Higher rarity and level shrink it. Steps
// must be above zero, which is why callers first raise the level to 1.
std::vector<float>& Item::DistributeUpgradeValues(std::vector<float>& values,
                                                  const std::vector<float>* mutationMaxValues,
                                                  RarityTypes r, int currentLevel) {
    if (!mutationMaxValues || mutationMaxValues->size() != values.size()) {
        Common::DebugLogError("Cannot upgrade item: grade params not set correctly!");
        return values;
    }
    const int steps = static_cast<int>(r) + currentLevel;
    const double shrink = std::pow(static_cast<double>(steps), 1.5);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double v = values[i];
        // A zero stat stays zero, as the ratio below would divide by it.
        if (v == 0) continue;
        const double m = (*mutationMaxValues)[i];
        // The real cube root keeps a negative ratio (a healing damage entry) a real number.
        const double root = std::cbrt(m / v);
        values[i] = static_cast<float>(v + gradeConstant * m * root * root / shrink);
    }
    return values;
}

// Takes a fresh snapshot of the item as it is now, keeps a copy in _reflection and returns
// another. Templates are refused with nullopt, so callers must test the result.
std::optional<ItemReflector> Item::Reflection() {
    if (!isInstance) {
        Common::DebugLogError(
            "LOGIC ERROR - TRYING TO GET BASE OBJECT REFLECTION (change isInstance flag for "
            "exceptions)");
        return std::nullopt;
    }
    ItemReflector snapshot;
    snapshot.actualType = type;
    snapshot.baseItemID = ID;
    WriteSavedFields(snapshot);
    *_reflection = snapshot;
    return snapshot;
}

// Stores the snapshot without reading it into the item's fields; that is ReadSavedField's work.
void Item::SetReflection(const ItemReflector& snapshot) {
    if (!isInstance) {
        Common::DebugLogError(
            "LOGIC ERROR - TRYING TO REFLECT BASE OBJECT (change isInstance flag for "
            "exceptions)");
        return;
    }
    *_reflection = snapshot;
}

// The names are the keys ReadSavedField compares against, so a renamed or added field has to
// change in both.
void Item::WriteSavedFields(ItemReflector& s) const {
    s.Add("Socket", Socket);
    s.Add("ID", ID);
    s.Add("title", title);
    s.Add("price", price);
    s.Add("rarity", Box(rarity));
    s.Add("type", Box(type));
    s.Add("level", level);
}

namespace {

// Accepts only the exact stored type, with no conversion: an integer is refused for a float field,
// and out keeps its value.
template <class T>
bool take(const nrbf::Boxed& value, T& out) {
    if (const T* v = std::get_if<T>(&value)) {
        out = *v;
        return true;
    }
    return false;
}

/// A stat that is a number: a damaged save's NaN or infinity would reach the guns and prices.
bool takeStat(const nrbf::Boxed& value, float& out) {
    const float* v = std::get_if<float>(&value);
    if (!v || !std::isfinite(*v)) return false;
    out = *v;
    return true;
}

std::optional<std::int32_t> enumValue(const nrbf::Boxed& value) {
    if (const auto* e = std::get_if<nrbf::EnumValue>(&value)) return e->value;
    if (const auto* i = std::get_if<std::int32_t>(&value)) return *i;
    return std::nullopt;
}

}  // namespace

// False means an unknown name or a value that was refused, and the item is then unchanged.
// Subclasses try their own names first and end here.
bool Item::ReadSavedField(std::string_view name, const nrbf::Boxed& value) {
    if (name == "Socket") return take(value, Socket);
    if (name == "ID") return take(value, ID);
    if (name == "title") return take(value, title);
    if (name == "price") return take(value, price);
    if (name == "level") return take(value, level);
    if (name == "rarity") {
        const auto v = enumValue(value);
        // A rarity the game does not know would index past the colour and name tables.
        if (!v || *v < 0 || *v > static_cast<int>(RarityTypes::Legendary)) return false;
        rarity = static_cast<RarityTypes>(*v);
        return true;
    }
    // Checked but never assigned.
    if (name == "type") {
        // The class follows the snapshot's kind; a stored type must agree with it.
        const auto v = enumValue(value);
        return v && *v == static_cast<int>(type);
    }
    return false;
}

// --- GunDetail ---------------------------------------------------------------------------

int GunDetail::Price() const {
    const int b = baseSalePrice(*this);
    const auto* o = dynamic_cast<const GunDetail*>(original());
    if (!o) return b;
    const double dps = ratio(Common::GetDPS(damage), Common::GetDPS(o->damage));
    const double flight =
        ratio(bulletVelocity + 2 * maxDistanceToTarget + rotationSpeed / 5,
              o->bulletVelocity + 2 * o->maxDistanceToTarget + o->rotationSpeed / 5);
    return roundEven(dps * (static_cast<double>(level) * b) * flight);
}

// Scales rank by how far the price has moved from the item's own price field: rank 10 at price 100
// becomes 24 when Price() is 240. The test avoids a division by zero.
int GunDetail::Rank() const {
    return price != 0 ? rank * Price() / price : rank;
}

// Spawns the prefab and then overwrites the stats of its Gun with this item's, so mutations and
// upgrades reach the level. Damage is copied up to the shorter length, so neither vector is read
// past its end.
platform::Node* GunDetail::GetNode(bool instantiate, platform::Node* parent) const {
    if (!instantiate || !prefab) return nullptr;
    platform::Node* made = prefab->instantiate(parent, parent ? parent->position() : glm::vec3(0),
                                               prefab->prototype().localRotation());
    if (Gun* gun = made->getBehaviourInChildren<Gun>(true)) {
        for (std::size_t i = 0; i < gun->def.damage.size() && i < damage.size(); ++i) {
            gun->def.damage[i] = damage[i];
        }
        gun->def.shotPerSec = fireRate;
        gun->def.bulletSpeed = bulletVelocity;
        gun->def.RotationSpeed = rotationSpeed;
        gun->def.maxDistanceToTarget = maxDistanceToTarget;
    }
    return made;
}

void GunDetail::GetValuesFromPrefab() {
    if (!prefab) return;
    const Gun* gun = prefab->prototype().getBehaviourInChildren<Gun>(true);
    if (!gun) {
        Common::DebugLogError("Bad gun prefab: NO GUN ON IT");
        return;
    }
    damage = gun->def.damage;
    fireRate = gun->def.shotPerSec;
    maxDistanceToTarget = gun->def.maxDistanceToTarget;
    rotationSpeed = gun->def.RotationSpeed;
}

// The copy is made after rarity is set, so it carries the new rarity, while the stats of this item
// stay as they were. One draw is shared by all damage entries; each other stat gets its own, so a
// gun can gain speed and lose range. Damage without a matching range entry does not move.
ItemPtr GunDetail::Mutate(RarityTypes r) {
    rarity = r;
    if (damage.empty()) {
        Common::DebugLogError("Error mutating! No start values");
        return nullptr;
    }
    auto copy = std::make_shared<GunDetail>(*this);
    const float p = GetMutatedProp(r);
    for (std::size_t i = 0; i < copy->damage.size(); ++i) {
        const float range = i < mutatableDamage.size() ? mutatableDamage[i] : 0.0f;
        copy->damage[i] = damage[i] + range * p;
    }
    copy->fireRate += mutatableFireRate * GetMutatedProp(r);
    copy->bulletVelocity += mutatableBulletVelocity * GetMutatedProp(r);
    copy->rotationSpeed += mutatableRotationSpeed * GetMutatedProp(r);
    copy->maxDistanceToTarget += mutatableMaxDistanceToTarget * GetMutatedProp(r);
    return copy;
}

// Damage goes in as one total. The order here is the one Upgrade reads by index, so both must
// change together. A level below 1 is raised in the item itself.
std::optional<std::vector<float>> GunDetail::GetNextGradeValues() {
    if (level < 1) level = 1;
    std::vector<float> values{sum(damage), fireRate, bulletVelocity, rotationSpeed,
                              maxDistanceToTarget};
    const std::vector<float> maxima{
        sum(damage) + sum(mutatableDamage), fireRate + mutatableFireRate,
        bulletVelocity + mutatableBulletVelocity, rotationSpeed + mutatableRotationSpeed,
        maxDistanceToTarget + mutatableMaxDistanceToTarget};
    return DistributeUpgradeValues(values, &maxima, rarity, level);
}

void GunDetail::Upgrade() {
    const auto n = GetNextGradeValues();
    if (!n) return;
    const float total = sum(damage);
    // Every type scales by the same factor, so the mix of damage types stays.
    if (total != 0) {
        // Damage 6 and 4 with a new total of 15 gives a scale of 1.5, hence 9 and 6.
        const float scale = (*n)[0] / total;
        for (float& d : damage) d *= scale;
    }
    fireRate = (*n)[1];
    bulletVelocity = (*n)[2];
    rotationSpeed = (*n)[3];
    maxDistanceToTarget = (*n)[4];
    ++level;
}

void GunDetail::WriteSavedFields(ItemReflector& s) const {
    Item::WriteSavedFields(s);
    s.Add("damage", damage);
    s.Add("fireRate", fireRate);
    s.Add("bulletVelocity", bulletVelocity);
    s.Add("rotationSpeed", rotationSpeed);
    s.Add("maxDistanceToTarget", maxDistanceToTarget);
}

bool GunDetail::ReadSavedField(std::string_view name, const nrbf::Boxed& value) {
    if (name == "damage") {
        std::vector<float> d;
        // A damage vector of another length would be read past by the guns.
        if (!take(value, d) || d.size() != damage.size()) return false;
        // Checked in full before the move, so one bad number leaves the old damage whole. The
        // length test needs damage to be filled before the saved field is read.
        for (float x : d) {
            if (!std::isfinite(x)) return false;
        }
        damage = std::move(d);
        return true;
    }
    if (name == "fireRate") return takeStat(value, fireRate);
    if (name == "bulletVelocity") return takeStat(value, bulletVelocity);
    if (name == "rotationSpeed") return takeStat(value, rotationSpeed);
    if (name == "maxDistanceToTarget") return takeStat(value, maxDistanceToTarget);
    return Item::ReadSavedField(name, value);
}

// --- Hull --------------------------------------------------------------------------------

int Hull::Price() const {
    const int b = baseSalePrice(*this);
    const auto* o = dynamic_cast<const Hull*>(original());
    if (!o) return b;
    const double flight = ratio(2 * maxSpeed + 3 * acceleration + angularSpeed / 5,
                                2 * o->maxSpeed + 3 * o->acceleration + o->angularSpeed / 5);
    return roundEven(ratio(maxHP, o->maxHP) * b * flight);
}

int Hull::Rank() const {
    return price != 0 ? rank * Price() / price : rank;
}

platform::Node* Hull::GetNode(bool instantiate, platform::Node* parent) const {
    if (!instantiate || !prefab) return nullptr;
    platform::Node* made = prefab->instantiate(parent, parent ? parent->position() : glm::vec3(0),
                                               prefab->prototype().localRotation());
    if (HullBody* body = made->getBehaviourInChildren<HullBody>(true)) ApplyTo(*body);
    return made;
}

void Hull::ApplyTo(HullBody& body) const {
    body.TakeHullStats(maxHP, maxSpeed, acceleration, angularSpeed);
}

// Each stat gets its own draw within the same rarity band, so two hulls of one rarity can differ
// in balance.
ItemPtr Hull::Mutate(RarityTypes r) {
    rarity = r;
    auto copy = std::make_shared<Hull>(*this);
    copy->maxHP += mutableMaxHP * GetMutatedProp(r);
    copy->maxSpeed += mutableMaxSpeed * GetMutatedProp(r);
    copy->acceleration += mutableAcceleration * GetMutatedProp(r);
    copy->angularSpeed += mutableAngularSpeed * GetMutatedProp(r);
    return copy;
}

// Upgrade reads these by position, so the order must match there.
std::optional<std::vector<float>> Hull::GetNextGradeValues() {
    if (level < 1) level = 1;
    std::vector<float> values{maxHP, maxSpeed, acceleration, angularSpeed};
    const std::vector<float> maxima{maxHP + mutableMaxHP, maxSpeed + mutableMaxSpeed,
                                    acceleration + mutableAcceleration,
                                    angularSpeed + mutableAngularSpeed};
    return DistributeUpgradeValues(values, &maxima, rarity, level);
}

void Hull::Upgrade() {
    const auto n = GetNextGradeValues();
    if (!n) return;
    maxHP = (*n)[0];
    maxSpeed = (*n)[1];
    acceleration = (*n)[2];
    angularSpeed = (*n)[3];
    ++level;
}

void Hull::WriteSavedFields(ItemReflector& s) const {
    Item::WriteSavedFields(s);
    s.Add("maxHP", maxHP);
    s.Add("maxSpeed", maxSpeed);
    s.Add("acceleration", acceleration);
    s.Add("angularSpeed", angularSpeed);
}

bool Hull::ReadSavedField(std::string_view name, const nrbf::Boxed& value) {
    if (name == "maxHP") return takeStat(value, maxHP);
    if (name == "maxSpeed") return takeStat(value, maxSpeed);
    if (name == "acceleration") return takeStat(value, acceleration);
    if (name == "angularSpeed") return takeStat(value, angularSpeed);
    return Item::ReadSavedField(name, value);
}

// Gives a default-made item for the caller to fill; a value outside the enum gives null.
ItemPtr MakeItemOfType(ItemTypes type) {
    switch (type) {
        case ItemTypes::Guns:
            return std::make_shared<GunDetail>();
        case ItemTypes::Hulls:
            return std::make_shared<Hull>();
        case ItemTypes::Gadgets:
            return std::make_shared<Gadget>();
    }
    return nullptr;
}

}  // namespace Items
