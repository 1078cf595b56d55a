/*
 * Builds the demo's HUD panel, the objects that follow the world, and the circle transition.
 * buildHud creates and wires the widgets and hands some of them to a HudStarter, which sets them
 * moving when the scene starts. The world objects and the widget panel are looked up by name, so
 * they have to be built earlier; where one is absent, the part that depends on it is left out.
 * buildTransition also reads Common::mainCamera, which must be set before it runs.
 */
#include <memory>

#include "core/common_state.h"
#include "core/common_time.h"
#include "help/multi_lang.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_builder.h"
#include "presentation/circle_transition.h"
#include "presentation/game_sounds.h"
#include "presentation/hud_controls.h"
#include "presentation/hud_widgets.h"
#include "scenes/demo/demo_parts.h"
#include "scenes/demo/demo_text_keys.h"

namespace scenes::demo {
namespace {

using namespace platform;
using platform::ui::createButton;
using platform::ui::createImage;
using platform::ui::createLabel;
using platform::ui::createRect;

// Starts the HUD widgets moving once the scene runs.
class HudStarter : public Cloneable<HudStarter> {
  public:
    std::string_view typeName() const override { return "HudStarter"; }
    Ref<MoneyLerp> money;
    Ref<UIColorTint> tint;
    Ref<GhostButton> ghost;
    Ref<MyHealthBar> health;
    Ref<ToggleGroup> toggles;
    // Runs after buildHud has filled the references; one that is empty is skipped without holding
    // up the others.
    void start() override {
        // The label was built showing 120, so there is a distance to count up to 9870.
        if (MoneyLerp* m = money.get()) m->SetText("9870");
        if (UIColorTint* t = tint.get()) t->Flash(2);
        if (GhostButton* g = ghost.get()) g->SetGhost();
        // Measured against the StartValue of 100 that buildHud gives the bar.
        if (MyHealthBar* h = health.get()) h->SetValue(65);
        // Indexes follow the order of creation, so 1 is the turret, the middle one of the three
        // tools.
        if (ToggleGroup* t = toggles.get()) t->Select(1);
    }
};

}  // namespace

void buildHud(Scene& scene, Node* canvas) {
    // Sounds: the shared effects source and a music loop.
    Node* sfx = scene.createNode(Common::SFXSourceName);
    Common::SFXSource = sfx->addBehaviour<AudioSource>();
    Node* musicNode = scene.createNode("Music");
    auto* music = musicNode->addBehaviour<AudioSource>();
    music->clip = GameSounds::get("musicMenu");
    music->loop = true;
    music->mixerGroup = Common::MusicVolumeName;
    music->volume = 0.5f;
    // Comes last, so playback begins with the clip, loop flag, mixer group and volume already set.
    music->Play();

    Image* p =
        createImage(canvas, "HudPanel", {515, 265}, {250, 290}, {1, 1, 1, 1}, "ui_panel", {0, 0});
    Node* n = p->node();
    // Turns a position counted from the panel's lower left corner into an offset from its centre,
    // half of 250 by 290 away: at(30, 282) gives (-95, 137), and x = 125 is the middle.
    auto at = [](float x, float y) { return glm::vec2(x - 125, y - 145); };
    auto* starter = n->addBehaviour<HudStarter>();

    createLabel(n, "HudTitle", "HUD", at(30, 282), {50, 24}, 16);
    // Counting label.
    TextLabel* moneyLabel =
        createLabel(n, "Money", "120", at(150, 282), {120, 26}, 20, TextAnchor::MiddleRight);
    moneyLabel->color = {1, 0.9f, 0.4f, 1};
    auto* money = moneyLabel->node()->addBehaviour<MoneyLerp>();
    money->transitionTime = 3;
    starter->money = money;

    // Tint flash on a label.
    TextLabel* level = languageLabel(n, "LevelText", text::kLevel, at(125, 250), {200, 26}, 20);
    auto* tint = level->node()->addBehaviour<UIColorTint>();
    tint->thisElement = level;
    tint->firstColor = {1, 1, 1, 1};
    tint->secondColor = {1, 0.3f, 0.2f, 1};
    tint->InTintDuration = 0.5f;
    tint->OutTintDuration = 0.5f;
    starter->tint = tint;

    // Health bar.
    createImage(n, "HealthBack", at(140, 218), {180, 16}, {0.2f, 0.05f, 0.05f, 1});
    createImage(n, "Heart", at(30, 218), {26, 26}, {1, 1, 1, 1}, "ui_heart");
    RectTransform* fill = createRect(n, "HealthFill", at(50, 218), {180, 16});
    // With the pivot on the left edge the bar keeps that edge in place when it shrinks. The
    // position is set again afterwards because it now means the edge and not the centre: the fill
    // spans 50 to 230, just as the background does with its centre at 140 and a width of 180.
    fill->setPivot({0, 0.5f});
    fill->setAnchoredPosition(at(50, 218));
    fill->node()->addBehaviour<Image>()->color = {1, 0.3f, 0.35f, 1};
    auto* bar = n->createChild("HealthBar")->addBehaviour<MyHealthBar>();
    bar->fill = fill;
    bar->StartValue = 100;
    starter->health = bar;

    // Ghost button recharging (radial fill).
    Image* ghostImage =
        createImage(n, "Ghost", at(40, 170), {52, 52}, {0.6f, 0.9f, 1, 1}, "ui_knob");
    ghostImage->type = ImageType::Filled;
    ghostImage->fillMethod = FillMethod::Radial360;
    auto* ghostButton = ghostImage->node()->addBehaviour<Button>();
    auto* ghost = ghostImage->node()->addBehaviour<GhostButton>();
    ghost->thisImage = ghostImage;
    ghost->thisButton = ghostButton;
    ghost->ghostTime = 0.2f;
    ghost->recoverTime = 2.5f;
    starter->ghost = ghost;
    languageLabel(n, "GhostCaption", text::kGhost, at(40, 136), {60, 16}, 11);

    // Toggle group of three tools.
    auto* group = n->createChild("Tools")->addBehaviour<ToggleGroup>();
    // The tools stand at x = 105, 150 and 195, which centres the row over its caption at 150.
    for (int i = 0; i < 3; ++i) {
        Image* t = createImage(n, "Tool" + std::to_string(i), at(105 + i * 45, 170), {38, 38},
                               {1, 1, 1, 1},
                               i == 0   ? "block_battery"
                               : i == 1 ? "turret"
                                        : "block_armor");
        group->toggles.emplace_back(t);
        auto* b = t->node()->addBehaviour<Button>();
        // The index is captured by value, since the loop variable is gone by the time of a click.
        // It equals the toggle's place in the group because toggles are appended in the same
        // order.
        b->onClick.AddListener([group, i] { group->Select(i); });
    }
    // One entry for each toggle, so every index that can be selected has its event even though no
    // listener is added here.
    group->onSelect.resize(3);
    group->onDeselect.resize(3);
    starter->toggles = group;
    languageLabel(n, "ToolsCaption", text::kToggleGroup, at(150, 136), {120, 16}, 11);

    // Press-and-hold button with its fill.
    Button* holdButton = languageButton(n, "Hold", text::kHoldToSell, at(125, 100), {200, 36});
    Image* holdFill =
        createImage(holdButton->node(), "Fill", {0, 0}, {200, 36}, {1, 0.4f, 0.2f, 1});
    // The fill covers the whole button, so it must not catch the pointer meant for the button
    // beneath it.
    holdFill->raycastTarget = false;
    // Siblings draw in order; as the first one the fill lies behind the button's caption.
    holdFill->node()->setAsFirstSibling();
    auto* holder = holdButton->node()->addBehaviour<UIHolder>();
    holder->fillImage = holdFill;
    TextLabel* holdState =
        createLabel(n, "HoldState", texts::Text(text::kPressOrHold), at(125, 72), {200, 16}, 11);
    // A completed hold and a click write different texts into the same label, which shows which of
    // the two was recognised.
    holder->action.AddListener([holdState] { holdState->setText(texts::Text(text::kHeldSold)); });
    holdButton->onClick.AddListener(
        [holdState] { holdState->setText(texts::Text(text::kClicked)); });
    auto* sound = holdButton->node()->addBehaviour<ButtonSound>();
    sound->buttonPressSound = GameSounds::get("click");
    sound->buttonLeaveSound = GameSounds::get("click");

    // Language switch: the labels rewrite themselves.
    TextLabel* langLabel = createLabel(n, "Language", "", at(125, 40), {220, 20}, 13);
    auto* ml = langLabel->node()->addBehaviour<MultiLangText>();
    // The texts are handed over before startStep, so they are in place when it runs; the label
    // itself starts empty.
    ml->textInLanguages = texts::Get(text::kLanguage).textInLangs;
    ml->startStep();
    Button* switchLang = createButton(n, "SwitchLanguage", "RU / EN", at(125, 14), {110, 24});
    switchLang->node()->getBehaviourInChildren<TextLabel>()->fontSize = 13;
    switchLang->onClick.AddListener([] {
        // Any current language other than Russian switches to Russian.
        Common::SetLanguage(Common::GetLanguage() == Language::Rus ? Language::Eng : Language::Rus);
    });

    // World: an arrow pointing at the enemy ship and a label following the shuttle.
    Node* world = scene.find("World");
    // A missing world also gives null here, so the arrow is left out in both cases.
    if (Node* enemy = world ? world->find("Damages") : nullptr) {
        Node* arrowNode = world->createChild("Arrow");
        arrowNode->setLocalPosition({-0.5f, 1.5f, 0});
        arrowNode->setLocalScale({1.2f, 1.2f, 1});
        arrowNode->addBehaviour<SpriteRenderer>()->sprite =
            SpriteLibrary::instance().get("ui_arrow");
        auto* pointer = arrowNode->addBehaviour<ArrowPointer>();
        pointer->target = enemy;
        pointer->AngularOffset = -90;
        // Run once by hand, after the target and offset are set, so the arrow need not wait for
        // the first frame to be aimed.
        pointer->update();
    }
    if (world) {
        // Build rotation arrows turning a preview turret a quarter turn per press.
        Node* preview = world->createChild("Preview");
        preview->setLocalPosition({-15.5f, -5.2f, 0});
        Node* turret = preview->createChild("Turret");
        turret->setLocalScale({1.4f, 1.4f, 1});
        turret->addBehaviour<SpriteRenderer>()->sprite = SpriteLibrary::instance().get("turret");
        // Centred at x = 82, midway between the two rotation buttons at 30 and 134.
        TextLabel* turns = createLabel(canvas, "Turns", texts::Text(text::kRotation) + "0",
                                       {82, 145}, {110, 16}, 11, TextAnchor::MiddleCenter, {0, 0});
        auto* arrows = canvas->createChild("RotateArrows")->addBehaviour<RotateArrows>();
        arrows->previewParent = preview;
        // The total lives inside the lambda, which is why it is mutable. Steps are summed with
        // their sign and not wrapped at a full turn: five steps of +1 show 5, and one of -1 then
        // shows 4.
        arrows->addRotation = [turns, total = 0](int step) mutable {
            total += step;
            turns->setText(texts::Text(text::kRotation) + std::to_string(total));
        };
        Button* left = createButton(canvas, "RotateLeft", "↺", {30, 200}, {34, 30}, {0, 0});
        Button* right = createButton(canvas, "RotateRight", "↻", {134, 200}, {34, 30}, {0, 0});
        left->onClick.AddListener([arrows] { arrows->RotateLeft(); });
        right->onClick.AddListener([arrows] { arrows->RotateRight(); });
        // One turn made by code, so the preview does not open in its initial position;
        // previewParent and addRotation have to be set before it.
        arrows->RotateRight();
    }
    if (Node* shuttle = world ? world->find("Story") : nullptr) {
        // The tag belongs to the canvas and not to the shuttle, so its position of zero is only a
        // start and the follower does the placing, with an offset of 44 upwards.
        TextLabel* follow =
            languageLabel(canvas, "ShuttleTag", text::kFollows, {0, 0}, {80, 16}, 11);
        follow->color = {0.6f, 1, 0.6f, 1};
        auto* follower = follow->node()->addBehaviour<GuiTransformFollower>();
        follower->followObject = shuttle;
        follower->offset = {0, 44};
    }
}

void buildTransition(Scene& scene) {
    // The first time, the demo starts as if it came from another scene: the circle opens from
    // the button. Later loads open from wherever the circle closed.
    if (!CircleSceneTransitionParameters::hasPoint()) {
        // The point is the screen centre minus the button's position, in fractions of 1280 by 720:
        // 0.5 - 755/1280 is about -0.09 and 0.5 - 668/720 about -0.43. A button right of the
        // centre therefore has a negative x.
        CircleSceneTransitionParameters::point = {0.5f - 755.0f / 1280, 0.5f - 668.0f / 720, 0, 0};
    }
    Canvas* top = platform::ui::createCanvas(scene, "TransitionCanvas", 100);
    RectTransform* cover = platform::ui::createStretched(top->node(), "Cover");
    auto* image = cover->node()->addBehaviour<Image>();
    image->color = {0.01f, 0.01f, 0.03f, 1};
    // The cover stretches over the whole canvas and would otherwise take the pointer from every
    // widget below it.
    image->raycastTarget = false;
    auto* transition = cover->node()->addBehaviour<CircleSceneTransition>();
    transition->thisImage = image;
    transition->mainCam = Common::mainCamera;

    // "close": the circle closes around the button and follows it; after the 1.15 s of real
    // time a scene change waits, the scene loads again and opens from there.
    Node* panel = scene.find("Canvas/WidgetPanel");
    // Without the widget panel there is no close button, but the cover and its transition are
    // already in place.
    if (!panel) return;
    Button* close =
        languageButton(panel, "CloseCircle", text::kCloseCircle, {-110, -126.5f}, {130, 36});
    auto* trigger = close->node()->addBehaviour<CircleTransitionTrigger>();
    trigger->thisCircleTransit = transition;
    close->onClick.AddListener([trigger] {
        trigger->SelectThis();
        Common::doSmthLater([] { platform::engine().loadScene("Demo"); }, 1.15f, trigger, true);
    });
}

}  // namespace scenes::demo
