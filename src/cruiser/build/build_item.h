#pragma once
// One item of the build menu, on its button: the template to build, its price and footprint,
// and the neighbours it needs before it may be placed.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/common_grid.h"
#include "core/neighbour_matrices.h"
#include "core/number_enumeration.h"
#include "cruiser/build/build_check.h"
#include "help/multi_lang.h"
#include "platform/behaviour.h"
#include "platform/clone.h"
#include "platform/ui/graphic.h"

class BuildItem : public platform::Cloneable<BuildItem> {
  public:
    std::string_view typeName() const override { return "BuildItem"; }
    using CellTypes = BuildCellTypes;

    std::shared_ptr<const platform::Template> prefab;
    /// Shown while the item is selected; may be empty.
    std::shared_ptr<const platform::Template> previewPrefab;
    platform::Ref<platform::Image> sprite;
    platform::Ref<MultiLangText> multiLangName;
    std::int32_t price = 0;
    /// Authored only; no build rule reads it.
    std::int32_t neededEnergy = 0;
    /// Written into the occupancy map and into the built block; 100..199 are turrets.
    std::int32_t ID = 0;
    bool isWire = false;
    Vector2Int size{1, 1};
    /// searchType[k] and neededBlocks[k] make requirement k.
    std::vector<Common::SearchTypes> searchType;
    std::vector<NumberEnumeration> neededBlocks;

    /// The item's button: makes it the menu's current item.
    void SelectThis();
    /// Whether the item fits with its left-down cell at leftDownCorner, under the menu's
    /// rotation and map.
    CellTypes CheckCell(Vector2Int leftDownCorner) const;
    void RefreshCheckCells();
    /// Pays the price and marks the footprint from the selected cell with the item's ID.
    void BuildThis();
    void ShowHelp();

    static bool IsTurretID(int id) { return id >= 100 && id <= 199; }
};
