/*
 * Builds a panel of sample controls under a given canvas node: buttons, a slider, filled images, a
 * scrolling list, flag-driven icons, a joystick and a draggable tag. buildWidgets runs from top to
 * bottom and keeps nothing after it returns. What stays active are the behaviours it attaches and
 * the handlers it registers. Those handlers hold raw pointers to the labels and nodes they change,
 * so these must live as long as the controls that call them.
 */
#include <string>

#include "platform/render/sprite.h"
#include "platform/ui/animator.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/joystick.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_builder.h"
#include "scenes/demo/demo_parts.h"
#include "scenes/demo/demo_text_keys.h"

namespace scenes::demo {
namespace {

using namespace platform;
using platform::ui::createButton;
using platform::ui::createImage;
using platform::ui::createLabel;
using platform::ui::createRect;

constexpr glm::vec2 kCorner{0, 0};

// Turns two opposite corners into the centre and size that createImage takes: (655, 382) and
// (1275, 715) give the centre (965, 548.5) and the size 620 x 333.
Image* panel(Node* parent, const std::string& name, glm::vec2 lo, glm::vec2 hi) {
    return createImage(parent, name, (lo + hi) * 0.5f, hi - lo, {1, 1, 1, 1}, "ui_panel", kCorner);
}

}  // namespace

void buildWidgets(Node* canvas) {
    Node* p = panel(canvas, "WidgetPanel", {655, 382}, {1275, 715})->node();
    // The panel's own coordinates: left-down corner at (0, 0), 620 x 333.
    auto at = [&](float x, float y) { return glm::vec2(x - 310, y - 166.5f); };

    // Subtracting half the panel's size in at() turns corner-based numbers into offsets from the
    // panel's centre: at(24, 312) gives (-286, 145.5), and at(310, 166.5) would give (0, 0). The
    // constants must change together with the panel's corners.
    createLabel(p, "Title", "UI", at(24, 312), {40, 30}, 20);
    Button* normal = languageButton(p, "Button", text::kButton, at(100, 290), {140, 44});
    TextLabel* clicks =
        createLabel(p, "Clicks", texts::Text(text::kClicks) + "0", at(100, 255), {140, 22}, 14);
    // The count lives inside the handler itself, hence mutable. It is raised before it is shown,
    // so the first click replaces the 0 with 1. The prefix is looked up again at each click.
    normal->onClick.AddListener([clicks, n = 0]() mutable {
        clicks->setText(texts::Text(text::kClicks) + std::to_string(++n));
    });
    Button* disabled = languageButton(p, "Disabled", text::kDisabled, at(255, 290), {140, 44});
    disabled->setInteractable(false);

    // Slider with a fill and a handle.
    RectTransform* sliderRect = createRect(p, "Slider", at(180, 220), {280, 18});
    sliderRect->node()->addBehaviour<Image>()->color = {0.15f, 0.2f, 0.3f, 1};
    RectTransform* fill = createRect(sliderRect->node(), "Fill", {0, 0}, {0, 0});
    fill->set({0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    fill->node()->addBehaviour<Image>()->color = {0.35f, 0.75f, 1, 1};
    Image* handle =
        createImage(sliderRect->node(), "Handle", {0, 0}, {30, 30}, {1, 1, 1, 1}, "ui_knob");
    auto* slider = sliderRect->node()->addBehaviour<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle->rectTransform();
    slider->targetGraphic = handle;
    TextLabel* sliderValue = createLabel(p, "SliderValue", "0.65", at(350, 220), {60, 22}, 14);
    slider->onValueChanged.AddListener([sliderValue](float v) {
        const int hundredths = static_cast<int>(v * 100 + 0.5f);
        sliderValue->setText("0." + std::string(hundredths < 10 ? "0" : "") +
                             std::to_string(hundredths));
    });
    // Set last, once the fill, the handle and the listener are in place. The label was created
    // with the same 0.65, so it agrees with the slider whether or not this call notifies the
    // listener.
    slider->setValue(0.65f);

    // Fills: horizontal, vertical and radial.
    Image* h = createImage(p, "FillH", at(100, 175), {140, 18}, {0.4f, 1, 0.5f, 1});
    // No fillMethod is set here, unlike on the next two images, so this one relies on the default
    // of Image.
    h->type = ImageType::Filled;
    h->setFillAmount(0.7f);
    // Created after the fill but of the same size and place, so it is moved to the start of the
    // panel's children; left in creation order, it would lie over the bar instead of behind it.
    createImage(p, "FillHBack", at(100, 175), {140, 18}, {1, 1, 1, 0.15f})
        ->node()
        ->setAsFirstSibling();
    Image* v = createImage(p, "FillV", at(195, 160), {18, 60}, {1, 0.8f, 0.3f, 1});
    v->type = ImageType::Filled;
    v->fillMethod = FillMethod::Vertical;
    v->setFillAmount(0.4f);
    Image* radial = createImage(p, "FillRadial", at(250, 160), {56, 56}, {1, 1, 1, 1}, "ui_knob");
    radial->type = ImageType::Filled;
    radial->fillMethod = FillMethod::Radial360;
    radial->setFillAmount(0.65f);
    languageLabel(p, "FillCaption", text::kFillAmount, at(170, 122), {200, 20}, 13);

    // Scroll view with a vertical layout that fits its content.
    RectTransform* view = createRect(p, "ScrollView", at(520, 105), {170, 170});
    view->node()->addBehaviour<Image>()->color = {0, 0, 0, 0.35f};
    // The rows are taller together than the view, so whatever sticks out has to be clipped.
    view->node()->addBehaviour<RectMask2D>();
    RectTransform* content = createRect(view->node(), "Content", {0, 0}, {170, 100});
    content->set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});
    auto* layout = content->node()->addBehaviour<VerticalLayoutGroup>();
    layout->padding = {8, 8, 6, 6};
    layout->spacing = 4;
    // Row heights can differ, so the content's height is left to the layout rather than to the 100
    // given above. Ten rows of 20 with nine gaps of 4 already make 236 before padding, against a
    // view 170 high, which leaves something to scroll.
    layout->fitContentHeight = true;
    for (int i = 1; i <= 10; ++i) {
        // Rows 3, 6 and 9 get an extra piece of text, so the list mixes short and long rows.
        TextLabel* row = createLabel(content->node(), "Row" + std::to_string(i),
                                     texts::Text(text::kRow) + std::to_string(i) +
                                         (i % 3 == 0 ? texts::Text(text::kLongRow) : std::string()),
                                     {0, 0}, {150, 20}, 15, TextAnchor::UpperLeft);
        row->color = i % 2 ? glm::vec4(1, 1, 1, 1) : glm::vec4(0.7f, 0.85f, 1, 1);
    }
    auto* scroll = view->node()->addBehaviour<ScrollRect>();
    scroll->content = content;
    // The layout is run by hand so that the content is arranged before the next line moves it by
    // 40, which shows the list already partly scrolled.
    layout->SetLayoutVertical();
    content->setAnchoredPosition({0, 40});
    languageLabel(p, "ScrollCaption", text::kScrollCaption, at(520, 10), {220, 18}, 12);

    // Animation flags driving tweens.
    const char* flags[] = {"Visible", "Active", "Lock", "Enabled", "Disappear", "Go"};
    for (int i = 0; i < 6; ++i) {
        // The centres run from 362 to 577 in steps of 43, so the last icon and its 54-wide caption
        // still end inside the 620-wide panel.
        Image* icon = createImage(p, std::string("Flag") + flags[i], at(362 + i * 43, 300),
                                  {34, 34}, {1, 1, 1, 1}, "block_core");
        auto* anim = icon->node()->addBehaviour<Animator>();
        // Every flag on, except "Enabled", which shows its off look (half faded).
        anim->SetBool(flags[i], std::string(flags[i]) != "Enabled");
        // Called after SetBool, so the icon starts in the final look of its flag instead of
        // partway through a tween.
        anim->finishTweens();
        createLabel(p, std::string("FlagCaption") + flags[i], flags[i], at(362 + i * 43, 274),
                    {54, 16}, 9);
    }

    // On-screen joystick, its handle pushed to the upper right.
    Image* base = createImage(p, "Joystick", at(380, 175), {100, 100}, {1, 1, 1, 1}, "ui_round");
    Image* knob = createImage(base->node(), "Handle", {0, 0}, {46, 46}, {1, 1, 1, 1}, "ui_knob");
    auto* stick = base->node()->addBehaviour<Joystick>();
    stick->handle = knob->rectTransform();
    // The knob lies over the middle of the base, while the Joystick and the EventTrigger sit on
    // the base. Taking the knob out of raycasts lets a press there reach them.
    knob->raycastTarget = false;
    // Moves only the knob's rectangle; no value is written to the Joystick here.
    knob->rectTransform()->setAnchoredPosition({22, 22});
    TextLabel* stickValue =
        createLabel(p, "JoystickValue", "x 0.00  y 0.00", at(380, 112), {120, 18}, 12);
    auto* trigger = base->node()->addBehaviour<EventTrigger>();
    trigger->add(EventTriggerType::PointerUp, [stickValue](PointerEventData&) {
        stickValue->setText(texts::Text(text::kReleased));
    });

    // Event trigger and drag handle: a draggable tag.
    Image* tag = createImage(p, "DragMe", at(60, 40), {90, 36}, {0.9f, 0.45f, 0.35f, 1});
    // The caption is as large as the tag, so it must not catch the pointer, or drags would not
    // start on the node that holds the DragTrigger.
    languageLabel(tag->node(), "Text", text::kDragMe, {0, 0}, {90, 36}, 14)->raycastTarget = false;
    auto* drag = tag->node()->addBehaviour<DragTrigger>();
    Node* tagNode = tag->node();
    // Adds the movement of each event to the current position, so the tag does not jump to centre
    // itself on the pointer. Its z stays as it was.
    drag->onDrag = [tagNode](PointerEventData& e) {
        tagNode->setPosition(tagNode->position() + glm::vec3(e.delta, 0));
    };
}

}  // namespace scenes::demo
