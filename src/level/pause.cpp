#include "core/common_log.h"
#include "core/common_time.h"
#include "level/common_stuff.h"
#include "platform/engine.h"
#include "platform/node.h"

void CommonStuff::TogglePause() {
    platform::Node* menu = pauseMenu.get();
    if (!menu) {
        // Without the menu a pause could never be told from play, nor closed again.
        Common::DebugLogError("The level has no pause menu");
        return;
    }
    const bool closing = menu->activeSelf();
    menu->setActive(!closing);
    pauseHideGUIwasShown.resize(pauseHideGUI.size(), false);
    for (std::size_t i = 0; i < pauseHideGUI.size(); ++i) {
        platform::Node* control = pauseHideGUI[i].get();
        if (!closing) pauseHideGUIwasShown[i] = control && control->activeSelf();
        if (control && pauseHideGUIwasShown[i]) control->setActive(closing);
    }
    platform::Time& time = platform::engine().time();
    if (closing) {
        Common::SetTimeScale(prevTimeScale);
    } else {
        prevTimeScale = time.timeScale();
        // The physics step length stays as it was.
        time.setTimeScale(0);
    }
}
