/*
 * Snapshots the player's items into the general data and rebuilds them; data without a snapshot
 * leaves the inventory untouched.
 */
#include "level/inventory_snapshots.h"

#include "shuttle/items/stuff.h"

void InventorySnapshotter::SaveInventory(GeneralSaver::GeneralData& data) {
    data.saveInventory = Items::Stuff::SnapshotInventory();
}

void InventorySnapshotter::LoadInventory(const GeneralSaver::GeneralData& data) {
    if (data.saveInventory) Items::Stuff::LoadInventory(*data.saveInventory);
}
