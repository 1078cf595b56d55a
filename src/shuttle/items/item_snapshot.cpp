/*
 * Rebuilds an item from its saved snapshot. FakeItem checks kind and template ID first, then
 * clones the template, so the shared one stays unchanged, and ReflectToObject writes the saved
 * fields onto the copy. A refused field does not stop the rebuild: why can hold text although an
 * item is returned.
 */
#include "shuttle/items/item_snapshot.h"

#include "shuttle/items/stuff.h"

namespace Items {

void ReflectToObject(const ItemReflector& snapshot, Item& item, std::string& problems) {
    for (const FieldValue& pair : snapshot.fieldsValues) {
        if (item.ReadSavedField(pair.value1.Name, pair.value2)) continue;
        problems += (problems.empty() ? "" : ", ") + pair.value1.Name;
    }
}

ItemPtr FakeItem(const ItemReflector& snapshot, std::string& why) {
    if (ItemClassName(snapshot.actualType).empty()) {
        why = "unknown item kind " + std::to_string(static_cast<int>(snapshot.actualType));
        return nullptr;
    }
    const auto& all = Stuff::allItems();
    // The archive list can hold null entries, so an ID within range still needs the null test.
    if (snapshot.baseItemID < 0 || static_cast<std::size_t>(snapshot.baseItemID) >= all.size() ||
        !all[snapshot.baseItemID]) {
        why = "no item template " + std::to_string(snapshot.baseItemID) + " in the archive";
        return nullptr;
    }
    const Item& base = *all[snapshot.baseItemID];
    // Fields of one kind would not suit a template of another.
    if (base.type != snapshot.actualType) {
        why = "item template " + std::to_string(snapshot.baseItemID) + " is of another kind";
        return nullptr;
    }
    ItemPtr item = base.Clone();
    std::string skipped;
    ReflectToObject(snapshot, *item, skipped);
    if (!skipped.empty()) why = "fields not taken: " + skipped;
    // The template decides which archive entry it is, whatever the stored ID says.
    item->ID = snapshot.baseItemID;
    item->isInstance = true;
    item->SetReflection(snapshot);
    return item;
}

}  // namespace Items
