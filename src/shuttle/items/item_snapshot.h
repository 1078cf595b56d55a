#pragma once
// Turning a stored item snapshot back into an item: a fresh copy of its template with the
// saved values written on top, so unsaved values (mutation ranges, labels, sprites) always
// come from the template of this game version.

#include <string>

#include "persistence/stored/item_reflector.h"
#include "shuttle/items/item.h"

namespace Items {

/// Writes each stored field into item, in order. Fields the item's class lacks, or values of
/// another kind, are skipped and named in problems (empty when all were taken).
void ReflectToObject(const ItemReflector& snapshot, Item& item, std::string& problems);

/// The instance a snapshot stands for, marked as an instance and given the snapshot as its
/// reflection; null with the reason in why when the kind is unknown or no template of the
/// archive matches.
ItemPtr FakeItem(const ItemReflector& snapshot, std::string& why);

}  // namespace Items
