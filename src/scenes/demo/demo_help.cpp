#include <memory>

#include "core/common_state.h"
#include "help/simple_help_box.h"
#include "platform/clone.h"
#include "platform/ui/animator.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_builder.h"
#include "scenes/demo/demo_parts.h"

namespace scenes::demo {
namespace {

using namespace platform;
using platform::ui::createButton;
using platform::ui::createImage;
using platform::ui::createLabel;
using platform::ui::createRect;

std::shared_ptr<Template> keywordButtonTemplate() {
    auto t = std::make_shared<Template>();
    Node& root = t->prototype();
    root.setName("KeywordButton");
    root.addBehaviour<RectTransform>()->set({0, 1}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {200, 26});
    auto* image = root.addBehaviour<Image>();
    image->sprite = SpriteLibrary::instance().get("ui_button");
    image->type = ImageType::Sliced;
    image->pixelsPerUnitMultiplier = 1.6f;
    auto* button = root.addBehaviour<Button>();
    button->targetGraphic = image;
    RectTransform* text = platform::ui::createStretched(&root, "Text");
    auto* label = text->node()->addBehaviour<TextLabel>();
    label->fontSize = 13;
    label->alignment = TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return t;
}

SimpleHelp::SimpleHelpBox* helpBox(Node* canvas, const std::string& name, glm::vec2 centre) {
    Image* panel = createImage(canvas, name, centre, {305, 362}, {1, 1, 1, 1}, "ui_panel", {0, 0});
    Node* box = panel->node();
    auto* help = box->addBehaviour<SimpleHelp::SimpleHelpBox>();
    help->colorTags = {{{1, 0.85f, 0.2f, 1}, "yellow"}, {{0.4f, 0.75f, 1, 1}, "blue"},
                       {{1, 0.35f, 0.3f, 1}, "red"},    {{0.65f, 0.65f, 0.7f, 1}, "grey"},
                       {{0.8f, 0.45f, 1, 1}, "violet"}, {{0.4f, 1, 0.5f, 1}, "green"}};
    // Damage types: laser bullet, plasma, psy, physical, laser.
    help->damageColorsIndexes = {0, 4, 5, 3, 2};
    help->distanceBetweenColumns = 2.2f;
    help->keywordButtonPrefab = keywordButtonTemplate();

    RectTransform* content = createRect(box, "Content", {0, 0}, {305, 100});
    content->set({0, 1}, {1, 1}, {0.5f, 1}, {0, -4}, {0, 100});
    auto* layout = content->node()->addBehaviour<VerticalLayoutGroup>();
    layout->padding = {12, 12, 8, 8};
    layout->spacing = 5;
    RectTransform* textRect = createRect(content->node(), "Text", {0, 0}, {280, 40});
    textRect->setPivot({0.5f, 1});
    auto* text = textRect->node()->addBehaviour<TextLabel>();
    text->fontSize = 14;
    text->alignment = TextAnchor::UpperLeft;
    text->raycastTarget = false;
    textRect->node()->addBehaviour<LayoutElement>();
    help->textPrefab = text;

    Button* back = createButton(box, "Back", "<", {-28, -22}, {36, 28}, {1, 1});
    back->node()->addBehaviour<Animator>();
    back->onClick.AddListener([help] { help->ReturnToPrevious(); });
    help->backButton = back->node();

    SimpleHelp::KeyWord energy;
    energy.tag = "energy";
    energy.wordOnLanguages = {"Энергия", "Energy"};
    energy.connectedPage = SimpleHelp::LoadHelpText("keyword_energy");
    SimpleHelp::KeyWord armor;
    armor.tag = "armor";
    armor.wordOnLanguages = {"Броня", "Armor"};
    armor.connectedPage = SimpleHelp::LoadHelpText("keyword_armor");
    help->keywords = {energy, armor};
    layout->SetLayoutVertical();
    return help;
}

}  // namespace

void buildHelp(Node* canvas) {
    const std::string page = SimpleHelp::LoadHelpText("demo_weapon");
    const std::vector<float> damage{12, 0, 3.5f, 0, 7.25f};
    // The English box follows the current language; the Russian one gets its section
    // picked out beforehand.
    SimpleHelp::SimpleHelpBox* ru = helpBox(canvas, "HelpRu", {810, 188});
    SimpleHelp::SimpleHelpBox* en = helpBox(canvas, "HelpEn", {1120, 188});
    const Language before = Common::GetLanguage();
    Common::_language = Language::Rus;
    ru->startStep();
    ru->CreateHelpBox(ru->applyLanguage(page, Language::Rus), &damage, 2, 0, true, false);
    Common::_language = Language::Eng;
    en->startStep();
    en->CreateHelpBox(page, &damage, 2, 0, true, true);
    // One page deeper, so the back control shows.
    en->GoDeeper(en->keywords[0]);
    en->ReturnToPrevious();
    Common::_language = before;
}

}  // namespace scenes::demo
