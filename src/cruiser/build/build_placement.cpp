// The build menu's selection: the current item, the selected cell, the check cells around it
// and building the item there.

#include <cmath>
#include <string>

#include "core/common_grid.h"
#include "core/common_state.h"
#include "core/services/game_statistics.h"
#include "core/services/service.h"
#include "cruiser/block.h"
#include "cruiser/build/build_menu.h"
#include "cruiser/build/build_services.h"
#include "cruiser/cell_map.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/ui/rect_transform.h"

namespace {

/// The grid's cell index along one axis of a world coordinate, before adding the half size.
int cellStep(float v, float s) {
    const float shifted = v > 0 ? v + s : v;
    return static_cast<int>(std::trunc(shifted / s));
}

}  // namespace

// --- selection and check cells -------------------------------------------------------------

void BuildMenu::Select(BuildItem& item) {
    SetCurrentRotation(0);
    SetCurBuildItem(&item);

    if (platform::Node* parent = PreviewParent.get()) {
        if (platform::Node* old = preview()) {
            old->setActive(false);
            platform::engine().destroy(old);
        }
        if (item.previewPrefab) {
            platform::Node* shown = item.previewPrefab->instantiate(parent, parent->position(), 0);
            shown->setLocalPosition({0, 0, 1});
        }
    }

    if (platform::Image* image = selectedImage.get()) {
        if (const platform::Image* picture = item.sprite.get()) {
            image->sprite = picture->sprite;
            const auto* from = picture->node()->getBehaviour<platform::RectTransform>();
            auto* to = image->node()->getBehaviour<platform::RectTransform>();
            if (from && to) to->setAnchoredPosition(from->anchoredPosition());
        }
    }
    if (MultiLangText* name = selectedName.get()) {
        if (const MultiLangText* itemName = item.multiLangName.get()) {
            name->textInLanguages = itemName->textInLanguages;
            name->startStep();
        }
    }

    selectedItem = item.prefab;
    if (RotateArrows* arrows = rotateArrows.get()) arrows->RotateChild = item.size.x % 2 == 0;
    wire = item.prefab ? item.prefab->prototype().getBehaviour<platform::LineRenderer>() : nullptr;
    services::service<WireTool>().SetWire(wire.get());
    if (platform::TextLabel* label = priceText.get()) label->setText(std::to_string(item.price));
    RefreshCheckCells(item);
}

void BuildMenu::RefreshCheckCells(BuildItem& item) {
    const int n = checkCellsNum;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            platform::SpriteRenderer* cell = checkCell(i, j);
            if (!cell) continue;
            const Vector2Int c{selectedCellCoord.x + i - n / 2, selectedCellCoord.y + j - n / 2};
            bool good = false;
            if (wire) {
                good = services::service<WireTool>().IsPointGood(c);
            } else {
                good = item.CheckCell(c) == BuildItem::CellTypes::Good;
            }
            cell->color = good ? Common::GoodCellColor : Common::BadCellColor;
            // The grid paints only free cells: a block already built stays in plain view.
            cell->setEnabled(map().Get(c) == CellMap::Free);
            const glm::vec3 centre = Common::CellToWorld(c);
            platform::Node* node = cell->node();
            node->setPosition({centre.x, centre.y, node->position().z});
        }
    }
}

void BuildMenu::RefreshOpenCheck() {
    if (!active) return;
    if (BuildItem* item = CurBuildItem()) RefreshCheckCells(*item);
}

void BuildMenu::SelectCellAt(glm::vec2 point) {
    const Vector2Int k{cellStep(point.x, cellSize.x), cellStep(point.y, cellSize.y)};
    if (platform::Node* marker = CellSelection.get()) {
        marker->setActive(true);
        marker->setPosition({coordinatesZero.x + static_cast<float>(k.x) * cellSize.x,
                             coordinatesZero.y + static_cast<float>(k.y) * cellSize.y,
                             marker->position().z});
    }
    selectedCellCoord = {k.x + MapSize.x / 2, k.y + MapSize.y / 2};
    if (BuildItem* item = CurBuildItem()) RefreshCheckCells(*item);
}

// --- building ------------------------------------------------------------------------------

void BuildMenu::BuildSelected() {
    if (!selectedItem) return;
    BuildItem* item = CurBuildItem();
    if (wire) {
        services::service<WireTool>().SelectWirePoint();
    } else if (CanBuildHere()) {
        const platform::Node* shown = preview();
        const platform::Node* marker = CellSelection.get();
        const glm::vec3 at = (marker ? marker->position() : glm::vec3{0, 0, 0}) + buildPosOffset;
        platform::Node* built =
            selectedItem->instantiate(ShipParent.get(), at, shown ? shown->rotation() : 0);
        const RotateArrows* arrows = rotateArrows.get();
        if (arrows && arrows->RotateChild && shown && shown->childCount() > 0 &&
            built->childCount() > 0) {
            built->child(0)->setRotation(shown->child(0)->rotation());
        }
        if (item) {
            item->BuildThis();
            if (BuildItem::IsTurretID(item->ID)) {
                services::service<GameStatistics>().AddBuiltTower(item->ID);
            }
            if (Block* block = built->getBehaviourInChildren<Block>(true)) {
                block->def.ID = item->ID;
                services::service<BuildHistory>().BlockBuilt(*block, item->price);
            }
        }
    }
    if (item) RefreshCheckCells(*item);
}

void BuildMenu::ExplainRefusal() {
    BuildItem* item = CurBuildItem();
    WireTool& wires = services::service<WireTool>();
    // With a wire tool chosen the button belongs to the tool, which disabled it.
    if (!active || !item || !selectedItem || wires.WireToolSelected()) return;
    RefusalDisplay& display = services::service<RefusalDisplay>();
    const Vector2Int cell = selectedCellCoord;
    if (wire) {
        if (!wires.IsPointGood(cell)) {
            display.Refuse(Refusal::NoEnergyNode, cell);
            return;
        }
    } else {
        switch (cruiser::FindPlacementFault(map(), cell, item->size, item->searchType,
                                            item->neededBlocks, CurrentRotation())) {
            case PlacementFault::CellTaken:
                display.Refuse(Refusal::CellTaken, cell);
                return;
            case PlacementFault::NothingToTouch:
                display.Refuse(Refusal::NothingToTouch, cell);
                return;
            case PlacementFault::NeighbourMissing:
                display.Refuse(Refusal::NeighbourMissing, cell);
                return;
            case PlacementFault::None:
                break;
        }
    }
    if (Common::Money() < item->price) display.RefuseMoney(item->price, cell);
}
