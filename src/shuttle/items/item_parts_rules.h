#pragma once
// The arithmetic and text of the three-part item currency (gun, hull and gadget parts).

#include <glm/vec3.hpp>
#include <optional>
#include <string>

#include "persistence/stored/item_parts.h"

class MoneyLerp;

namespace Items {

class Item;

/// Parts from a three-count vector: x gun, y hull, z gadget parts.
ItemParts PartsFromVector(glm::ivec3 counts);
ItemParts operator+(const ItemParts& a, const ItemParts& b);
ItemParts operator-(const ItemParts& a, const ItemParts& b);
/// Equal when both are present and the three counts agree; a missing value equals nothing.
bool SameParts(const ItemParts* a, const ItemParts* b);
/// Writing a count marks the balance dirty when it changes.
void SetGunParts(ItemParts& parts, int value);
void SetHullParts(ItemParts& parts, int value);
void SetGadgetParts(ItemParts& parts, int value);
/// The count of the item's own kind.
int GetValueForType(const ItemParts& parts, const Item& item);

inline constexpr int kDefaultDecimals = 4;
/// The count as short text: plain up to 10^decimals, else divided by thousands with 'K',
/// 'M', 'B' or 'T' (halves to even); plain again when even 'T' does not bring it below.
std::string ApplyDecimalsRule(int src, int decimals = kDefaultDecimals);
/// Writes each count's short text into its counter (any may be missing) and clears IsDirty.
void ApplyToLabels(ItemParts& parts, MoneyLerp* GunParts, MoneyLerp* HullParts,
                   MoneyLerp* GadgetParts, int maxDecimals = kDefaultDecimals);

}  // namespace Items
