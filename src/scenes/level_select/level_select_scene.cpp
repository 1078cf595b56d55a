/*
 * Builds the campaign map: it loads the menu definitions and the levels, then lays out one icon
 * per level along a curved route, with dots between them and a start button for each. Icon and
 * start presses go to LevelIcon, while Back, Grades and the progress reset go to a LevelSelector.
 * The icons and the selector share one transition circle. The selector has to exist before the
 * icons, and the dots are created before them so that the icons are drawn on top.
 */
#include "scenes/level_select/level_select_scene.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "core/common_log.h"
#include "core/common_state.h"
#include "core/multi_scene_object.h"
#include "enemies/level_content.h"
#include "enemies/level_manager.h"
#include "enemies/level_text_keys.h"
#include "help/multi_lang.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/render/sprite.h"
#include "platform/ui/animator.h"
#include "platform/ui/ui_builder.h"
#include "presentation/menu/menu_content.h"
#include "presentation/menu/menu_text_keys.h"
#include "scenes/grades/grade_menu.h"
#include "scenes/grades/grades_text_keys.h"
#include "scenes/level_select/level_icon.h"
#include "scenes/level_select/level_selector.h"
#include "scenes/menu/menu_widgets.h"
#include "scenes/menu/second_press.h"
#include "telemetry/bug_logger.h"

namespace scenes {
namespace level_select {
namespace {

using platform::Node;
namespace text = menu_text;

/// The icon of level i of count along a winding route across the map.
glm::vec2 routePoint(std::size_t i, std::size_t count) {
    // Runs from 0 at the first level to 1 at the last, so x goes from -520 to 520 while y swings
    // within 130 of 40 over one and a quarter waves. With 5 levels the second has t 0.25 and sits
    // near -260, 160. A single level takes 0.5, which avoids dividing by zero and centres it at x
    // 0.
    const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.5f;
    return {-520 + 1040 * t, 40 + 130 * std::sin(t * 6.28318f * 1.25f)};
}

void buildRoute(Node* icons, std::size_t count) {
    // The dots run between the icons' rims, so a long campaign's close icons hide none.
    constexpr float kIconRadius = 50;
    // The wanted distance between dots. The real one is adjusted so that a whole number of them
    // fills the gap.
    constexpr float kDotSpacing = 26;
    // Written as i + 1 < count because count - 1 would wrap round to a huge number for an empty
    // campaign.
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const glm::vec2 a = routePoint(i, count);
        const glm::vec2 b = routePoint(i + 1, count);
        const float length = glm::length(b - a);
        // No gap is left between the rims here, and going on would put dots under the icons. It
        // also keeps the division below away from zero.
        if (length <= 2 * kIconRadius) continue;
        const glm::vec2 step = (b - a) / length;
        const glm::vec2 from = a + step * kIconRadius;
        const glm::vec2 to = b - step * kIconRadius;
        // Icons 286 apart leave 186 between the rims, which gives 7 dots. A gap shorter than one
        // spacing still gets a single dot.
        const int dots = std::max(1, static_cast<int>(glm::length(to - from) / kDotSpacing));
        for (int k = 0; k < dots; ++k) {
            // The half step centres each dot in its share of the gap, so the row keeps the same
            // distance from both icons and a lone dot sits in the middle.
            const glm::vec2 p =
                from + (to - from) * ((static_cast<float>(k) + 0.5f) / static_cast<float>(dots));
            platform::ui::createImage(icons, "Route", p, {18, 18}, {0.8f, 0.9f, 1, 0.9f},
                                      "map_route")
                ->raycastTarget = false;
        }
    }
}

/// "Level N" in both languages (the levels' authored names come in one language only).
MLString levelCaption(std::size_t index) {
    MLString caption = texts::Get(level_text::kCaption);
    // Indices start at 0 and the shown numbers at 1, so index 0 gets the number 1 in each
    // language.
    for (std::string& t : caption.textInLangs) t += std::to_string(index + 1);
    return caption;
}

// Creates the icon and its start button as siblings under the same parent. LevelIcon places the
// button by adding an offset to the icon's own position, which works only while they share that
// parent.
void buildIcon(Node* icons, const Level& level, std::size_t index, std::size_t count,
               const menu_content::MapDef& map, CircleSceneTransition* circle) {
    const glm::vec2 at = routePoint(index, count);
    const std::string number = std::to_string(index + 1);
    platform::Image* image = platform::ui::createImage(icons, "Level" + number, at, {92, 92},
                                                       map.lockedColor, "level_icon");
    Node* node = image->node();
    // LevelIcon looks up this animator when it awakes and ignores taps without one, so it must be
    // on the node by then.
    node->addBehaviour<platform::Animator>();
    auto* button = node->addBehaviour<platform::Button>();
    button->targetGraphic = image;
    platform::TextLabel* label =
        platform::ui::createLabel(node, "Number", number, {0, 0}, {80, 60}, 34);
    label->color = {0.05f, 0.08f, 0.14f, 1};
    label->raycastTarget = false;
    const MLString caption = levelCaption(index);
    platform::TextLabel* name =
        platform::ui::createLabel(node, "Caption", caption.Text(), {0, 66}, {200, 30}, 20);
    name->raycastTarget = false;
    // Keeps the caption in all its languages, while the label above was created with the text of
    // the current one.
    auto* languages = name->node()->addBehaviour<MultiLangText>();
    languages->thisText = name;
    languages->textInLanguages = caption.textInLangs;

    auto* icon = node->addBehaviour<LevelIcon>();
    icon->thisLevel = level;
    icon->campaignIndex = static_cast<int>(index);
    icon->startButtonOffset = map.startButtonOffset;
    icon->thisCircleTransit = circle;

    platform::Button* start = scenes::menu::languageButton(icons, "Start" + number, text::kMapStart,
                                                           at + map.startButtonOffset, {150, 48});
    // The icon's delayed task sets "Active" on this animator to reveal the button. The node itself
    // stays off until the icon is opened.
    start->node()->addBehaviour<platform::Animator>();
    start->node()->setActive(false);
    icon->startButton = start->node()->getBehaviour<platform::RectTransform>();
    const float delay = map.startDelaySeconds;
    // The callbacks hold a checked reference instead of the raw pointer, so a press after the icon
    // is gone does nothing.
    platform::Ref<LevelIcon> ref = icon;
    button->onClick.AddListener([ref] {
        if (LevelIcon* i = ref.get()) {
            // The flag is flipped first because ToggleStartButton decides from its new value
            // whether to show or hide the button.
            i->ToggleBool("Active");
            i->ToggleStartButton();
        }
    });
    start->onClick.AddListener([ref, delay] {
        if (LevelIcon* i = ref.get()) i->startLevel(delay);
    });
}

void build(platform::Scene& scene) {
    scene.createNode("BugLogger")->addBehaviour<BugLogger>();
    std::vector<std::string> errors;
    const menu_content::MenuDef def = menu_content::load(platform::contentDirectory(), errors);
    // The number of known mob names is passed along with the content directory, and problems from
    // both loads end up in the same error list.
    const std::vector<Level> campaign = enemy_content::loadCampaign(
        platform::contentDirectory(), LevelManager::mobsNames.size(), errors);
    for (const std::string& e : errors) Common::DebugLogError(e);

    Node* sfx = scene.createNode(Common::SFXSourceName);
    sfx->addBehaviour<platform::AudioSource>();
    sfx->addBehaviour<MultiSceneObject>();

    platform::Canvas* screen = platform::ui::createCanvas(scene, "Canvas");
    // The route, title and buttons need the whole reference screen: on other shapes it grows.
    screen->expand = true;
    Node* canvas = screen->node();
    scenes::menu::buildBackdrop(canvas);
    // One circle serves the icons, the selector and the two buttons that leave the map, so it is
    // created before any of them.
    CircleSceneTransition* circle = scenes::menu::buildTransition(scene);

    // The selector first: it awakes before the icons and starts their list afresh.
    Node* map = platform::ui::createStretched(canvas, "Map")->node();
    auto* selector = map->addBehaviour<LevelSelector>();
    selector->completedLevelColor = def.map.completedColor;
    selector->availableLevelColor = def.map.availableColor;
    selector->lockedLevelColor = def.map.lockedColor;
    selector->SceneTransitionTime = def.map.transitionSeconds;
    selector->CircleTransit = circle;

    scenes::menu::languageLabel(map, "Title", text::kMapTitle, {0, 300}, {700, 60}, 42);
    Node* icons = platform::ui::createStretched(map, "Icons")->node();
    // Gives the selector the node under which the route and the icons are built. The route dots
    // and start buttons are children of it too, so not every child is an icon.
    selector->levelsParent = icons;
    // An empty campaign leaves both this and the loop below without work, and the map opens with
    // just its title and buttons.
    buildRoute(icons, campaign.size());
    for (std::size_t i = 0; i < campaign.size(); ++i) {
        buildIcon(icons, campaign[i], i, campaign.size(), def.map, circle);
    }

    platform::Button* back =
        scenes::menu::languageButton(map, "Back", text::kMapBack, {-520, -300}, {180, 50});
    scenes::menu::closeCircleOnPress(back, circle);
    back->onClick.AddListener([selector] { selector->BackButton(false); });
    // The grades bought between levels; the tree's back button returns here.
    platform::Button* grades = scenes::menu::languageButton(
        map, "Grades", scenes::grades::text::kOpen, {0, -300}, {220, 50});
    scenes::menu::closeCircleOnPress(grades, circle);
    grades->onClick.AddListener([selector] {
        // Set before the scene change, as a static that the grades scene can read once this one is
        // gone. It must match the name registered at the end of the file.
        GradeMenu::returnScene = "LevelSelect";
        selector->GoToScene("Grades");
    });
    // The campaign's progress is not thrown away by one stray tap.
    scenes::menu::confirmOnSecondPress(
        scenes::menu::languageButton(map, "ResetProgress", text::kMapReset, {480, -300}, {280, 50}),
        text::kMapResetAsk, [selector] { selector->DestroySave(); });
}

}  // namespace
}  // namespace level_select

void registerLevelSelectScene(platform::Engine& engine) {
    // The same name is used as the return target of the grades screen, so the two must be changed
    // together.
    engine.registerScene("LevelSelect", level_select::build);
}

}  // namespace scenes
