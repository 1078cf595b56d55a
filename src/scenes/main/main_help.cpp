// The help box of the battle scene: the build menu's help button opens it for the selected
// item (the help text of its block or wire), or with the general building help.

#include <memory>

#include "combat/entity.h"
#include "core/common_state.h"
#include "cruiser/build/build_services.h"
#include "energy/wire.h"
#include "help/help_panel.h"
#include "help/simple_help_box.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_builder.h"
#include "scenes/main/main_parts.h"

namespace scenes::main {
namespace {

using namespace platform;

// Left of the right-hand buttons, between the console line below and the banners above,
// clear of them all; a long page scrolls.
constexpr glm::vec2 kBoxCentre{950, 403};
constexpr glm::vec2 kBoxSize{330, 338};

/// Shows the build menu's help requests in the box; the level installs it as the help display.
class BuildHelpLink : public platform::Cloneable<BuildHelpLink>, public HelpDisplay {
  public:
    std::string_view typeName() const override { return "BuildHelpLink"; }

    platform::Ref<SimpleHelp::SimpleHelpBox> box;

    void ShowItemHelp(const platform::Node& prefabRoot, bool isWire) override {
        show(describe(prefabRoot, isWire));
    }
    void ShowHelpText(const std::string& text) override { show(text); }

    // The box belongs to the build menu: it closes with the menu and on a switch to the
    // shuttle.
    // Other owners of the box (the pickup's comparison) keep theirs.
    void update() override {
        SimpleHelp::SimpleHelpBox* help = box.get();
        if (!help || !help->node()->activeSelf()) {
            shownText_.clear();
            return;
        }
        if (!shownText_.empty() && (!Common::isInBuildMenu || Common::IsLittleMode)) {
            help->HideBox();
            shownText_.clear();
        }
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
        // Asked again for what it shows, the box closes: "?" toggles it.
        if (help->node()->activeSelf() && text == shownText_) {
            help->HideBox();
            shownText_.clear();
            return;
        }
        help->ShowBox();
        help->CreateHelpBox(text, nullptr, 0, 0, false, true);
        shownText_ = text;
    }

    std::string shownText_;
};

}  // namespace

void buildHelp(platform::Scene& scene, MainParts& parts) {
    SimpleHelp::SimpleHelpBox* help =
        SimpleHelp::createHelpPanel(parts.canvas, "HelpBox", kBoxCentre, kBoxSize);
    Node* boxNode = help->node();
    Button* close = platform::ui::createButton(boxNode, "Close", "x", {-70, -22}, {36, 28}, {1, 1});
    close->onClick.AddListener([help] { help->HideBox(); });
    boxNode->setActive(false);

    auto* link = scene.createNode("BuildHelp")->addBehaviour<BuildHelpLink>();
    link->box = help;
    parts.helpBox = help;
}

}  // namespace scenes::main
