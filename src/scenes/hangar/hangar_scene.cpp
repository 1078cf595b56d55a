/*
 * Builds the hangar screen in code: it loads the tuning and item content, creates the nodes and
 * widgets, and hands references to them to one ShuttleMenu, which runs the screen from then on.
 * Small helpers make the repeated parts (entries, sockets, zones, counters, columns), and the menu
 * keeps some of them as callbacks to call later for new entries and sockets. Buttons pass presses
 * to the menu, the item panel or the scanner, and one help box is shared by the menu, the scanner
 * and the socket comparison. Creation order matters throughout, because later siblings are drawn
 * over earlier ones and some children are found by position.
 */
#include "scenes/hangar/hangar_scene.h"

#include "core/common_log.h"
#include "core/common_state.h"
#include "help/help_panel.h"
#include "help/multi_lang.h"
#include "help/two_language_ui.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/render/camera.h"
#include "platform/ui/animator.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_builder.h"
#include "presentation/circle_transition.h"
#include "presentation/hud_widgets.h"
#include "scenes/hangar/hangar_text_keys.h"
#include "scenes/menu/menu_widgets.h"
#include "shuttle/hangar/edit_menu.h"
#include "shuttle/hangar/hangar_content.h"
#include "shuttle/hangar/ship_scanner.h"
#include "shuttle/hangar/shuttle_menu.h"
#include "shuttle/hangar/socket_comparison.h"
#include "shuttle/items/items_content.h"
#include "telemetry/bug_logger.h"

namespace scenes {
namespace {

namespace text = hangar::text;
using platform::Node;
using texts::twoLanguageButton;
using texts::twoLanguageLabel;

// Canvas positions here are laid out for a 1280 by 720 screen and measured from the lower left
// corner, with y growing upwards. The entry size is shared by the list entry, its look over the
// hull and the resting place in a drop zone, so these three stay in step.
constexpr glm::vec2 kEntrySize{160, 54};
constexpr glm::vec2 kSocketSize{58, 58};
constexpr glm::vec2 kHullCentre{330, 390};
// The menu panel on the right: entries dragged left of its edge are over the hull view.
constexpr glm::vec2 kMenuCentre{1025, 360};
// Centred at x 1025 with a width of 510, the panel covers x 770 to 1280 and the full height of
// 720. Moving or resizing it shifts the left edge that separates the list from the hull view.
constexpr glm::vec2 kMenuSize{510, 720};
// A column view of this height starts 12 above the panel's bottom and ends at 642, which leaves
// room for the caption centred at 690.
constexpr float kColumnHeight = 630;
const glm::vec4 kPanel{0.07f, 0.1f, 0.16f, 0.92f};
// The gun and gadget colours are used twice, for the parts counter and, at lower opacity, for the
// empty socket marker, so the player can match the two.
const glm::vec4 kGunColor{1, 0.62f, 0.25f, 1};
const glm::vec4 kHullColor{0.4f, 0.8f, 1, 1};
const glm::vec4 kGadgetColor{0.5f, 1, 0.55f, 1};

platform::TextLabel* plainLabel(Node* parent, const std::string& name, glm::vec2 at, glm::vec2 size,
                                int fontSize,
                                platform::TextAnchor align = platform::TextAnchor::MiddleCenter) {
    // The zero anchor places the label relative to its parent's lower left corner, which the
    // coordinates of the callers rely on.
    platform::TextLabel* l =
        platform::ui::createLabel(parent, name, "", at, size, fontSize, align, {0, 0});
    // Text must not take the pointer, or a press or drag that begins on a label would miss the
    // entry or button beneath it.
    l->raycastTarget = false;
    return l;
}

// For pictures that are only looked at. With raycastTarget off they let presses and drags through
// to whatever lies behind them.
platform::Image* quietImage(Node* parent, const std::string& name, glm::vec2 at, glm::vec2 size,
                            glm::vec4 color, const std::string& sprite = "ui_panel") {
    platform::Image* i = platform::ui::createImage(parent, name, at, size, color, sprite, {0, 0});
    i->raycastTarget = false;
    return i;
}

/// One inventory entry: the list look (border, picture, name, price, rank) and the look it
/// takes over the hull view, with its drag handle.
Items::ShuttleMenuItem* buildEntry(Node* column, const Items::DragDef& drag,
                                   platform::RectTransform* line) {
    // Anchored to the top centre of its column. This image keeps its raycast target, unlike the
    // pictures and labels on it, so a drag can start anywhere on the entry.
    platform::Image* bg = platform::ui::createImage(
        column, "Entry", {0, 0}, kEntrySize, {0.14f, 0.18f, 0.26f, 1}, "ui_panel", {0.5f, 1});
    Node* n = bg->node();
    auto* entry = n->addBehaviour<Items::ShuttleMenuItem>();
    // The border is 48 wide and the picture 40, both centred at 27, so a rim of 4 shows on each
    // side. The texts begin at x 52, just right of the border's edge at 51.
    entry->previewBorder = quietImage(n, "Border", {27, 27}, {48, 48}, {1, 1, 1, 1});
    entry->previewImage = quietImage(n, "Picture", {27, 27}, {40, 40}, {1, 1, 1, 1}, "");
    entry->nameText = plainLabel(n, "Name", {104, 38}, {104, 22}, 14);
    entry->priceText = plainLabel(n, "Price", {80, 14}, {56, 18}, 14);
    entry->rankText = plainLabel(n, "Rank", {134, 14}, {40, 18}, 14);
    entry->rankText->color = {1, 0.85f, 0.3f, 1};
    // The scene look is as wide as the entry, so the entry's centre lands on the socket.
    platform::RectTransform* look = platform::ui::createRect(
        n, "Look", {kEntrySize.x / 2, kEntrySize.y / 2}, kEntrySize, {0, 0});
    platform::Image* picture =
        platform::ui::createImage(look->node(), "Picture", {kEntrySize.x / 2, kEntrySize.y / 2},
                                  {52, 52}, {1, 1, 1, 1}, "", {0, 0});
    entry->actualLook = picture;
    // The entry starts with its list look, and the drag handle holds this rectangle as the look to
    // use over the hull view.
    look->node()->setActive(false);
    auto* handle = n->addBehaviour<Items::DragNDropper>();
    handle->def = drag;
    handle->actualLookInScene = look;
    // The line is one object shared by the entries rather than one per entry, so a handle must not
    // treat it as its own.
    handle->lineRend = line;
    entry->dragItem = handle;
    return entry;
}

Node* buildSocket(Node* hull, const std::string& name, glm::vec4 color) {
    platform::Image* marker =
        platform::ui::createImage(hull, name, {0, 0}, kSocketSize, color, "ui_round");
    marker->raycastTarget = false;
    // The first child takes the fitted item's rarity colour.
    platform::Image* tint = platform::ui::createImage(
        marker->node(), "Tint", {0, 0}, kSocketSize + glm::vec2(10), {1, 1, 1, 0}, "ui_round");
    tint->raycastTarget = false;
    return marker->node();
}

platform::RectTransform* buildZone(Node* canvas, const std::string& name,
                                   const texts::TextKey& caption, glm::vec2 at, glm::vec2 size,
                                   glm::vec4 color) {
    platform::Image* zone = quietImage(canvas, name, at, size, color);
    // The first child marks where a dropped entry rests.
    platform::ui::createRect(zone->node(), "Rest", {size.x / 2, size.y / 2 + 6}, kEntrySize,
                             {0, 0});
    twoLanguageLabel(zone->node(), "Caption", caption, {size.x / 2, 14}, {size.x, 20}, 15);
    auto* anim = zone->node()->addBehaviour<platform::Animator>();
    // Finishing the tweens straight after the change puts the zone in its hidden state from the
    // start, instead of letting it fade out as the scene opens.
    anim->SetBool("Visible", false);
    anim->finishTweens();
    return zone->rectTransform();
}

MoneyLerp* buildCounter(Node* canvas, const std::string& name, const texts::TextKey& caption,
                        glm::vec2 at, glm::vec4 color) {
    platform::Image* back = platform::ui::createImage(
        canvas, name, at, {130, 54}, {0.1f, 0.13f, 0.2f, 0.95f}, "ui_button", {0, 0});
    back->node()->addBehaviour<platform::Button>();
    platform::TextLabel* count = plainLabel(back->node(), "Count", {65, 34}, {120, 24}, 18);
    count->color = color;
    // Shows a plain zero until the counter is given a value.
    count->setText("0");
    twoLanguageLabel(back->node(), "Caption", caption, {65, 11}, {126, 18}, 13);
    // The counter sits on its label, which it finds when it wakes.
    auto* lerp = count->node()->addBehaviour<MoneyLerp>();
    lerp->UIText = count;
    return lerp;
}

// Returns the scrolled content, not the view around it, because entries have to be parented to the
// part that moves. The view clips whatever lies outside its 630 units of height.
platform::RectTransform* buildColumn(Node* menu, const std::string& name,
                                     const texts::TextKey& caption, float x) {
    twoLanguageLabel(menu, name + "Caption", caption, {x, 690}, {160, 24}, 16);
    platform::RectTransform* view =
        platform::ui::createRect(menu, name + "View", {x, 12 + kColumnHeight / 2},
                                 {kEntrySize.x + 6, kColumnHeight}, {0, 0});
    view->node()->addBehaviour<platform::RectMask2D>();
    // The gaps between entries take the scrolling drags (an entry takes its own).
    auto* back = view->node()->addBehaviour<platform::Image>();
    // Almost transparent, yet still an image that the pointer can hit, which is what lets a drag
    // in a gap reach the scroll area.
    back->color = {1, 1, 1, 0.02f};
    platform::RectTransform* column =
        platform::ui::createRect(view->node(), name, {0, 0}, {kEntrySize.x, kColumnHeight});
    // Anchors and pivot are all at the top centre, so when the content grows taller it extends
    // downwards and the first entry keeps its place at the top.
    column->set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {kEntrySize.x, kColumnHeight});
    auto* scroll = view->node()->addBehaviour<platform::ScrollRect>();
    scroll->content = column;
    return column;
}

// Creates the panel over the hull view, fills in the references EditMenu works with, and stores
// the panel in the menu. Callers may read menu.ItemEditMenu only after this has run.
void buildItemPanel(Node* canvas, Items::ShuttleMenu& menu) {
    platform::Image* body = platform::ui::createImage(canvas, "ItemPanel", {380, 330}, {500, 300},
                                                      kPanel, "ui_panel", {0, 0});
    Node* p = body->node();
    auto* panel = p->addBehaviour<Items::EditMenu>();
    panel->menuBody = p->addBehaviour<platform::Animator>();
    panel->itemNameText = plainLabel(p, "Name", {250, 276}, {440, 28}, 20);
    twoLanguageLabel(p, "LevelCaption", text::kLevel, {56, 240}, {90, 20}, 14);
    panel->itemLevelText = plainLabel(p, "Level", {118, 240}, {40, 20}, 14);
    // The panel writes its values after these captions (in the language of the moment).
    panel->itemRankText = plainLabel(p, "Rank", {230, 240}, {140, 20}, 14);
    // Set as a plain string rather than a two-language label, because the panel goes on to write
    // into the same text.
    panel->itemRankText->setText(texts::Text(text::kRank));
    panel->itemPriceText = plainLabel(p, "Price", {380, 240}, {140, 20}, 14);
    panel->itemPriceText->setText(texts::Text(text::kPrice));
    panel->currentHullImage = quietImage(p, "HullPicture", {40, 272}, {44, 44}, {1, 1, 1, 1}, "");
    panel->currentHullImage->node()->setActive(false);

    using platform::TextAnchor;
    // Names, current values and next values are three labels with the same height, font size and
    // upper left alignment. A stat's row lines up across them only while these stay equal and each
    // label holds its lines in the same order.
    panel->statsNames =
        plainLabel(p, "StatNames", {120, 130}, {180, 150}, 13, TextAnchor::UpperLeft);
    panel->statsValues =
        plainLabel(p, "StatValues", {250, 130}, {80, 150}, 13, TextAnchor::UpperLeft);
    panel->statsNext = plainLabel(p, "StatNext", {330, 130}, {80, 150}, 13, TextAnchor::UpperLeft);
    panel->statsNext->color = {0.5f, 1, 0.55f, 1};
    twoLanguageLabel(p, "PartsCaption", text::kParts, {420, 206}, {140, 18}, 12);
    panel->thesePartsCount = plainLabel(p, "Parts", {420, 186}, {140, 20}, 16);
    twoLanguageLabel(p, "UpgradePriceCaption", text::kUpgradePrice, {420, 160}, {150, 18}, 12);
    panel->gradePriceBGpanel =
        quietImage(p, "UpgradePriceBack", {420, 138}, {140, 26}, {0.15f, 0.3f, 0.2f, 0.9f});
    panel->gradePriceText = plainLabel(p, "UpgradePrice", {420, 138}, {140, 22}, 16);
    platform::Button* upgrade =
        twoLanguageButton(p, "UpgradeButton", text::kUpgrade, {420, 96}, {140, 40});
    panel->gradeButton = upgrade;
    upgrade->onClick.AddListener([panel] { panel->UpgradeCurrent(); });
    platform::Button* back =
        twoLanguageButton(p, "TakeBackButton", text::kTakeBack, {420, 46}, {140, 36});
    // The hull in use can be shown without any entry having been dropped here, so there is nothing
    // to give back and the panel just closes. For other items the button returns the item.
    back->onClick.AddListener([panel] {
        if (panel->showsHullInUse()) {
            panel->HideMenu();
        } else {
            panel->ReturnItem();
        }
    });
    // Switched off last, once its parts are wired, so the screen opens without it.
    p->setActive(false);
    menu.ItemEditMenu = panel;
}

// The scanner receives its captions through Get, which holds the text in the different languages,
// unlike the panel's Text, which gives a string for the current one.
Items::ShipScanner* buildScanner(platform::Scene& scene, SimpleHelp::SimpleHelpBox* help) {
    auto* scanner = scene.createNode("ShipScanner")->addBehaviour<Items::ShipScanner>();
    scanner->helpBox = help;
    scanner->statsName = texts::Get(text::kScanStats);
    scanner->rankName = texts::Get(text::kScanRank);
    scanner->priceName = texts::Get(text::kScanPrice);
    scanner->salvoDmgName = texts::Get(text::kScanSalvo);
    scanner->dpsName = texts::Get(text::kScanDps);
    scanner->weightedDpsName = texts::Get(text::kScanWeighted);
    scanner->tronkSyncName = texts::Get(text::kScanSync);
    return scanner;
}

// Runs when the engine loads the scene. The local pointers captured by the button callbacks refer
// to objects of this scene, so those callbacks must not outlive it.
void build(platform::Scene& scene) {
    scene.createNode("BugLogger")->addBehaviour<BugLogger>();
    Node* cameraNode = scene.createNode("Main Camera");
    cameraNode->setLocalPosition({0, 0, -10});
    Common::mainCamera = cameraNode->addBehaviour<platform::Camera>();

    const std::string content = platform::contentDirectory();
    // Both loaders append to the same list, and the messages are logged after the second. An error
    // does not stop the build, which goes on with whatever was loaded.
    std::vector<std::string> errors;
    const Items::HangarContent tuned = Items::loadHangarContent(content, errors);
    auto* archive = scene.createNode("ItemArchive")->addBehaviour<Items::ItemArchive>();
    archive->content = Items::loadItemsContent(content, errors);
    for (const std::string& e : errors) Common::DebugLogError(e);

    // The screen reads the archive and the saves when it wakes, once everything below exists.
    auto* menu = scene.createNode("ShuttleMenu")->addBehaviour<Items::ShuttleMenu>();
    menu->def = tuned.menu;
    menu->itemArchive = archive;

    Node* canvas = platform::ui::createCanvas(scene, "Canvas")->node();
    // First on the canvas, so everything created later is drawn over it.
    quietImage(canvas, "Backdrop", {640, 360}, {1280, 720}, {0.03f, 0.05f, 0.09f, 1}, "");
    twoLanguageLabel(canvas, "Title", text::kTitle, {70, 560}, {130, 30}, 22);

    platform::RectTransform* hullZone = buildZone(canvas, "HullZone", text::kHullZone, kHullCentre,
                                                  {440, 400}, {0.3f, 0.6f, 1, 0.12f});
    // Overrides the hidden state that buildZone sets. The inactive node is now what keeps this
    // zone out of sight, so activating the node is enough to bring it up.
    hullZone->node()->getBehaviour<platform::Animator>()->SetBool("Visible", true);
    hullZone->node()->setActive(false);
    menu->hullDropZone = hullZone;
    menu->DropHullZoneHighlight = hullZone->node()->getBehaviour<platform::Animator>();

    // Shares its centre with the hull zone and comes after it, so the hull is drawn over the
    // highlight. It ignores the pointer.
    platform::Image* hull = quietImage(canvas, "Hull", kHullCentre, {240, 240}, {1, 1, 1, 1}, "");
    auto* circle = menu::buildTransition(scene);
    auto* trigger = hull->node()->addBehaviour<CircleTransitionTrigger>();
    trigger->thisCircleTransit = circle;
    menu->hullRenderer = hull;
    menu->circleSceneTransition = circle;
    // The menu calls these whenever it needs another marker. The multiplication changes opacity
    // alone: the gun colour 1, 0.62, 0.25, 1 becomes 1, 0.62, 0.25, 0.55.
    menu->emptyWeaponSocket = [](Node* h) {
        return buildSocket(h, "GunSocket", kGunColor * glm::vec4(1, 1, 1, 0.55f));
    };
    menu->emptyGadgetSocket = [](Node* h) {
        return buildSocket(h, "GadgetSocket", kGadgetColor * glm::vec4(1, 1, 1, 0.55f));
    };

    menu->editBlockPanel = buildZone(canvas, "EditZone", text::kEditZone, {140, 82}, {230, 110},
                                     {0.3f, 0.7f, 1, 0.35f});
    menu->recycleBlockPanel = buildZone(canvas, "RecycleZone", text::kRecycleZone, {400, 82},
                                        {230, 110}, {1, 0.4f, 0.3f, 0.35f});
    Node* recycleButtons =
        platform::ui::createRect(canvas, "RecycleButtons", {620, 82}, {130, 100}, {0, 0})->node();
    platform::Button* recycle =
        twoLanguageButton(recycleButtons, "RecycleButton", text::kRecycle, {65, 76}, {124, 40});
    recycle->onClick.AddListener([menu] { menu->RecycleSelected(); });
    platform::Button* keep =
        twoLanguageButton(recycleButtons, "KeepButton", text::kKeep, {65, 24}, {124, 40});
    // HideRecycle runs first and recycledItem is read afterwards, so the entry goes back only if
    // hiding leaves that reference set. With no entry waiting, or an entry without a drag handle,
    // the press just hides the recycling controls.
    keep->onClick.AddListener([menu] {
        menu->HideRecycle();
        // The entry waiting to be sold goes back to its column.
        if (Items::ShuttleMenuItem* waiting = Items::ShuttleMenu::recycledItem.get()) {
            if (Items::DragNDropper* handle = waiting->dragItem.get()) handle->Return(true);
        }
    });
    menu->recycleButtons = recycleButtons;

    menu->gunDetails = buildCounter(canvas, "GunParts", text::kGunParts, {80, 660}, kGunColor);
    menu->hullDetails = buildCounter(canvas, "HullParts", text::kHullParts, {218, 660}, kHullColor);
    menu->gadgetDetails =
        buildCounter(canvas, "GadgetParts", text::kGadgetParts, {356, 660}, kGadgetColor);

    // The menu comes after the hull view, so an entry dragged out of it is drawn on top.
    platform::Image* menuPanel = platform::ui::createImage(canvas, "Menu", kMenuCentre, kMenuSize,
                                                           kPanel, "ui_panel", {0, 0});
    menuPanel->raycastTarget = false;
    // Contents is indexed by the numeric value of ItemTypes, so a new item type needs both a slot
    // there and a column here.
    menu->Contents[static_cast<std::size_t>(Items::ItemTypes::Guns)] =
        buildColumn(menuPanel->node(), "Guns", text::kGuns, 88);
    menu->Contents[static_cast<std::size_t>(Items::ItemTypes::Gadgets)] =
        buildColumn(menuPanel->node(), "Gadgets", text::kGadgets, 255);
    menu->Contents[static_cast<std::size_t>(Items::ItemTypes::Hulls)] =
        buildColumn(menuPanel->node(), "Hulls", text::kHulls, 422);

    // Created after the menu so that it is drawn over the columns, and deaf to the pointer so that
    // it cannot get between a dragged entry and what lies below.
    platform::Image* line = quietImage(canvas, "Line", {0, 0}, {10, 3}, {0.5f, 0.9f, 1, 0.9f}, "");
    line->node()->setActive(false);
    menu->lineRend = line->rectTransform();
    const Items::DragDef drag = tuned.drag;
    platform::RectTransform* lineRect = line->rectTransform();
    // The drag settings are captured by value because the loaded content is local to this
    // function, while the menu may create entries long after it has returned.
    menu->ItemPrefab = [drag, lineRect](Node* column) {
        return buildEntry(column, drag, lineRect);
    };

    // Lies over the menu panel, covering x 785 to 1265 and y 140 to 660, and is created after it
    // so that the help hides the columns while open.
    SimpleHelp::SimpleHelpBox* help =
        SimpleHelp::createHelpPanel(canvas, "HelpBox", {1025, 400}, {480, 520});
    help->node()->setActive(false);
    platform::Button* closeHelp =
        platform::ui::createButton(help->node(), "Close", "x", {-70, -22}, {36, 28}, {1, 1});
    closeHelp->onClick.AddListener([help] { help->HideBox(); });
    menu->helpBox = help;
    buildItemPanel(canvas, *menu);
    // Has to follow buildItemPanel, which is what sets ItemEditMenu.
    menu->ItemEditMenu->addMoney = tuned.addMoney;

    Items::ShipScanner* scanner = buildScanner(scene, help);
    platform::Button* scan =
        twoLanguageButton(canvas, "ScanButton", text::kScan, {500, 660}, {110, 44});
    scan->onClick.AddListener([scanner] { scanner->ScanShip(); });
    Items::EditMenu* panel = menu->ItemEditMenu.get();
    platform::Button* hullButton =
        twoLanguageButton(canvas, "HullButton", text::kHull, {620, 660}, {110, 44});
    // The hull is selected before the panel is shown, so the panel opens with the hull's values
    // and not with those of the item shown before.
    hullButton->onClick.AddListener([panel] {
        panel->SelectCurrentHull();
        panel->ShowMenu();
    });
    platform::Button* leave =
        twoLanguageButton(canvas, "LeaveButton", text::kLeave, {700, 30}, {120, 44});
    leave->onClick.AddListener([menu] { menu->SaveAndLeave(); });
    scene.createNode("SocketComparison")->addBehaviour<Items::SocketComparison>()->helpBox = help;
}

}  // namespace

void registerHangarScene(platform::Engine& engine) {
    // Only registers the builder under the name by which other code asks for the scene. Nothing is
    // created until the engine calls build.
    engine.registerScene("Hangar", build);
}

}  // namespace scenes
