/*
 * Builds the node tree of a help box in code and wires it to a SimpleHelpBox: panel, clipped
 * scroll view, growing content, text label and back button. The box later finds the layout as the
 * parent of the text label and adds keyword buttons and table columns beside that label, so the
 * text must stay a direct child of the content node.
 */
#include "help/help_panel.h"

#include <memory>

#include "platform/clone.h"
#include "platform/render/sprite.h"
#include "platform/ui/animator.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_builder.h"

namespace SimpleHelp {
namespace {

using namespace platform;

constexpr float kPadding = 12;
/// Text size of the page and its keyword buttons: 16 pixels on a 720-line screen, the
/// smallest that reads well on a phone; the canvas scales it with the screen.
constexpr int kFontSize = 16;

// The prototype is cloned for each keyword found in a page; its label has no text until the box
// writes the word.
std::shared_ptr<Template> keywordButtonTemplate(float width) {
    auto t = std::make_shared<Template>();
    Node& root = t->prototype();
    root.setName("KeywordButton");
    root.addBehaviour<RectTransform>()->set({0, 1}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {width, 30});
    auto* image = root.addBehaviour<Image>();
    image->sprite = SpriteLibrary::instance().get("ui_button");
    image->type = ImageType::Sliced;
    image->pixelsPerUnitMultiplier = 1.6f;
    root.addBehaviour<Button>()->targetGraphic = image;
    RectTransform* text = platform::ui::createStretched(&root, "Text");
    auto* label = text->node()->addBehaviour<TextLabel>();
    label->fontSize = kFontSize;
    label->alignment = TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return t;
}

// Loads the page text at once, when the panel is built. The word is taken in every language, and
// the choice among them is left to getWord when a button is made.
KeyWord keyword(const std::string& tag, const texts::TextKey& caption, const std::string& page) {
    KeyWord word;
    word.tag = tag;
    word.wordOnLanguages = texts::Get(caption).textInLangs;
    word.connectedPage = LoadHelpText(page);
    return word;
}

}  // namespace

SimpleHelpBox* createHelpPanel(Node* canvas, const std::string& name, glm::vec2 centre,
                               glm::vec2 size) {
    Image* panel =
        platform::ui::createImage(canvas, name, centre, size, {1, 1, 1, 1}, "ui_panel", {0, 0});
    Node* box = panel->node();
    auto* help = box->addBehaviour<SimpleHelpBox>();
    // The order matters: damageColorsIndexes below holds positions in this list, so its second
    // entry, 4, picks violet.
    help->colorTags = {{{1, 0.85f, 0.2f, 1}, "yellow"}, {{0.4f, 0.75f, 1, 1}, "blue"},
                       {{1, 0.35f, 0.3f, 1}, "red"},    {{0.65f, 0.65f, 0.7f, 1}, "grey"},
                       {{0.8f, 0.45f, 1, 1}, "violet"}, {{0.4f, 1, 0.5f, 1}, "green"}};
    // Damage types: laser bullet, plasma, psy, physical, laser.
    help->damageColorsIndexes = {0, 4, 5, 3, 2};
    // CreateTable multiplies this by 50, so columns stand 110 units apart.
    help->distanceBetweenColumns = 2.2f;
    help->keywordButtonPrefab = keywordButtonTemplate(size.x - 105);

    // A long page (a turret's stats) scrolls inside the box instead of running out of it.
    RectTransform* view = platform::ui::createStretched(box, "View", 4);
    view->node()->addBehaviour<RectMask2D>();
    auto* scroll = view->node()->addBehaviour<ScrollRect>();
    RectTransform* content =
        platform::ui::createRect(view->node(), "Content", {0, 0}, {size.x, 100});
    // Pinned to the top edge with the pivot there, so that a taller page grows downwards.
    content->set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});
    scroll->content = content;
    auto* layout = content->node()->addBehaviour<VerticalLayoutGroup>();
    layout->padding = {kPadding, kPadding, 8, 8};
    layout->spacing = 5;
    layout->fitContentHeight = true;
    RectTransform* textRect =
        platform::ui::createRect(content->node(), "Text", {0, 0}, {size.x - 25, 40});
    textRect->setPivot({0.5f, 1});
    auto* text = textRect->node()->addBehaviour<TextLabel>();
    text->fontSize = kFontSize;
    text->alignment = TextAnchor::UpperLeft;
    text->raycastTarget = false;
    textRect->node()->addBehaviour<LayoutElement>();
    // This label both shows the page and is cloned for table columns.
    help->textPrefab = text;

    Button* back = platform::ui::createButton(box, "Back", "<", {-28, -22}, {36, 28}, {1, 1});
    back->node()->addBehaviour<Animator>();  // slides in and out as pages deepen
    back->onClick.AddListener([help] { help->ReturnToPrevious(); });
    help->backButton = back->node();

    // The tag energy turns an <energy> mark in a page into a button that opens the text
    // help/keyword_energy.txt.
    help->keywords = {keyword("energy", text::kKeywordEnergy, "keyword_energy"),
                      keyword("armor", text::kKeywordArmor, "keyword_armor")};
    layout->SetLayoutVertical();
    return help;
}

}  // namespace SimpleHelp
