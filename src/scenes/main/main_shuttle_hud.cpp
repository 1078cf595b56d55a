// The shuttle's HUD: the joystick that steers it, the fire and ghost buttons, its health bar
// and the ghost countdown. All of it shows only in shuttle mode.

#include "level/common_stuff.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/joystick.h"
#include "platform/ui/ui_builder.h"
#include "presentation/hud_widgets.h"
#include "scenes/main/main_parts.h"
#include "scenes/main/main_text_keys.h"
#include "shuttle/my_ship.h"

namespace scenes::main {
namespace {

using platform::Node;
using platform::ui::createImage;

// Builds the shuttle's controls on the canvas and ties them to the ship through its def, which
// receives the joystick, health bar, ghost button and countdown. The fire button instead calls
// Shoot on the ship directly. Each control's node also joins LittleModeGUI in CommonStuff. The
// shuttle and its content must already be in parts, because the health range and ghost times are
// copied from there once.
constexpr glm::vec2 kJoystickSize{180, 180};
constexpr glm::vec2 kHandleSize{76, 76};
constexpr glm::vec2 kHealthSize{220, 16};

platform::Joystick* buildJoystick(Node* root) {
    platform::Image* base = createImage(root, "Joystick", layout::kJoystick, kJoystickSize,
                                        {1, 1, 1, 0.35f}, "ui_round", {0, 0});
    platform::Image* knob =
        createImage(base->node(), "Handle", {0, 0}, kHandleSize, {1, 1, 1, 0.8f}, "ui_knob");
    // The knob lies over the base, so it lets presses through to the base, which carries the
    // Joystick.
    knob->raycastTarget = false;
    auto* stick = base->node()->addBehaviour<platform::Joystick>();
    stick->handle = knob->rectTransform();
    return stick;
}

/// Held down, it fires; the shuttle listens to its press and release.
Node* buildFireButton(Node* root, MyShip& ship) {
    platform::Image* fire = createImage(root, "Fire", layout::kFireButton, {110, 110},
                                        {1, 0.45f, 0.35f, 0.75f}, "ui_round", {0, 0});
    twoLanguageLabel(fire->node(), "Text", text::kFire, {55, 55}, {110, 30}, 18);
    auto* trigger = fire->node()->addBehaviour<platform::EventTrigger>();
    const platform::Ref<MyShip> shooter = &ship;
    // Makes a handler with the state fixed in it: hold(true) starts the fire, hold(false) ends it.
    auto hold = [shooter](bool down) {
        return [shooter, down](platform::PointerEventData&) {
            if (MyShip* s = shooter.get()) s->Shoot(down);
        };
    };
    trigger->add(platform::EventTriggerType::PointerDown, hold(true));
    trigger->add(platform::EventTriggerType::PointerUp, hold(false));
    // A press can end without a PointerUp; without this the shuttle would go on firing.
    trigger->add(platform::EventTriggerType::Cancel, hold(false));
    return fire->node();
}

GhostButton* buildGhostButton(Node* root, const shuttle::ShuttleContent& content) {
    platform::Image* image = createImage(root, "GhostButton", layout::kGhostButton, {80, 80},
                                         {0.6f, 0.9f, 1, 0.85f}, "ui_knob", {0, 0});
    // A filled radial image can be drawn as part of a circle; GhostButton gets the image below.
    image->type = platform::ImageType::Filled;
    image->fillMethod = platform::FillMethod::Radial360;
    auto* button = image->node()->addBehaviour<platform::Button>();
    auto* ghost = image->node()->addBehaviour<GhostButton>();
    ghost->thisImage = image;
    ghost->thisButton = button;
    ghost->ghostTime = content.ghostButtonTime;
    ghost->recoverTime = content.ghostRecoverTime;
    button->onClick.AddListener([ghost] { ghost->SetGhost(); });
    // Centred on the 80-wide button (x 40) and 12 px below its lower edge.
    twoLanguageLabel(image->node(), "Text", text::kGhost, {40, -12}, {100, 22}, 16);
    return ghost;
}

MyHealthBar* buildHealthBar(Node* root, float health) {
    const glm::vec2 at = layout::kHealthBar;
    createImage(root, "HealthBack", at, kHealthSize, {0.2f, 0.05f, 0.05f, 0.9f}, "", {0, 0});
    // The bar's left end is at 160 - 110 = 50, so the heart's centre lands at x = 30.
    createImage(root, "Heart", at - glm::vec2{kHealthSize.x / 2 + 20, 0}, {26, 26}, {1, 1, 1, 1},
                "ui_heart", {0, 0});
    platform::RectTransform* fill = platform::ui::createRect(
        root, "HealthFill", at - glm::vec2{kHealthSize.x / 2, 0}, kHealthSize, {0, 0});
    // With the pivot at the middle of its left edge, the fill keeps its left end at x = 50
    // whatever its width. The position is set again because it is measured to the pivot.
    fill->setPivot({0, 0.5f});
    fill->setAnchoredPosition(at - glm::vec2{kHealthSize.x / 2, 0});
    fill->node()->addBehaviour<platform::Image>()->color = {1, 0.3f, 0.35f, 1};
    auto* bar = fill->node()->addBehaviour<MyHealthBar>();
    bar->fill = fill;
    // The bar runs from 0 to the shuttle's full health and starts full.
    bar->range = {0, health};
    bar->StartValue = health;
    return bar;
}

UIColorTint* buildGhostCountdown(Node* root) {
    platform::TextLabel* label =
        platform::ui::createLabel(root, "GhostTime", "", layout::kGhostButton + glm::vec2{0, 60},
                                  {120, 24}, 18, platform::TextAnchor::MiddleCenter, {0, 0});
    label->raycastTarget = false;
    auto* tint = label->node()->addBehaviour<UIColorTint>();
    tint->thisElement = label;
    // Both colours differ only in alpha, so the tint fades the text without changing its hue.
    tint->firstColor = {0.6f, 0.9f, 1, 0};
    tint->secondColor = {0.6f, 0.9f, 1, 1};
    tint->InTintDuration = 0.3f;
    tint->OutTintDuration = 0.3f;
    return tint;
}

}  // namespace

void buildShuttleHud(MainParts& parts) {
    MyShip* ship = parts.shuttle;
    // Without a shuttle no control is built and LittleModeGUI gains nothing here.
    if (!ship) return;
    Node* root = parts.canvas;
    CommonStuff& stuff = *parts.stuff;
    MyShipDef& def = ship->def;
    def.joystick = buildJoystick(root);
    def.healthBar = buildHealthBar(root, parts.shuttleContent.health);
    def.ghostButton = buildGhostButton(root, parts.shuttleContent);
    def.ghostTime = buildGhostCountdown(root);
    stuff.ghostButton = def.ghostButton;
    // The handle and captions are children and go with their parents. The bar's back and heart are
    // siblings of the fill, so they need entries of their own.
    const Node* shown[] = {def.joystick->node(), buildFireButton(root, *ship),
                           def.ghostButton->node(), def.healthBar->node(), def.ghostTime->node()};
    for (const Node* n : shown) stuff.LittleModeGUI.emplace_back(const_cast<Node*>(n));
    // The bar's back and heart follow the fill.
    stuff.LittleModeGUI.emplace_back(root->find("HealthBack"));
    stuff.LittleModeGUI.emplace_back(root->find("Heart"));
}

}  // namespace scenes::main
