#pragma once
// The pieces of the battle scene, each built by its own file. The builders fill one shared
// record of what they made, and the scene builder hands it to the level bootstrap.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "combat/loot_templates.h"
#include "cruiser/catalog/block_catalog.h"
#include "help/text_table.h"
#include "help/two_language_ui.h"
#include "platform/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "shuttle/shuttle_content.h"

class BuildMenu;
class CameraController;
class CommonStuff;
class MyShip;
class RotateArrows;
class ShipSaver;
class UnistallBlock;
class WireBuilder;
namespace SimpleHelp {
class SimpleHelpBox;
}

namespace scenes::main {

/// Screen layout of the controls (canvas pixels, origin at the lower left). Input scripts
/// name the controls by path, so moving one here breaks no script.
namespace layout {
constexpr glm::vec2 kMoneyLabel{150, 690};
constexpr glm::vec2 kModeButton{1050, 685};
constexpr glm::vec2 kPauseButton{1200, 685};
constexpr glm::vec2 kOpenBuildButton{1200, 200};
constexpr glm::vec2 kRecentreButton{1200, 270};
constexpr glm::vec2 kUndoButton{1200, 330};
constexpr glm::vec2 kSellButton{80, 410};
constexpr glm::vec2 kWireToolsTop{80, 310};  // then 70 px lower each
constexpr float kWireToolStep = 70;
constexpr glm::vec2 kBuildPanel{640, 65};
constexpr glm::vec2 kBuildPanelSize{1280, 130};
constexpr glm::vec2 kFirstPageTab{70, 108};  // then 42 px lower each
constexpr float kPageTabStep = 42;
constexpr glm::vec2 kFirstItem{220, 70};  // then 110 px to the right each
constexpr float kItemStep = 110;
constexpr glm::vec2 kBuildButton{1185, 65};
constexpr glm::vec2 kHelpButton{1060, 95};
constexpr glm::vec2 kOfferBox{640, 560};
constexpr glm::vec2 kOfferAccept{580, 530};
constexpr glm::vec2 kOfferCancel{700, 530};
constexpr glm::vec2 kReverseOffer{640, 470};
constexpr glm::vec2 kPauseResume{640, 420};
constexpr glm::vec2 kPauseDissolve{640, 360};
constexpr glm::vec2 kPauseMenu{640, 300};
constexpr glm::vec2 kJoystick{160, 160};
constexpr glm::vec2 kFireButton{1140, 150};
constexpr glm::vec2 kGhostButton{1010, 110};
constexpr glm::vec2 kHealthBar{160, 640};
constexpr glm::vec2 kItemNotice{640, 560};
constexpr glm::vec2 kDialogueBox{640, 250};
constexpr glm::vec2 kDialogueBoxSize{760, 140};
constexpr glm::vec2 kUpgradeBigShipButton{360, 685};
constexpr glm::vec2 kUpgradeShuttleButton{900, 685};
}  // namespace layout

/// Ortho half height of the battle camera, in world units.
constexpr float kCameraSize = 6;

struct MainParts {
    catalog::BlockCatalog blocks;
    platform::Node* canvas = nullptr;
    CommonStuff* stuff = nullptr;
    CameraController* camera = nullptr;
    platform::Camera* mainCamera = nullptr;
    platform::Node* ship = nullptr;
    /// The player's shuttle, built from its content.
    MyShip* shuttle = nullptr;
    shuttle::ShuttleContent shuttleContent;
    /// Floating island: a rigid body without gravity at the root.
    std::shared_ptr<const platform::Template> island;
    BuildMenu* buildMenu = nullptr;
    RotateArrows* rotateArrows = nullptr;
    ShipSaver* shipSaver = nullptr;
    WireBuilder* wireBuilder = nullptr;
    UnistallBlock* seller = nullptr;
    SimpleHelp::SimpleHelpBox* helpBox = nullptr;
    /// Item loot tables by name, for the enemy kinds.
    combat::LootTables lootTables;
    /// Controls shown while the build menu is open.
    std::vector<platform::Node*> buildControls;
};

using texts::twoLanguageButton;
using texts::twoLanguageLabel;

/// The dark panel behind the scene's boxes, placed from the parent's lower-left corner.
platform::Image* darkPanel(platform::Node* parent, const std::string& name, glm::vec2 centre,
                           glm::vec2 size, float alpha = 0.95f);
/// The sound-effect source that outlives the scene; it must exist before the bootstrap
/// looks for it.
void buildSoundSource(platform::Scene& scene);
/// Camera rig, cruiser root with the core block, island template and the shuttle stand-in.
void buildWorld(platform::Scene& scene, MainParts& parts);
/// Build menu with its pages, items, check cells, rotation arrows and build button.
void buildConstruction(platform::Scene& scene, MainParts& parts);
/// Wire tool with its toggle group, and the sell tool with its offer and warning.
void buildTools(platform::Scene& scene, MainParts& parts);
/// The help box the build menu's help button opens.
void buildHelp(platform::Scene& scene, MainParts& parts);
/// Level driver, mob spawner and enemy kinds from content, the level label and the
/// to-hangar button of a finished level.
void buildLevel(platform::Scene& scene, MainParts& parts);
/// Money, mode and pause buttons, pause menu, death screen, console line, transition.
void buildHud(platform::Scene& scene, MainParts& parts);
/// The cruiser-mode helpers: undo (button and Ctrl+Z), recentre, and the refusal notice on
/// the build notification banner; tuned from content/cruiser/controls.json. After the HUD.
void buildCruiserHelpers(platform::Scene& scene, MainParts& parts);
/// The first-run hint and the energy readout of each network. After the cruiser helpers.
void buildGuidance(platform::Scene& scene, MainParts& parts);
/// The shuttle's controls: joystick, fire and ghost buttons, health bar, ghost countdown.
void buildShuttleHud(MainParts& parts);
/// The item archive and loot tables from content, installed into the item tables.
void buildItems(platform::Scene& scene, MainParts& parts);
/// The notice of a collected item; tapping it compares the item with the fitted one.
void buildItemNotice(platform::Scene& scene, MainParts& parts);
/// The in-level dialogue box, hidden until a dialogue plays. After the help box.
void buildDialogueBox(MainParts& parts);
/// The cruiser's and the shuttle's upgrade windows and the HUD buttons that open them. After
/// the world (the shuttle) and the HUD, so the windows lie over the controls.
void buildUpgradePanels(platform::Scene& scene, MainParts& parts);
/// A still enemy with kill money below the shuttle's start (the "ShuttleRange" scene).
void buildPracticeTarget(platform::Scene& scene);
/// Sets the cruiser drifting and turning (the developers' "DriftingCruiser" scene).
void buildCruiserDrift(platform::Scene& scene);
/// The controls are laid out on a 1280 x 720 screen from its lower-left corner; this moves
/// each onto the anchor of its nearest edge or corner, so on a wider or taller screen they
/// keep to the edges and move apart rather than off the screen or into each other.
void anchorToScreenEdges(platform::Node* canvas);

}  // namespace scenes::main
