/*
 * Adds, compares and edits three-count balances and turns them into short counter text. The
 * setters raise IsDirty on a real change and ApplyToLabels lowers it after writing the counters,
 * so the flag marks a balance whose change is not yet displayed.
 */
#include "shuttle/items/item_parts_rules.h"

#include <cmath>
#include <cstdint>

#include "presentation/hud_widgets.h"
#include "shuttle/items/item.h"

namespace Items {

ItemParts PartsFromVector(glm::ivec3 counts) {
    return {counts.x, counts.y, counts.z, true};
}

ItemParts operator+(const ItemParts& a, const ItemParts& b) {
    return {a._gunParts + b._gunParts, a._hullParts + b._hullParts, a._gadgetParts + b._gadgetParts,
            true};
}

// Nothing is clamped: a count goes negative when b holds more than a.
ItemParts operator-(const ItemParts& a, const ItemParts& b) {
    return {a._gunParts - b._gunParts, a._hullParts - b._hullParts, a._gadgetParts - b._gadgetParts,
            true};
}

bool SameParts(const ItemParts* a, const ItemParts* b) {
    return a && b && a->_gunParts == b->_gunParts && a->_hullParts == b->_hullParts &&
           a->_gadgetParts == b->_gadgetParts;
}

namespace {
// count must be a member of parts. The comparison has to precede the assignment, or no change
// would be seen; an unchanged value leaves an earlier mark standing.
void write(ItemParts& parts, std::int32_t& count, int value) {
    if (count != value) parts.IsDirty = true;
    count = value;
}
}  // namespace

void SetGunParts(ItemParts& parts, int value) {
    write(parts, parts._gunParts, value);
}
void SetHullParts(ItemParts& parts, int value) {
    write(parts, parts._hullParts, value);
}
void SetGadgetParts(ItemParts& parts, int value) {
    write(parts, parts._gadgetParts, value);
}

int GetValueForType(const ItemParts& parts, const Item& item) {
    switch (item.type) {
        case ItemTypes::Guns:
            return parts._gunParts;
        case ItemTypes::Gadgets:
            return parts._gadgetParts;
        case ItemTypes::Hulls:
            return parts._hullParts;
    }
    return 0;
}

std::string ApplyDecimalsRule(int src, int decimals) {
    static constexpr char kPostfixes[] = {'K', 'M', 'B', 'T'};
    // The integer written with `decimals` nines, plus one.
    std::int64_t limit = 1;
    // The 2^40 bound stops the growth before large decimals could overflow; zero or negative
    // decimals leave limit at 1.
    for (int i = 0; i < decimals && limit < (std::int64_t{1} << 40); ++i) limit *= 10;
    // Negative counts also end here and are written in full.
    if (src <= limit) return std::to_string(src);
    double x = src;
    for (char postfix : kPostfixes) {
        // Each pass rounds the already rounded value. With limit 10000, 12500 gives 12K, while
        // 9999500 rounds to 10000, which is not below the limit, and goes on to 10M.
        x = std::nearbyint(x / 1000);
        if (x < static_cast<double>(limit)) {
            return std::to_string(static_cast<std::int64_t>(x)) + postfix;
        }
    }
    return std::to_string(src);
}

void ApplyToLabels(ItemParts& parts, MoneyLerp* GunParts, MoneyLerp* HullParts,
                   MoneyLerp* GadgetParts, int maxDecimals) {
    if (GunParts) GunParts->SetText(ApplyDecimalsRule(parts._gunParts, maxDecimals));
    if (HullParts) HullParts->SetText(ApplyDecimalsRule(parts._hullParts, maxDecimals));
    if (GadgetParts) GadgetParts->SetText(ApplyDecimalsRule(parts._gadgetParts, maxDecimals));
    parts.IsDirty = false;
}

}  // namespace Items
