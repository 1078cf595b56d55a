#pragma once
// The build menu: the player taps a cell, a square of check cells around it shows for every
// corner position whether the current item would fit there, and the build button places it.
// The menu owns the geometry of the grid and the occupancy map of the level.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "core/common_grid.h"
#include "cruiser/build/build_item.h"
#include "cruiser/build_check_display.h"
#include "help/multi_lang.h"
#include "platform/behaviour.h"
#include "platform/clone.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_label.h"
#include "presentation/hud_controls.h"

class CellMap;

class BuildMenu : public platform::Cloneable<BuildMenu>, public BuildCheckDisplay {
  public:
    std::string_view typeName() const override { return "BuildMenu"; }

    /// Shown while the menu is open, hidden while closed.
    std::vector<platform::Ref<platform::Node>> HideShowStuff;
    /// Hidden when the menu closes, never shown by it.
    std::vector<platform::Ref<platform::Node>> hideOnly;
    /// Hidden while the menu is open, shown while closed.
    std::vector<platform::Ref<platform::Node>> HideWhenBuild;
    /// The pages; page 0 is the first.
    std::vector<platform::Ref<platform::Node>> Menus;
    /// Marker of the selected cell; its parent holds the check cells.
    platform::Ref<platform::Node> CellSelection;
    std::shared_ptr<const platform::Template> checkCellPrefab;
    /// Template of the current item.
    std::shared_ptr<const platform::Template> selectedItem;
    platform::Ref<platform::Node> ShipParent;
    /// Holds at most one child: the preview.
    platform::Ref<platform::Node> PreviewParent;
    platform::Ref<platform::Node> openBuildMenuButton;
    glm::vec2 coordinatesZero{0, 0};
    Vector2Int selectedCellCoord{0, 0};
    glm::vec2 cellSize{1, 1};
    glm::vec3 buildPosOffset{0, 0, 0};
    Vector2Int MapSize{200, 200};
    /// Side length N of the square of check cells.
    int checkCellsNum = 5;
    platform::Ref<RotateArrows> rotateArrows;
    platform::Ref<platform::Image> selectedImage;
    platform::Ref<MultiLangText> selectedName;
    platform::Ref<platform::Button> buildButton;
    platform::Ref<platform::TextLabel> priceText;
    std::string generalBuildHelp;

    bool active = false;
    /// The current item's line renderer when it is a wire item.
    platform::Ref<platform::LineRenderer> wire;
    /// Check cell (i, j) is element j + N * i.
    std::vector<platform::Ref<platform::SpriteRenderer>> checkingCells;
    glm::vec2 cellOffsetFromCamera{0, 0};
    platform::Ref<platform::Node> thisMenu;

    BuildItem* CurBuildItem() const { return _curBuildItem.get(); }
    /// Deselects the wire tools and switches the sell tool off, then stores the item.
    void SetCurBuildItem(BuildItem* item);
    int CurrentRotation() const { return currentRotation; }
    /// Stores the value brought to -2..2 and refreshes the current item's check cells.
    void SetCurrentRotation(int value);
    /// Whether the centre check cell (the selected cell) shows the good colour.
    bool CanBuildHere() const;
    /// The level's occupancy map.
    CellMap& map() const;

    void ToggleBuild() { ToggleBuildMode(!active); }
    void ToggleBuildMode(bool enableMode);
    void GoToMenu(int index);
    void BuildSelected();
    /// A press of the build button while it is disabled: tells the player why.
    void ExplainRefusal();
    void ShowCurrentHelp();

    /// Makes item the current one: preview, picture, name, price, check cells.
    void Select(BuildItem& item);
    void RefreshCheckCells(BuildItem& item);
    /// Refreshes the current item's check cells while the menu is open.
    void RefreshOpenCheck();
    /// A block left the grid: the open check must see it.
    void RefreshBuildCheck() override { RefreshOpenCheck(); }
    /// Moves the marker to the cell under a world point and refreshes the check cells.
    void SelectCellAt(glm::vec2 point);
    /// Check cell (i, j), or null.
    platform::SpriteRenderer* checkCell(int i, int j) const;

    void awake() override;
    void update() override;
    void onDestroy() override;

  private:
    platform::Ref<BuildItem> _curBuildItem;
    int currentRotation = 0;

    platform::Node* checkParent() const;
    platform::Node* preview() const;
    void followCamera();
};

namespace Common {
/// The menu of the running level; registered when it is created.
inline platform::Ref<BuildMenu> buildMenu;
}  // namespace Common
