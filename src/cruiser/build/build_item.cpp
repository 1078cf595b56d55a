/*
 * Connects a menu button's item to the build menu and the occupancy map. Selection, rotation and
 * the chosen cell live in the menu, reached through Common::buildMenu, which is tested for null at
 * each use.
 */
#include "cruiser/build/build_item.h"

#include "core/common_state.h"
#include "core/services/service.h"
#include "cruiser/build/build_menu.h"
#include "cruiser/build/build_services.h"
#include "cruiser/cell_map.h"

BuildItem::CellTypes BuildItem::CheckCell(Vector2Int leftDownCorner) const {
    // Without a menu the item is checked unturned.
    const BuildMenu* menu = Common::buildMenu.get();
    const int rotation = menu ? menu->CurrentRotation() : 0;
    return cruiser::CheckPlacement(cruiser::occupancyMap(), leftDownCorner, size, searchType,
                                   neededBlocks, rotation);
}

void BuildItem::SelectThis() {
    if (BuildMenu* menu = Common::buildMenu.get()) menu->Select(*this);
}

void BuildItem::RefreshCheckCells() {
    if (BuildMenu* menu = Common::buildMenu.get()) menu->RefreshCheckCells(*this);
}

void BuildItem::BuildThis() {
    // Neither the balance nor the cells are tested here, so the caller must have done both
    // beforehand.
    Common::SetMoney(Common::Money() - price);
    const BuildMenu* menu = Common::buildMenu.get();
    if (!menu) return;
    cruiser::occupancyMap().Fill(menu->selectedCellCoord, size, ID);
}

void BuildItem::ShowHelp() {
    if (!prefab) return;
    services::service<HelpDisplay>().ShowItemHelp(prefab->prototype(), isWire);
}
