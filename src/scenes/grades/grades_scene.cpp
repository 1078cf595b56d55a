/*
 * Builds the "Grades" scene in code: camera, menu logic, canvas, one button per tree node, the
 * info panel and the save and back buttons. The controls hold no logic of their own; their
 * handlers call GradeMenu, and the menu writes into the labels and images handed to it here. The
 * tree has to be assigned before buildNodes, which walks through it at once. The handlers keep a
 * raw pointer to the menu, so it must live as long as the buttons.
 */
#include "scenes/grades/grades_scene.h"

#include "core/common_state.h"
#include "help/multi_lang.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_builder.h"
#include "scenes/grades/grade_menu.h"
#include "scenes/grades/grades_text_keys.h"
#include "telemetry/bug_logger.h"

namespace scenes {
namespace {

namespace text = grades::text;
using platform::TextAnchor;

constexpr glm::vec2 kNodeSize{170, 56};
// The tree's positions are measured from this point of the 1280 x 720 canvas.
constexpr glm::vec2 kTreeOrigin{640, 330};
// The canvas grows past the 1280 x 720 reference on wider or taller screens; what stands on it
// directly is placed from its centre, so the whole layout stays on the screen, centred.
constexpr glm::vec2 kCentre{640, 360};
// The anchor for whatever stands directly on the canvas. It goes with positions that have kCentre
// subtracted; using one without the other would shift the element.
constexpr glm::vec2 kMiddle{0.5f, 0.5f};

platform::TextLabel* label(platform::Node* parent, const std::string& name, const std::string& t,
                           glm::vec2 at, glm::vec2 size, int fontSize,
                           TextAnchor anchor = TextAnchor::MiddleCenter,
                           glm::vec2 rectAnchor = {0, 0}) {
    platform::TextLabel* l =
        platform::ui::createLabel(parent, name, t, at, size, fontSize, anchor, rectAnchor);
    // Labels lie over buttons, so they are kept out of raycasts and a click on the text still
    // reaches the button.
    l->raycastTarget = false;
    return l;
}

/// A label that follows the language.
platform::TextLabel* translated(platform::Node* parent, const std::string& name,
                                const texts::TextKey& key, glm::vec2 at, glm::vec2 size,
                                int fontSize, glm::vec2 rectAnchor = {0, 0}) {
    // Fetches the text in all its languages: the label starts with the current one, and
    // MultiLangText gets the whole set to switch between.
    const MLString t = texts::Get(key);
    platform::TextLabel* l =
        label(parent, name, t.Text(), at, size, fontSize, TextAnchor::MiddleCenter, rectAnchor);
    auto* languages = l->node()->addBehaviour<MultiLangText>();
    languages->thisText = l;
    languages->textInLanguages = t.textInLangs;
    return l;
}

// Passes the text as it is at the time of building; unlike translated(), it attaches no
// MultiLangText itself.
platform::Button* button(platform::Node* parent, const std::string& name, const texts::TextKey& key,
                         glm::vec2 at, glm::vec2 size, glm::vec2 rectAnchor = {0, 0}) {
    platform::Button* b =
        platform::ui::createButton(parent, name, texts::Text(key), at, size, rectAnchor);
    return b;
}

// Creates one button and one view per definition, in the tree's order. The same index i stands for
// the definition, the view and the click, so views must not be skipped or reordered, and
// menu.nodes is expected to be empty at the start.
void buildNodes(platform::Node* canvas, GradeMenu& menu) {
    // A centred 1280 x 720 frame: the nodes inside can use plain corner-based coordinates and
    // still stay centred as a group when the canvas grows.
    platform::Node* treeRoot =
        platform::ui::createRect(canvas, "Tree", {0, 0}, {1280, 720}, kMiddle)->node();
    const std::string levelPrefix = texts::Text(text::kLevel);
    const auto language = static_cast<std::size_t>(Common::GetLanguage());
    for (std::size_t i = 0; i < menu.tree->nodes.size(); ++i) {
        const GradeTree::GradeNodeDef& def = menu.tree->nodes[i];
        // Heights are squeezed to nine tenths: a position of (100, 200) ends up at (740, 510).
        const glm::vec2 at = kTreeOrigin + def.position * glm::vec2(1.0f, 0.9f);
        platform::Button* b =
            platform::ui::createButton(treeRoot, def.id, "", at, kNodeSize, {0, 0});
        GradeNodeView view;
        view.button = b;
        // Any language number above 1 uses the second tag, so languageTags needs at least two
        // entries here.
        const GradeTree::GradeInfo info = GradeTree::TranslateInfo(
            def.gradeInfo, menu.languageTags[std::min<std::size_t>(language, 1)]);
        view.nameText =
            label(b->node(), "Name", info.name, {kNodeSize.x / 2, 38}, {kNodeSize.x - 8, 22}, 14);
        view.levelText = label(b->node(), "Level", levelPrefix, {kNodeSize.x / 2, 16},
                               {kNodeSize.x - 8, 20}, 13);
        // Kept because refreshNode rewrites the whole label and has to put the prefix back in
        // front of the number.
        view.levelPrefixText = levelPrefix;
        // A strip 6 high along the button's lower edge. It starts in the locked colour and gets
        // its real one from refreshNode.
        view.colorChangeImage =
            platform::ui::createImage(b->node(), "State", {kNodeSize.x / 2, 3}, {kNodeSize.x, 6},
                                      def.colors.lockedColor, {}, {0, 0});
        view.colorChangeImage->raycastTarget = false;
        GradeMenu* m = &menu;
        // Both values are copied into the handler, which runs long after this loop: a reference to
        // i would dangle by then.
        b->onClick.AddListener([m, i] { m->RefreshUI(i); });
        menu.nodes.push_back(view);
    }
}

// The panel covers y from 570 to 710 of the 720 reference, and its children are measured from its
// own lower left corner. The labels go into the menu's fields, through which RefreshUI and
// RefreshGradePoints fill them.
void buildPanel(platform::Node* canvas, GradeMenu& menu) {
    platform::Node* panel =
        platform::ui::createImage(canvas, "InfoPanel", glm::vec2(640, 640) - kCentre, {1240, 140},
                                  {0.08f, 0.11f, 0.17f, 0.9f}, "ui_panel", kMiddle)
            ->node();
    // Shows the prompt to pick a node until RefreshUI replaces it with a name.
    menu.nameText = translated(panel, "Name", text::kPick, {260, 112}, {480, 28}, 20);
    menu.descriptionText = label(panel, "Description", "", {260, 60}, {480, 70}, 14);
    menu.priceText = label(panel, "Price", "", {680, 100}, {300, 24}, 16);
    menu.gradeGainText = label(panel, "Gain", "", {680, 70}, {300, 24}, 16);
    menu.gradePointsText = label(panel, "Points", "", {680, 30}, {300, 24}, 16);
    menu.buyButton = button(panel, "BuyButton", text::kBuy, {920, 90}, {150, 44});
    GradeMenu* m = &menu;
    // No index is captured: the purchase goes to whichever node is selected at the moment of the
    // click.
    menu.buyButton->onClick.AddListener([m] { m->BuySelectedGrade(); });
}

void build(platform::Scene& scene) {
    scene.createNode("BugLogger")->addBehaviour<BugLogger>();
    platform::Node* cameraNode = scene.createNode("Main Camera");
    // Moved back along z, away from the plane at z = 0.
    cameraNode->setLocalPosition({0, 0, -10});
    // Shared through Common, so building this scene replaces the camera stored there before.
    Common::mainCamera = cameraNode->addBehaviour<platform::Camera>();

    // The menu reads the tree and the saves when it wakes, before its nodes are first drawn.
    auto* menu = scene.createNode("GradeMenu")->addBehaviour<GradeMenu>();
    // awake would fall back to the same tree, but buildNodes below needs it already. The empty
    // deleter marks it as not owned.
    menu->tree =
        std::shared_ptr<const GradeTree::GradeTreeDef>(&GradeTree::gameTree(), [](const auto*) {});

    platform::Canvas* screen = platform::ui::createCanvas(scene, "Canvas");
    screen->expand = true;
    platform::Node* canvas = screen->node();
    // Subtracting kCentre gives (0, 180), an offset from the middle of the canvas, which is what
    // the kMiddle anchor expects.
    translated(canvas, "Title", text::kTitle, glm::vec2(640, 540) - kCentre, {600, 36}, 26,
               kMiddle);
    buildNodes(canvas, *menu);
    buildPanel(canvas, *menu);
    platform::Button* save = button(canvas, "SaveButton", text::kSave,
                                    glm::vec2(1180, 40) - kCentre, {160, 44}, kMiddle);
    save->onClick.AddListener([menu] { menu->SaveCurrentGrades(); });
    platform::Button* back =
        button(canvas, "BackButton", text::kBack, glm::vec2(100, 40) - kCentre, {160, 44}, kMiddle);
    // returnScene is read at the click, not while building, so a value set later still counts.
    back->onClick.AddListener([menu] { menu->GoToScene(GradeMenu::returnScene); });
    menu->noticeText = label(canvas, "Notice", "", glm::vec2(1180, 80) - kCentre, {260, 24}, 14,
                             TextAnchor::MiddleCenter, kMiddle);
}

}  // namespace

void registerGradesScene(platform::Engine& engine) {
    engine.registerScene("Grades", build);
}

}  // namespace scenes
