#pragma once
// The inventory's side of the general save: the player's items as snapshots into the general
// data before it is written, and the inventory rebuilt from them.

#include <string_view>

#include "persistence/saves/general_saver.h"
#include "platform/behaviour.h"

class InventorySnapshotter : public platform::Cloneable<InventorySnapshotter>,
                             public GeneralSaver::InventorySnapshots {
  public:
    std::string_view typeName() const override { return "InventorySnapshotter"; }

    void SaveInventory(GeneralSaver::GeneralData& data) override;
    void LoadInventory(const GeneralSaver::GeneralData& data) override;
};
