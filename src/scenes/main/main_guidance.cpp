// What guides the player beyond the controls: the hint of a first run (mode, a cell and a
// block, build), kept as seen in the settings file, and the energy readout of each network
// in cruiser mode with its warning of a network cut in two.

#include <optional>
#include <string>

#include "core/common_log.h"
#include "core/common_state.h"
#include "cruiser/block_registry.h"
#include "cruiser/build/build_menu.h"
#include "cruiser/energy_readout_display.h"
#include "cruiser/energy_readout_text_keys.h"
#include "help/multi_lang.h"
#include "persistence/save_file.h"
#include "persistence/saves/settings_at_start.h"
#include "platform/render/sprite.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/ui_builder.h"
#include "presentation/first_run_hint.h"
#include "presentation/menu/menu_content.h"
#include "presentation/menu/settings_menu.h"
#include "scenes/main/main_parts.h"
#include "scenes/main/main_text_keys.h"

namespace scenes::main {
namespace {

using platform::Node;

// Upper left, under the health bar, above the tools column of the build menu and clear of the
// cruiser and the level's title; the readout stands on the right and the banners at the top.
constexpr glm::vec2 kHintPanel{280, 515};  // below the level caption
constexpr glm::vec2 kHintSize{500, 124};
constexpr float kHintLineStep = 28;

// The hint shows when the settings do not yet say it was seen; it is marked seen at once, so a
// run that ends early does not bring it back.
bool claimFirstRun() {
    if (Common::currentSettings && Common::currentSettings->firstRunHintSeen) return false;
    // Without a settings file the player has not chosen a language (the menu still asks) nor
    // any volumes: the menu's defaults are stored with the mark.
    Settings settings =
        settings_file::ToUpdate(menu_content::defaultSettings(platform::contentDirectory()));
    settings.firstRunHintSeen = true;
    try {
        settings.Save();  // the language and volumes in effect, with the mark
        Common::currentSettings = settings;
    } catch (const SaveError& e) {
        Common::DebugLogWarning(std::string("The first-run hint could not be marked seen: ") +
                                e.what());
    }
    return true;
}

void buildFirstRunHint(MainParts& parts) {
    Node* panel = darkPanel(parts.canvas, "FirstRunHint", kHintPanel, kHintSize)->node();
    auto* hint = panel->addBehaviour<FirstRunHint>();
    hint->def.panel = panel;
    hint->def.claim = claimFirstRun;
    twoLanguageLabel(panel, "Title", text::kHintTitle, {kHintSize.x / 2, kHintSize.y - 22},
                     {kHintSize.x, 28}, 20);
    BuildMenu* menu = parts.buildMenu;
    FirstRunHint::Step steps[] = {
        // The level opens in cruiser mode for a few frames before it switches to shuttle
        // mode: the step is the player's own switch back.
        {nullptr,
         [sawShuttleMode = false]() mutable {
             sawShuttleMode = sawShuttleMode || Common::IsLittleMode;
             return sawShuttleMode && !Common::IsLittleMode;
         }},
        {nullptr, [menu] { return menu && menu->active && menu->CurBuildItem(); }},
        {nullptr,
         [baseline = std::optional<std::size_t>()]() mutable {
             // Counted from when the step comes up: a block more than then is built.
             if (!baseline) baseline = Common::AllBlocks.size();
             return Common::AllBlocks.size() > *baseline;
         }},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const float y = kHintSize.y - 48 - kHintLineStep * static_cast<float>(i);
        steps[i].label =
            twoLanguageLabel(panel, "Step" + std::to_string(i + 1), text::kHintSteps[i],
                             {kHintSize.x / 2, y}, {kHintSize.x - 20, 26}, 18);
        hint->def.steps.push_back(steps[i]);
    }
    // A tap puts it away; it never comes back by itself.
    auto* tap = panel->addBehaviour<platform::EventTrigger>();
    tap->add(platform::EventTriggerType::PointerClick,
             [hint](platform::PointerEventData&) { hint->Dismiss(); });
}

void buildEnergyReadout(platform::Scene& scene, MainParts& parts) {
    auto* display = scene.createNode("EnergyReadout")->addBehaviour<EnergyReadoutDisplay>();
    display->def.canvas = platform::ui::createStretched(parts.canvas, "EnergyNetworks")->node();
    display->def.camera = parts.mainCamera;
    display->def.mark = platform::SpriteLibrary::instance().get("cell_marker");
    // The split warning stands below the refusal banner and left of the readout, so all
    // three can show at once.
    platform::RectTransform* banner =
        platform::ui::createRect(parts.canvas, "NetworkSplit", {340, 580}, {640, 40}, {0, 0});
    darkPanel(banner->node(), "Back", {320, 20}, {640, 40}, 0.9f);
    twoLanguageLabel(banner->node(), "Text", readout::text::kSplit, {320, 20}, {640, 40}, 18);
    banner->node()->setActive(false);
    display->def.splitBanner = banner->node();
}

}  // namespace

void buildGuidance(platform::Scene& scene, MainParts& parts) {
    buildEnergyReadout(scene, parts);
    buildFirstRunHint(parts);
}

}  // namespace scenes::main
