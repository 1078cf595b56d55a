// The build menu of the battle scene: check cells and the selection marker in the world, and
// on the canvas the panel with one page of item buttons per catalog page (hull, energy,
// weapons), the page tabs, the
// selected item's picture, name and price, the help and build buttons and the rotation
// arrows that follow the selection.

#include <algorithm>
#include <memory>
#include <string>

#include "core/common_state.h"
#include "cruiser/build/build_item.h"
#include "cruiser/build/build_menu.h"
#include "cruiser/catalog/turret_entry.h"
#include "help/multi_lang.h"
#include "help/simple_help_box.h"
#include "platform/clone.h"
#include "platform/engine.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_builder.h"
#include "presentation/hud_controls.h"
#include "scenes/main/main_parts.h"
#include "scenes/main/main_text_keys.h"

namespace scenes::main {
namespace {

using platform::Node;
using platform::ui::createButton;
using platform::ui::createImage;
using platform::ui::createLabel;
using platform::ui::createStretched;

// Shared by the item buttons and the frame of the selected picture, so both change size together.
constexpr glm::vec2 kItemSize{96, 96};
constexpr int kCheckCells = 5;

// Builds the cell as a detached node and hands its ownership to the template; nothing is added to
// the scene here. Its sorting order is one below the marker's 31, so the marker draws over the
// check cells.
std::shared_ptr<platform::Template> makeCheckCell() {
    auto root = std::make_unique<Node>("CheckCell");
    auto* sprite = root->addBehaviour<platform::SpriteRenderer>();
    sprite->sprite = platform::SpriteLibrary::instance().get("check_cell");
    sprite->sortingOrder = 30;
    // Unseen until an item is selected and the cell gets its good or bad colour.
    sprite->color = {1, 1, 1, 0};
    return std::make_shared<platform::Template>(std::move(root));
}

/// The selection marker and its preview holder, in the world; returns the marker.
Node* buildMarker(platform::Scene& scene, BuildMenu& menu) {
    Node* cells = scene.createNode("CheckCells");
    // The marker sits under CheckCells so that the parent can be hidden with the menu while the
    // marker keeps its own active state. The preview is in turn a child of the marker and moves
    // and hides with it.
    Node* marker = cells->createChild("Selection");
    auto* sprite = marker->addBehaviour<platform::SpriteRenderer>();
    sprite->sprite = platform::SpriteLibrary::instance().get("cell_marker");
    sprite->sortingOrder = 31;
    marker->setActive(false);
    Node* preview = marker->createChild("Preview");
    menu.CellSelection = marker;
    menu.PreviewParent = preview;
    menu.checkCellPrefab = makeCheckCell();
    return marker;
}

// Builds one item button from a catalog entry. The slot is the zero-based place in the page's row:
// slot 2 lies two item steps to the right of the first item.
void addItemButton(Node* page, const catalog::CatalogEntry& entry, int slot) {
    const glm::vec2 at = layout::kFirstItem + glm::vec2{layout::kItemStep * slot, 0};
    platform::Image* back = createImage(page, "Item_" + entry.key, at, kItemSize,
                                        {0.2f, 0.27f, 0.38f, 1}, "ui_panel", {0, 0});
    Node* node = back->node();
    platform::Image* picture =
        createImage(node, "Picture", {-14, 14}, {46, 46}, {1, 1, 1, 1}, entry.sprite);
    // The picture, name and price do not take raycasts, so a tap on them reaches the button's own
    // image beneath.
    picture->raycastTarget = false;
    platform::TextLabel* name =
        createLabel(node, "Name", entry.name.Text(), {0, -27}, {100, 40}, 16);
    name->raycastTarget = false;
    // The label starts with the text of the current language; this behaviour holds the entry's
    // texts in all its languages, and BuildItem gets a pointer to it below.
    auto* names = name->node()->addBehaviour<MultiLangText>();
    names->thisText = name;
    names->textInLanguages = entry.name.textInLangs;
    platform::TextLabel* price = createLabel(node, "Price", std::to_string(entry.price), {30, 36},
                                             {36, 18}, 16, platform::TextAnchor::MiddleRight);
    price->color = {1, 0.9f, 0.4f, 1};
    price->raycastTarget = false;

    auto* item = node->addBehaviour<BuildItem>();
    catalog::applyToBuildItem(entry, *item);
    item->sprite = picture;
    item->multiLangName = names;
    auto* button = node->addBehaviour<platform::Button>();
    // The raw pointer holds because the item and the button are on the same node.
    button->onClick.AddListener([item] { item->SelectThis(); });
}

/// One page per catalog page, with its tab; returns the page nodes in page order.
std::vector<Node*> buildPages(Node* panel, const MainParts& parts, BuildMenu& menu) {
    // The page count is the highest page number plus one, over blocks and wires together: entries
    // on pages 0 and 2 alone give three pages, the middle one empty but still with a tab. The core
    // is left out because it gets no button, so it must not create a page by itself.
    int pageCount = 0;
    for (const catalog::CatalogEntry& e : parts.blocks.blocks) {
        if (e.id != catalog::kCoreId) pageCount = std::max(pageCount, e.page + 1);
    }
    for (const catalog::CatalogEntry& e : parts.blocks.wires) {
        pageCount = std::max(pageCount, e.page + 1);
    }
    std::vector<Node*> pages;
    // The next free slot of each page, counted up as entries are placed.
    std::vector<int> slots(static_cast<std::size_t>(pageCount), 0);
    for (int p = 0; p < pageCount; ++p) {
        Node* page = createStretched(panel, "Page" + std::to_string(p))->node();
        // The first page alone starts visible; the tabs switch pages through GoToMenu.
        page->setActive(p == 0);
        pages.push_back(page);
        // Pages beyond the last caption reuse it, which keeps the index inside the array: with
        // three captions, pages 2 and 3 would both show the third.
        const texts::TextKey& caption =
            text::kPages[std::min<std::size_t>(p, std::size(text::kPages) - 1)];
        platform::Button* tab = twoLanguageButton(
            panel, "PageTab" + std::to_string(p), caption,
            layout::kFirstPageTab - glm::vec2{0, layout::kPageTabStep * p}, {120, 36});
        // The tab holds a Ref and tests it on each press, so a press does nothing once the menu is
        // gone.
        platform::Ref<BuildMenu> self = &menu;
        tab->onClick.AddListener([self, p] {
            if (BuildMenu* m = self.get()) m->GoToMenu(p);
        });
    }
    // Drops the core and page numbers outside the range before they are used as an index. The slot
    // is passed before it is incremented, so the first entry of a page gets slot 0.
    auto place = [&](const catalog::CatalogEntry& e) {
        if (e.id == catalog::kCoreId || e.page < 0 || e.page >= pageCount) return;
        addItemButton(pages[static_cast<std::size_t>(e.page)], e,
                      slots[static_cast<std::size_t>(e.page)]++);
    };
    // Blocks go first, so on a page that holds both kinds the wires follow the blocks. Within a
    // kind the catalog order is the button order.
    for (const catalog::CatalogEntry& e : parts.blocks.blocks) place(e);
    for (const catalog::CatalogEntry& e : parts.blocks.wires) place(e);
    return pages;
}

// Puts both arrow buttons under one small holder, 100 to either side and 95 below it. RotateArrows
// is given the holder, the marker to follow and the camera, so the pair moves as one and the
// offsets stay fixed.
RotateArrows* buildRotateArrows(Node* panel, Node* marker, MainParts& parts) {
    platform::RectTransform* holder =
        platform::ui::createRect(panel, "RotateArrows", {0, 0}, {1, 1});
    auto* arrows = holder->node()->addBehaviour<RotateArrows>();
    arrows->followObject = marker;
    arrows->rectTransform = holder;
    arrows->cam = parts.mainCamera;
    arrows->offset = {0, 0};
    platform::Button* left = createButton(holder->node(), "Left", "<", {-100, -95}, {40, 40});
    platform::Button* right = createButton(holder->node(), "Right", ">", {100, -95}, {40, 40});
    left->onClick.AddListener([arrows] { arrows->RotateLeft(); });
    right->onClick.AddListener([arrows] { arrows->RotateRight(); });
    return arrows;
}

}  // namespace

// Builds the menu's world and canvas parts and wires them together. The ship, canvas, main camera
// and catalog in parts must be set beforehand. It fills in parts.buildMenu and parts.rotateArrows;
// buildCruiserHelpers reads the menu and its build button, so it has to run after this.
void buildConstruction(platform::Scene& scene, MainParts& parts) {
    // Turrets fire from inside the cruiser: their shots must not stop at its own blocks.
    catalog::letPlayerShotsPassTheCruiser();
    // The menu lives on a node of its own, outside the panel, so hiding the panel does not
    // deactivate the behaviour that has to open it again.
    Node* menuNode = scene.createNode("BuildMenu");
    auto* menu = menuNode->addBehaviour<BuildMenu>();
    parts.buildMenu = menu;
    Node* marker = buildMarker(scene, *menu);
    menu->ShipParent = parts.ship;
    menu->checkCellsNum = kCheckCells;
    menu->cellSize = core::gridGeometry().cellSize;
    menu->MapSize = core::gridGeometry().MapSize;
    // The world position of the grid cell at half(), with z dropped, is the menu's origin for
    // coordinates.
    const glm::vec3 zero = Common::CellToWorld(core::gridGeometry().half());
    menu->coordinatesZero = {zero.x, zero.y};
    menu->generalBuildHelp = SimpleHelp::LoadHelpText("build_general");

    Node* panel = createStretched(parts.canvas, "BuildPanel")->node();
    // Takes raycasts so that a tap between the buttons lands on the panel and not on what lies
    // behind it. It is made before the pages and so stays beneath them.
    darkPanel(panel, "Back", layout::kBuildPanel, layout::kBuildPanelSize, 0.92f)->raycastTarget =
        true;
    std::vector<Node*> pages = buildPages(panel, parts, *menu);
    // Keeps page order, since each tab passes its page number to GoToMenu as the index.
    for (Node* page : pages) menu->Menus.emplace_back(page);

    // The menu moves the picture to where it sits on its item button: keep it in a frame of
    // the same size.
    platform::RectTransform* frame =
        platform::ui::createRect(panel, "SelectedFrame", {820, 65}, kItemSize, {0, 0});
    platform::Image* selected =
        createImage(frame->node(), "SelectedImage", {0, 10}, {56, 56}, {1, 1, 1, 1}, "check_cell");
    selected->raycastTarget = false;
    menu->selectedImage = selected;
    platform::TextLabel* name = createLabel(panel, "SelectedName", "", {960, 65}, {180, 22}, 16,
                                            platform::TextAnchor::MiddleCenter, {0, 0});
    name->raycastTarget = false;
    auto* names = name->node()->addBehaviour<MultiLangText>();
    names->thisText = name;
    names->textInLanguages = {"", ""};  // until an item is selected
    menu->selectedName = names;
    platform::TextLabel* price = createLabel(panel, "Price", "", {960, 30}, {120, 22}, 16,
                                             platform::TextAnchor::MiddleCenter, {0, 0});
    price->color = {1, 0.9f, 0.4f, 1};
    menu->priceText = price;

    platform::Button* build =
        twoLanguageButton(panel, "BuildButton", text::kBuild, layout::kBuildButton, {150, 70});
    // The menu keeps the button because others need it too: the refusal notice adds a second click
    // handler to the same node for presses while it is disabled.
    menu->buildButton = build;
    build->onClick.AddListener([menu] { menu->BuildSelected(); });
    platform::Button* help =
        createButton(panel, "HelpButton", "?", layout::kHelpButton, {44, 36}, {0, 0});
    help->onClick.AddListener([menu] { menu->ShowCurrentHelp(); });

    // Being children of the panel, the arrows disappear with it when the menu closes.
    parts.rotateArrows = buildRotateArrows(panel, marker, parts);
    menu->rotateArrows = parts.rotateArrows;
    // The check cells show only while the menu is open; the marker waits for the first tap.
    menu->HideShowStuff.emplace_back(panel);
    menu->HideShowStuff.emplace_back(marker->parent());
    menu->hideOnly.emplace_back(marker);
    // Hidden last, once everything is wired, so the scene starts in the closed state that the
    // first ToggleBuild opens from.
    panel->setActive(false);
    marker->parent()->setActive(false);

    // Placed on the canvas and not in the panel, which is hidden while the menu is closed and
    // would take the button with it.
    platform::Button* open = twoLanguageButton(parts.canvas, "OpenBuildMenu", text::kOpenBuild,
                                               layout::kOpenBuildButton, {130, 60});
    open->onClick.AddListener([menu] { menu->ToggleBuild(); });
    menu->openBuildMenuButton = open->node();
}

}  // namespace scenes::main
