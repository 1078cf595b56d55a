// What helps the player build in cruiser mode: the undo history with its button (Ctrl+Z too),
// the recentre button that brings a lost view back to the core block, and the refusal notice
// that answers every press the build, wire and sell tools turn down, on the build
// notification banner with a red flash over the cell.

#include <string>
#include <vector>

#include "core/common_log.h"
#include "cruiser/build/build_menu.h"
#include "cruiser/build/refusal_notice.h"
#include "cruiser/catalog/cruiser_controls.h"
#include "cruiser/undo/undo_history.h"
#include "energy/wiring/wire_builder.h"
#include "help/multi_lang.h"
#include "level/common_stuff.h"
#include "platform/engine.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/event_trigger.h"
#include "presentation/camera/camera_controller.h"
#include "scenes/main/main_parts.h"
#include "scenes/main/main_text_keys.h"

namespace scenes::main {
namespace {

using platform::Node;

catalog::CruiserControls loadControls() {
    std::vector<std::string> errors;
    catalog::CruiserControls controls =
        catalog::loadCruiserControls(platform::contentDirectory(), errors);
    for (const std::string& e : errors) Common::DebugLogError("content/cruiser/" + e);
    return controls;
}

void buildRefusalNotice(platform::Scene& scene, MainParts& parts,
                        const catalog::CruiserControls& controls) {
    auto* notice = scene.createNode("RefusalNotice")->addBehaviour<RefusalNotice>();
    notice->banner = parts.stuff->buildNotification;
    // Hung from the top edge, under the top bar: on taller screens the cruiser and the cells
    // being built on take the extra height, and a banner kept near the middle would hide them.
    notice->shownPosition = {0, -88};
    notice->camera = parts.mainCamera;
    if (parts.buildMenu) notice->cellsAround = parts.buildMenu->checkCellsNum / 2.0f;
    if (platform::RectTransform* banner = parts.stuff->buildNotification.get()) {
        if (Node* text = banner->node()->find("Text")) {
            notice->message = text->getBehaviour<MultiLangText>();
        }
        // The banner stands on a panel of its own so it reads over the stars and the cruiser.
        darkPanel(banner->node(), "Back", {300, 20}, {620, 44}, 0.9f)->node()->setSiblingIndex(0);
        // A tap on the banner puts it away at once.
        auto* tap = banner->node()->addBehaviour<platform::EventTrigger>();
        CommonStuff* stuff = parts.stuff;
        tap->add(platform::EventTriggerType::PointerClick,
                 [stuff](platform::PointerEventData&) { stuff->HideBuildNotification(); });
    }
    // A frame like the selection marker's, larger and red, so it stands out over the red
    // check cells too.
    Node* flash = scene.createNode("RefusedCell");
    auto* sprite = flash->addBehaviour<platform::SpriteRenderer>();
    sprite->sprite = platform::SpriteLibrary::instance().get("cell_marker");
    sprite->sortingOrder = 33;
    flash->setPosition({0, 0, -1});
    flash->setLocalScale({1.3f, 1.3f, 1});
    notice->flash = sprite;
    notice->showSeconds = controls.refusalSeconds;
    notice->flashSeconds = controls.refusalFlashSeconds;
    notice->maxWireCells = controls.maxWireLength;

    // A press of the disabled build button is a refusal too: the menu says why.
    if (platform::Button* button = parts.buildMenu ? parts.buildMenu->buildButton.get() : nullptr) {
        auto* refused = button->node()->addBehaviour<platform::EventTrigger>();
        BuildMenu* menu = parts.buildMenu;
        refused->add(platform::EventTriggerType::PointerClick,
                     [menu, button](platform::PointerEventData&) {
                         if (!button->IsInteractable()) menu->ExplainRefusal();
                     });
    }
}

}  // namespace

void buildCruiserHelpers(platform::Scene& scene, MainParts& parts) {
    const catalog::CruiserControls controls = loadControls();
    if (parts.wireBuilder) parts.wireBuilder->maxWireLength = controls.maxWireLength;
    if (parts.camera) parts.camera->panMargin = controls.panMargin;
    buildRefusalNotice(scene, parts, controls);

    auto* history = scene.createNode("UndoHistory")->addBehaviour<UndoHistory>();
    history->maxSteps = controls.undoSteps;
    platform::Button* undo =
        twoLanguageButton(parts.canvas, "Undo", text::kUndo, layout::kUndoButton, {130, 50});
    undo->onClick.AddListener([history] { history->Undo(); });
    history->undoButton = undo;

    platform::Button* recentre = twoLanguageButton(parts.canvas, "Recentre", text::kRecentre,
                                                   layout::kRecentreButton, {130, 50});
    CameraController* camera = parts.camera;
    recentre->onClick.AddListener([camera] {
        if (camera) camera->Recentre();
    });
    // Both belong to cruiser mode, like the build button.
    parts.stuff->LittleModeHideGUI.emplace_back(undo->node());
    parts.stuff->LittleModeHideGUI.emplace_back(recentre->node());
}

}  // namespace scenes::main
