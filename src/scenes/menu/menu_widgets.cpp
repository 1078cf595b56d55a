/*
 * Assembles the UI nodes that menu scenes share. The label and button builders look a key up once,
 * show its current text and leave the translations with a MultiLangText on the text's node, where
 * confirmOnSecondPress later reads them. buildTransition has to run before closeCircleOnPress,
 * because the transition it returns is what the button's trigger is tied to.
 */
#include "scenes/menu/menu_widgets.h"

#include <cstdint>

#include "help/multi_lang.h"
#include "platform/node.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_builder.h"

namespace scenes::menu {

using platform::ui::createImage;
using platform::ui::createRect;

platform::TextLabel* languageLabel(platform::Node* parent, const std::string& name,
                                   const texts::TextKey& key, glm::vec2 position, glm::vec2 size,
                                   int fontSize) {
    const MLString text = texts::Get(key);
    platform::TextLabel* label = platform::ui::createLabel(
        parent, name, text.Text(), position, size, fontSize, platform::TextAnchor::MiddleCenter);
    // Without this the text could take a press meant for a control behind it.
    label->raycastTarget = false;
    auto* languages = label->node()->addBehaviour<MultiLangText>();
    languages->thisText = label;
    languages->textInLanguages = text.textInLangs;
    return label;
}

// Relies on createButton naming its caption node "Text". If there is no such child the button is
// still returned, but with no MultiLangText, so confirmOnSecondPress would find no texts to swap.
platform::Button* languageButton(platform::Node* parent, const std::string& name,
                                 const texts::TextKey& key, glm::vec2 position, glm::vec2 size) {
    const MLString text = texts::Get(key);
    platform::Button* button =
        platform::ui::createButton(parent, name, text.Text(), position, size);
    if (platform::Node* caption = button->node()->find("Text")) {
        auto* languages = caption->addBehaviour<MultiLangText>();
        languages->thisText = caption->getBehaviour<platform::TextLabel>();
        languages->textInLanguages = text.textInLangs;
    }
    return button;
}

platform::Node* modalPanel(platform::Node* parent, const std::string& name, glm::vec2 centre,
                           glm::vec2 size) {
    platform::Node* root = platform::ui::createStretched(parent, name)->node();
    // Catches the taps meant for the menu behind it.
    root->addBehaviour<platform::Image>()->color = {0.01f, 0.02f, 0.04f, 0.92f};
    // Made before the caller adds its controls, so the box stays the first child and they come
    // after it.
    createImage(root, "Box", centre, size, {1, 1, 1, 1}, "ui_panel");
    return root;
}

platform::Slider* volumeSlider(platform::Node* parent, const std::string& name, glm::vec2 centre,
                               float width) {
    platform::RectTransform* rect = createRect(parent, name, centre, {width, 18});
    rect->node()->addBehaviour<platform::Image>()->color = {0.15f, 0.2f, 0.3f, 1};
    platform::RectTransform* fill = createRect(rect->node(), "Fill", {0, 0}, {0, 0});
    // Anchored from the left edge to half the width, at full height and with no size of its own:
    // on a slider 300 wide the fill starts out 150 wide.
    fill->set({0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    fill->node()->addBehaviour<platform::Image>()->color = {0.35f, 0.75f, 1, 1};
    platform::Image* handle =
        createImage(rect->node(), "Handle", {0, 0}, {30, 30}, {1, 1, 1, 1}, "ui_knob");
    auto* slider = rect->node()->addBehaviour<platform::Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle->rectTransform();
    slider->targetGraphic = handle;
    return slider;
}

CircleSceneTransition* buildTransition(platform::Scene& scene) {
    platform::Canvas* top = platform::ui::createCanvas(scene, "TransitionCanvas", 100);
    platform::RectTransform* cover = platform::ui::createStretched(top->node(), "Cover");
    auto* image = cover->node()->addBehaviour<platform::Image>();
    image->color = {0.01f, 0.01f, 0.03f, 1};
    // The cover spans the whole screen, so as a raycast target it would stand between the pointer
    // and the menu.
    image->raycastTarget = false;
    auto* transition = cover->node()->addBehaviour<CircleSceneTransition>();
    transition->thisImage = image;
    return transition;
}

void closeCircleOnPress(platform::Button* button, CircleSceneTransition* transition) {
    auto* trigger = button->node()->addBehaviour<CircleTransitionTrigger>();
    trigger->thisCircleTransit = transition;
    // The listener holds a Ref and looks it up on each press, so a press after the trigger is gone
    // does nothing.
    platform::Ref<CircleTransitionTrigger> ref = trigger;
    button->onClick.AddListener([ref] {
        if (CircleTransitionTrigger* t = ref.get()) t->SelectThis();
    });
}

void buildBackdrop(platform::Node* canvas) {
    platform::RectTransform* back = platform::ui::createStretched(canvas, "Backdrop");
    auto* sky = back->node()->addBehaviour<platform::Image>();
    sky->color = {0.03f, 0.05f, 0.1f, 1};
    sky->raycastTarget = false;
    // A fixed scatter of stars: the same sky at every start.
    std::uint32_t seed = 0x9E3779B9u;
    // One xorshift step per call, scaled to the range 0 to 0.9999: a seed ending in the digits
    // 2500 gives 0.25. A nonzero seed never becomes zero, so the sequence cannot get stuck.
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return static_cast<float>(seed % 10000) / 10000.0f;
    };
    // Each star takes four draws in a fixed order: size, light, x, y. One draw more or less shifts
    // every later star. Four draws of 0.5 would give size 4, light 0.7 and the position (0, 0).
    for (int i = 0; i < 90; ++i) {
        const float size = 2 + next() * 4;
        const float light = 0.4f + next() * 0.6f;
        platform::Image* star =
            createImage(back->node(), "Star", {next() * 1280 - 640, next() * 720 - 360},
                        {size, size}, {light, light, 1, light}, "map_route");
        star->raycastTarget = false;
    }
}

}  // namespace scenes::menu
