/*
 * Hides a level's dangerous controls and later brings back just those that were visible, flipping
 * one shared hidden flag on each pass.
 */
#include "cruiser/build/build_menu.h"
#include "level/common_modes.h"
#include "level/common_stuff.h"
#include "platform/node.h"

namespace {

// The build menu's open button, the pause button and the mode button, in this order.
void gatherDangerousGUI() {
    const BuildMenu* menu = Common::buildMenu.get();
    Common::DangerousGUI = {menu ? menu->openBuildMenuButton : nullptr, Common::PauseButton,
                            Common::ChangeModeButton};
    Common::GUIneededToBeShown.assign(Common::DangerousGUI.size(), false);
}

}  // namespace

namespace Common {

void ToggleDangerousGUI(std::optional<bool> TargetValue) {
    // The target is the wanted hidden state: false restores hidden controls and returns here when
    // they are already shown, while an absent target flips either way.
    if (TargetValue && *TargetValue == guiHidden) return;
    if (DangerousGUI.empty()) gatherDangerousGUI();
    for (std::size_t i = 0; i < DangerousGUI.size(); ++i) {
        platform::Node* control = DangerousGUI[i].get();
        if (!guiHidden) {
            // Remembered per control, so one that was already inactive before hiding stays
            // inactive when the others return.
            GUIneededToBeShown[i] = control && control->activeSelf();
            if (control) control->setActive(false);
        } else if (control && GUIneededToBeShown[i]) {
            control->setActive(true);
        }
    }
    guiHidden = !guiHidden;
}

}  // namespace Common

void CommonStuff::HideDangerousGUI() {
    Common::ToggleDangerousGUI(false);
}

void CommonStuff::ToggleDangerousControls() {
    Common::ToggleDangerousGUI();
}
