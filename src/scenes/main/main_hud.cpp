// The battle scene's HUD: the red-zone overlay, money, the mode and pause buttons, the pause
// menu, the death screen, the console line, the build notification and the transition circle
// on top.

#include <string>

#include "core/common_state.h"
#include "cruiser/build/build_menu.h"
#include "help/multi_lang.h"
#include "level/common_stuff.h"
#include "platform/engine.h"
#include "platform/ui/ui_builder.h"
#include "presentation/camera/camera_controller.h"
#include "presentation/circle_transition.h"
#include "scenes/main/main_parts.h"
#include "scenes/main/main_text_keys.h"

namespace scenes::main {
namespace {

using platform::Node;
using platform::ui::createImage;
using platform::ui::createLabel;
using platform::ui::createStretched;

/// Dims the screen and holds the menu buttons.
Node* buildPauseMenu(MainParts& parts, CommonStuff& stuff) {
    Node* menu = createStretched(parts.canvas, "PauseMenu")->node();
    auto* dim = menu->addBehaviour<platform::Image>();
    // Dark enough that the panel reads over a busy battle, and the panel itself opaque.
    dim->color = {0, 0, 0, 0.7f};
    darkPanel(menu, "Back", {640, 380}, {360, 300}, 1);
    twoLanguageLabel(menu, "Title", text::kPauseTitle, {640, 490}, {300, 40}, 28);
    twoLanguageButton(menu, "Resume", text::kPauseResume, layout::kPauseResume, {240, 46})
        ->onClick.AddListener([&stuff] { stuff.TogglePause(); });
    twoLanguageButton(menu, "Dissolve", text::kPauseDissolve, layout::kPauseDissolve, {240, 46})
        ->onClick.AddListener([&stuff] { stuff.ToggleDissolve(); });
    twoLanguageButton(menu, "ToMenu", text::kToMenu, layout::kPauseMenu, {240, 46})
        ->onClick.AddListener([&stuff] { stuff.GoToMenu1dot15(); });
    menu->setActive(false);
    return menu;
}

Node* buildDeathScreen(MainParts& parts, CommonStuff& stuff) {
    Node* screen = createStretched(parts.canvas, "DeathScreen")->node();
    auto* dim = screen->addBehaviour<platform::Image>();
    dim->color = {0.25f, 0.02f, 0.02f, 0.7f};
    twoLanguageLabel(screen, "Title", text::kDeathTitle, {640, 430}, {600, 60}, 40);
    twoLanguageButton(screen, "ToMenu", text::kToMenu, {640, 330}, {240, 50})
        ->onClick.AddListener([&stuff] { stuff.GoToMenu1dot15(); });
    screen->setActive(false);
    return screen;
}

/// Reddens the screen as the shuttle strays too far from the core block.
void buildRedZone(MainParts& parts) {
    Node* overlay = createStretched(parts.canvas, "RedZone")->node();
    auto* red = overlay->addBehaviour<platform::Image>();
    // The camera ramps towards this colour, the reddest the screen gets.
    red->color = {0.85f, 0.05f, 0.05f, 0.45f};
    red->raycastTarget = false;
    overlay->setActive(false);
    if (CameraController* camera = parts.camera) camera->redScreenEffect = red;
}

void buildTransition(platform::Scene& scene, MainParts& parts) {
    platform::Canvas* top = platform::ui::createCanvas(scene, "TransitionCanvas", 100);
    platform::RectTransform* cover = createStretched(top->node(), "Cover");
    auto* image = cover->node()->addBehaviour<platform::Image>();
    image->color = {0.01f, 0.01f, 0.03f, 1};
    image->raycastTarget = false;
    auto* transition = cover->node()->addBehaviour<CircleSceneTransition>();
    transition->thisImage = image;
    transition->mainCam = parts.mainCamera;
    parts.stuff->circleTransition = transition;
}

}  // namespace

void buildHud(platform::Scene& scene, MainParts& parts) {
    CommonStuff& stuff = *parts.stuff;
    Node* root = parts.canvas;
    buildRedZone(parts);

    darkPanel(root, "MoneyBack", layout::kMoneyLabel, {260, 44}, 0.85f);
    platform::TextLabel* money = createLabel(root, "Money", "0", layout::kMoneyLabel, {230, 36}, 24,
                                             platform::TextAnchor::MiddleCenter, {0, 0});
    money->color = {1, 0.9f, 0.4f, 1};
    stuff.moneyText = money;

    platform::Button* mode =
        twoLanguageButton(root, "ChangeMode", text::kMode, layout::kModeButton, {130, 50});
    // Leaving the cruiser view closes the build menu first.
    mode->onClick.AddListener([&stuff] {
        BuildMenu* menu = Common::buildMenu.get();
        if (menu && menu->active && !Common::IsLittleMode) menu->ToggleBuildMode(false);
        stuff.ChangeMode();
    });
    stuff.ChangeModeButton = mode->node();
    platform::Button* pause =
        twoLanguageButton(root, "Pause", text::kPause, layout::kPauseButton, {130, 50});
    pause->onClick.AddListener([&stuff] { stuff.TogglePause(); });
    stuff.PauseButton = pause->node();

    // The build button and the tools only make sense while building.
    if (parts.buildMenu) stuff.LittleModeHideGUI.emplace_back(parts.buildMenu->openBuildMenuButton);
    platform::TextLabel* hint =
        twoLanguageLabel(root, "ShuttleHint", text::kShuttleHint, {640, 690}, {300, 30}, 18);
    stuff.LittleModeGUI.emplace_back(hint->node());
    buildShuttleHud(parts);

    stuff.pauseMenu = buildPauseMenu(parts, stuff);
    stuff.pauseHideGUI = {mode->node(), pause->node()};
    stuff.DeathScreen = buildDeathScreen(parts, stuff);

    // Low in the middle, above the build bar and clear of the shuttle, the dialogue box and the
    // joystick and buttons on either side.
    platform::TextLabel* console = createLabel(root, "Console", "", {640, 141}, {600, 22}, 16,
                                               platform::TextAnchor::MiddleCenter, {0, 0});
    console->color = {0.7f, 0.8f, 0.9f, 0.8f};
    console->raycastTarget = false;
    stuff.console = console;

    platform::RectTransform* notice =
        platform::ui::createRect(root, "BuildNotification", {0, -5000}, {600, 40}, {0.5f, 1});
    twoLanguageLabel(notice->node(), "Text", text::kBuildNotice, {300, 20}, {600, 40}, 18);
    stuff.buildNotification = notice;

    buildTransition(scene, parts);
}

}  // namespace scenes::main
