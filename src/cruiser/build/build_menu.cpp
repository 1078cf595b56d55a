/*
 * Runs the build menu: its pages, the current item and rotation, the selected cell and the square
 * of check cells around the marker. Creation publishes the menu and the grid geometry that other
 * code reads through Common and core. After that, opening the menu or turning the item refreshes
 * the check cells, and the colour of the centre one decides whether the build button can be
 * pressed. While the menu is active, each frame updates that button, moves the grid parent after
 * the camera and then handles a click on a cell.
 */
#include "cruiser/build/build_menu.h"

#include <cmath>
#include <vector>

#include "core/common_grid.h"
#include "core/common_input.h"
#include "core/common_state.h"
#include "core/services/service.h"
#include "cruiser/build/build_services.h"
#include "cruiser/cell_map.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/node.h"

// --- creation ------------------------------------------------------------------------------

void BuildMenu::awake() {
    Common::buildMenu = this;
    // Stored before the call to RecreateOccupancyMap below, which is passed no size of its own.
    core::gridGeometry().cellSize = cellSize;
    core::gridGeometry().MapSize = MapSize;

    platform::Node* parent = checkParent();
    const platform::Camera* camera = Common::mainCamera.get();
    if (parent && camera) {
        const glm::vec3 d = camera->node()->position() - parent->position();
        // The starting distance is the zero point for followCamera, which moves the parent only by
        // what has been added since.
        cellOffsetFromCamera = {d.x, d.y};
    }
    if (!Menus.empty()) thisMenu = Menus[0];

    // The map outlives menus of the same size: a layout loaded before may have marked it.
    if (cruiser::occupancyMap().MapSize() != MapSize) cruiser::RecreateOccupancyMap();

    checkingCells.clear();
    const int n = checkCellsNum > 0 ? checkCellsNum : 0;
    for (int k = 0; k < n * n; ++k) {
        platform::SpriteRenderer* renderer = nullptr;
        if (checkCellPrefab && parent) {
            platform::Node* cell = checkCellPrefab->instantiate(parent, parent->position(), 0);
            glm::vec3 local = cell->localPosition();
            local.z += 30;
            cell->setLocalPosition(local);
            renderer = cell->getBehaviourInChildren<platform::SpriteRenderer>(true);
        }
        // An entry is added even when no renderer was made, because checkCell works out positions
        // by index: with n = 3, cell (1, 2) is entry 2 + 3 * 1 = 5.
        checkingCells.emplace_back(renderer);
    }

    // The marker and the selected cell start as a pair, the marker at coordinatesZero with its own
    // depth kept and the cell in the middle of the map; a width of 25 gives 12.
    if (platform::Node* marker = CellSelection.get()) {
        marker->setPosition({coordinatesZero.x, coordinatesZero.y, marker->position().z});
    }
    selectedCellCoord = {MapSize.x / 2, MapSize.y / 2};

    if (RotateArrows* arrows = rotateArrows.get()) {
        arrows->previewParent = PreviewParent;
        // The marker sits in the middle cell of the square of check cells.
        arrows->gridCorner = glm::vec2(cellSize.x, -cellSize.y) * (static_cast<float>(n) * 0.5f);
        // The handler holds a Ref and looks the menu up on each call, so a press after the menu is
        // gone does nothing.
        platform::Ref<BuildMenu> self = this;
        arrows->addRotation = [self](int step) {
            if (BuildMenu* menu = self.get())
                menu->SetCurrentRotation(menu->CurrentRotation() + step);
        };
    }
}

void BuildMenu::onDestroy() {
    // Another menu may have taken the place since, and its entry must stay.
    if (Common::buildMenu.get() == this) Common::buildMenu.reset();
}

// --- properties ----------------------------------------------------------------------------

CellMap& BuildMenu::map() const {
    return cruiser::occupancyMap();
}

void BuildMenu::SetCurBuildItem(BuildItem* item) {
    // Wire and sell tools are switched off before the item changes, so a click cannot serve two
    // tools at once. A null item clears the choice and still does this.
    WireTool& wires = services::service<WireTool>();
    if (wires.WireToolSelected()) wires.DeselectWireTools();
    services::service<SellTool>().ToggleSellTool(false);
    _curBuildItem = item;
}

void BuildMenu::SetCurrentRotation(int value) {
    // Stepping right from 2 asks for 3, which is stored as -1. The check cells depend on the
    // rotation, so they are refreshed with it.
    currentRotation = cruiser::NormalizeBuildRotation(value);
    if (BuildItem* item = CurBuildItem()) RefreshCheckCells(*item);
}

platform::SpriteRenderer* BuildMenu::checkCell(int i, int j) const {
    const int n = checkCellsNum;
    if (i < 0 || j < 0 || i >= n || j >= n) return nullptr;
    const auto index = static_cast<std::size_t>(j + n * i);
    // The size test also covers calls made before awake has filled the list.
    return index < checkingCells.size() ? checkingCells[index].get() : nullptr;
}

bool BuildMenu::CanBuildHere() const {
    // The verdict is read back from the colour instead of being worked out again, and the
    // comparison is exact: any other tint on the centre cell disables building.
    const platform::SpriteRenderer* centre = checkCell(checkCellsNum / 2, checkCellsNum / 2);
    return centre && centre->color == Common::GoodCellColor;
}

platform::Node* BuildMenu::checkParent() const {
    const platform::Node* marker = CellSelection.get();
    return marker ? marker->parent() : nullptr;
}

platform::Node* BuildMenu::preview() const {
    const platform::Node* parent = PreviewParent.get();
    if (!parent) return nullptr;
    for (const auto& child : parent->children()) {
        // A child already marked for destruction can still be listed, and the preview that
        // replaces it must be found instead.
        if (!child->destroyRequested()) return child.get();
    }
    return nullptr;
}

// --- opening, pages, help ------------------------------------------------------------------

void BuildMenu::ToggleBuildMode(bool enableMode) {
    Common::isInBuildMenu = enableMode;
    active = enableMode;
    if (!Menus.empty()) thisMenu = Menus[0];
    // The menu opens on its first page: a page left open last time would lie over it.
    if (enableMode) {
        for (const auto& page : Menus) {
            if (platform::Node* p = page.get()) p->setActive(page == thisMenu);
        }
    }
    for (const auto& node : HideShowStuff) {
        if (platform::Node* n = node.get()) n->setActive(enableMode);
    }
    for (const auto& node : HideWhenBuild) {
        if (platform::Node* n = node.get()) n->setActive(!enableMode);
    }
    if (enableMode) {
        // The factor used on closing is the inverse of this one (100 * 0.01 = 1), so opening and
        // closing should alternate.
        services::service<WireTool>().ScaleWireAnimations(100);
        if (BuildItem* item = CurBuildItem()) RefreshCheckCells(*item);
    } else {
        services::service<WireTool>().ScaleWireAnimations(0.01f);
        // These nodes are only hidden here; opening the menu does not show them again.
        for (const auto& node : hideOnly) {
            if (platform::Node* n = node.get()) n->setActive(false);
        }
    }
}

void BuildMenu::GoToMenu(int index) {
    if (index < 0 || index >= static_cast<int>(Menus.size())) return;
    // The old page is hidden before the new one is shown, so choosing the page already open leaves
    // it visible.
    if (platform::Node* shown = thisMenu.get()) shown->setActive(false);
    thisMenu = Menus[static_cast<std::size_t>(index)];
    if (platform::Node* page = thisMenu.get()) page->setActive(true);
}

void BuildMenu::ShowCurrentHelp() {
    if (BuildItem* item = CurBuildItem()) {
        item->ShowHelp();
    } else {
        services::service<HelpDisplay>().ShowHelpText(generalBuildHelp);
    }
}

// --- each frame ----------------------------------------------------------------------------

void BuildMenu::followCamera() {
    platform::Node* parent = checkParent();
    const platform::Camera* camera = Common::mainCamera.get();
    if (!parent || !camera) return;
    const glm::vec3 d3 = camera->node()->position() - parent->position();
    const glm::vec2 d{d3.x - cellOffsetFromCamera.x, d3.y - cellOffsetFromCamera.y};
    // Truncation towards zero moves the parent by whole cells only, alike in both directions: with
    // cells of 2, a drift of 5 moves it 4 and a drift of -1.5 not at all. The cell size must not
    // be zero.
    const glm::vec2 step{std::trunc(d.x / cellSize.x) * cellSize.x,
                         std::trunc(d.y / cellSize.y) * cellSize.y};
    if (step.x == 0 && step.y == 0) return;
    const platform::Input& input = platform::engine().input();
    // A step skipped while a finger is on the interface is not lost, since the next frame measures
    // the whole drift again.
    if (input.touchCount() > 0 && Common::IsPointerOverGUI(input.getTouch(0).fingerId)) return;

    // Moving the parent would carry its children along, so their world positions are saved first
    // and put back by index; the marker thus stays on its cell.
    std::vector<glm::vec3> kept;
    kept.reserve(parent->childCount());
    for (const auto& child : parent->children()) kept.push_back(child->position());
    parent->setPosition(parent->position() + glm::vec3{step.x, step.y, 0});
    for (std::size_t c = 0; c < kept.size(); ++c) parent->child(c)->setPosition(kept[c]);
}

void BuildMenu::update() {
    if (!active) return;
    // While a wire tool is selected, the button is left in whatever state it has.
    if (!services::service<WireTool>().WireToolSelected()) {
        if (platform::Button* button = buildButton.get()) {
            const BuildItem* item = CurBuildItem();
            // With no item the price of -1 lets an empty purse pass, leaving the decision to the
            // other two conditions.
            const std::int64_t price = item ? item->price : -1;
            button->setInteractable(Common::Money() >= price && CanBuildHere() &&
                                    selectedItem != nullptr);
        }
    }
    followCamera();
    glm::vec2 point{0, 0};
    // The click test comes first because it fills in point; the others keep clicks on the
    // interface or for another tool from selecting a cell.
    if (Common::onShortClickout(point, 100, 0.2f) && !Common::IsPointerOverGUI() &&
        !services::service<SellTool>().SellToolOn() &&
        !services::service<WireTool>().WireToolSelected()) {
        SelectCellAt(point);
    }
}
