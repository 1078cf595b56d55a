// The help box of the battle scene: the build menu's help button opens it for the selected
// item (the help text of its block or wire), or with the general building help.

#include <memory>

#include "combat/entity.h"
#include "core/common_state.h"
#include "cruiser/build/build_hooks.h"
#include "energy/wire.h"
#include "help/simple_help_box.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_builder.h"
#include "scenes/main/main_parts.h"

namespace scenes::main {
namespace {

using namespace platform;

constexpr glm::vec2 kBoxCentre{1080, 420};
constexpr glm::vec2 kBoxSize{330, 380};

/// Hands the build menu's help requests to the box while the scene lives.
class BuildHelpLink : public platform::Cloneable<BuildHelpLink> {
  public:
    std::string_view typeName() const override { return "BuildHelpLink"; }

    platform::Ref<SimpleHelp::SimpleHelpBox> box;

    void awake() override {
        platform::Ref<BuildHelpLink> self = this;
        BuildHooks::showItemHelp = [self](const platform::Node& prefabRoot, bool isWire) {
            if (BuildHelpLink* link = self.get()) link->show(describe(prefabRoot, isWire));
        };
        BuildHooks::showHelpText = [self](const std::string& text) {
            if (BuildHelpLink* link = self.get()) link->show(text);
        };
    }
    void onDestroy() override {
        BuildHooks::showItemHelp = nullptr;
        BuildHooks::showHelpText = nullptr;
    }

  private:
    static std::string describe(const platform::Node& root, bool isWire) {
        if (isWire) {
            const Wire* wire = root.getBehaviourInChildren<Wire>(true);
            return wire ? wire->description : std::string();
        }
        const Entity* entity = root.getBehaviourInChildren<Entity>(true);
        return entity ? entity->description : std::string();
    }
    void show(const std::string& text) {
        SimpleHelp::SimpleHelpBox* help = box.get();
        if (!help || text.empty()) return;
        help->ShowBox();
        help->CreateHelpBox(text, nullptr, 0, 0, false, true);
    }
};

std::shared_ptr<Template> keywordButtonTemplate() {
    auto t = std::make_shared<Template>();
    Node& root = t->prototype();
    root.setName("KeywordButton");
    root.addBehaviour<RectTransform>()->set({0, 1}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {220, 26});
    auto* image = root.addBehaviour<Image>();
    image->sprite = SpriteLibrary::instance().get("ui_button");
    image->type = ImageType::Sliced;
    image->pixelsPerUnitMultiplier = 1.6f;
    root.addBehaviour<Button>()->targetGraphic = image;
    RectTransform* text = platform::ui::createStretched(&root, "Text");
    auto* label = text->node()->addBehaviour<TextLabel>();
    label->fontSize = 13;
    label->alignment = TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return t;
}

}  // namespace

void buildHelp(platform::Scene& scene, MainParts& parts) {
    Image* panel = platform::ui::createImage(parts.canvas, "HelpBox", kBoxCentre, kBoxSize,
                                             {1, 1, 1, 1}, "ui_panel", {0, 0});
    Node* boxNode = panel->node();
    auto* help = boxNode->addBehaviour<SimpleHelp::SimpleHelpBox>();
    help->colorTags = {{{1, 0.85f, 0.2f, 1}, "yellow"}, {{0.4f, 0.75f, 1, 1}, "blue"},
                       {{1, 0.35f, 0.3f, 1}, "red"},    {{0.65f, 0.65f, 0.7f, 1}, "grey"},
                       {{0.8f, 0.45f, 1, 1}, "violet"}, {{0.4f, 1, 0.5f, 1}, "green"}};
    help->damageColorsIndexes = {0, 4, 5, 3, 2};
    help->distanceBetweenColumns = 2.2f;
    help->keywordButtonPrefab = keywordButtonTemplate();

    RectTransform* content =
        platform::ui::createRect(boxNode, "Content", {0, 0}, {kBoxSize.x, 100});
    content->set({0, 1}, {1, 1}, {0.5f, 1}, {0, -4}, {0, 100});
    auto* column = content->node()->addBehaviour<VerticalLayoutGroup>();
    column->padding = {12, 12, 8, 8};
    column->spacing = 5;
    RectTransform* textRect = platform::ui::createRect(content->node(), "Text", {0, 0}, {300, 40});
    textRect->setPivot({0.5f, 1});
    auto* text = textRect->node()->addBehaviour<TextLabel>();
    text->fontSize = 14;
    text->alignment = TextAnchor::UpperLeft;
    text->raycastTarget = false;
    textRect->node()->addBehaviour<LayoutElement>();
    help->textPrefab = text;

    Button* back = platform::ui::createButton(boxNode, "Back", "<", {-64, -22}, {36, 28}, {1, 1});
    back->onClick.AddListener([help] { help->ReturnToPrevious(); });
    help->backButton = back->node();
    Button* close = platform::ui::createButton(boxNode, "Close", "x", {-24, -22}, {36, 28}, {1, 1});
    close->onClick.AddListener([help] { help->HideBox(); });

    SimpleHelp::KeyWord energy;
    energy.tag = "energy";
    energy.wordOnLanguages = {"Энергия", "Energy"};
    energy.connectedPage = SimpleHelp::LoadHelpText("keyword_energy");
    SimpleHelp::KeyWord armor;
    armor.tag = "armor";
    armor.wordOnLanguages = {"Броня", "Armor"};
    armor.connectedPage = SimpleHelp::LoadHelpText("keyword_armor");
    help->keywords = {energy, armor};
    boxNode->setActive(false);

    auto* link = scene.createNode("BuildHelp")->addBehaviour<BuildHelpLink>();
    link->box = help;
    parts.helpBox = help;
}

}  // namespace scenes::main
