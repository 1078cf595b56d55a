// The tools beside the build menu: the wire tool with its toggle group (cutters, reverse,
// magnifier) and its marker and reverse offer, and the sell tool with its offer box and the
// load-bearing warning.

#include <memory>
#include <string>

#include "cruiser/build/build_menu.h"
#include "cruiser/sell/unistall_block.h"
#include "energy/power_node.h"
#include "energy/wiring/wire_builder.h"
#include "help/multi_lang.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_builder.h"
#include "presentation/hud_controls.h"
#include "scenes/main/main_parts.h"
#include "scenes/main/main_text_keys.h"

namespace scenes::main {
namespace {

using platform::Node;
using platform::ui::createImage;
using platform::ui::createLabel;
using platform::ui::createStretched;

/// Depth of every wire: in front of the blocks.
constexpr float kWiresZ = -0.5f;

/// Occupancy codes of the blocks that carry an energy node: a wire may end only on those.
NumberEnumeration energyAnchors(const catalog::BlockCatalog& blocks) {
    // The catalog's prototypes are inspected directly, so no block has to be instantiated to learn
    // whether it carries a PowerNode.
    std::vector<int> codes;
    for (const catalog::CatalogEntry& e : blocks.blocks) {
        // An entry may have no prefab; the first test skips it before prototype() would go through
        // a null pointer.
        if (e.prefab && e.prefab->prototype().getBehaviourInChildren<PowerNode>(true)) {
            codes.push_back(e.id);
        }
    }
    return NumberEnumeration({}, codes);
}

// Needs parts.canvas, parts.blocks and parts.buildMenu set beforehand. The toggles go under the
// shared controls node, the reverse offer straight under the canvas, and the WireBuilder on a
// scene node of its own.
void buildWireTool(platform::Scene& scene, Node* controls, MainParts& parts) {
    Node* builderNode = scene.createNode("WireBuilder");
    auto* builder = builderNode->addBehaviour<WireBuilder>();
    parts.wireBuilder = builder;
    builder->wiresZ = kWiresZ;
    builder->GoodAnchors = energyAnchors(parts.blocks);

    // One marker node is made up front and lent to the builder as its Selection. It starts
    // inactive, as no wire has been started yet.
    Node* first = scene.createNode("WireStart");
    auto* sprite = first->addBehaviour<platform::SpriteRenderer>();
    sprite->sprite = platform::SpriteLibrary::instance().get("wire_marker");
    sprite->sortingOrder = 32;
    first->setActive(false);
    builder->Selection = first;

    Node* groupNode = createStretched(controls, "WireTools")->node();
    auto* group = groupNode->addBehaviour<ToggleGroup>();
    const char* icons[] = {"tool_cutters", "tool_reverse", "tool_magnifier"};
    // Node names, which input scripts address; the captions come from the texts.
    const char* names[] = {"Cutters", "Reverse", "Magnifier"};
    const texts::TextKey* captions[] = {&text::kToolCutters, &text::kToolReverse,
                                        &text::kToolMagnifier};
    // The index k ties everything together: icon, node name, caption, place in group->toggles and
    // the argument of Select. Reordering one array without the others would make a button show one
    // tool and choose another.
    for (int k = 0; k < 3; ++k) {
        // Each tool sits one step below the previous: k = 0 is at kWireToolsTop, k = 2 two steps
        // lower.
        const glm::vec2 at = layout::kWireToolsTop - glm::vec2{0, layout::kWireToolStep * k};
        platform::Image* toggle = createImage(groupNode, std::string("Tool_") + names[k], at,
                                              {60, 60}, {1, 1, 1, 1}, icons[k], {0, 0});
        group->toggles.emplace_back(toggle);
        auto* button = toggle->node()->addBehaviour<platform::Button>();
        // k is captured by value because the loop variable is gone by the time of a press; the
        // group pointer is copied for the same reason.
        button->onClick.AddListener([group, k] { group->Select(k); });
        twoLanguageLabel(groupNode, std::string("ToolName_") + names[k], *captions[k],
                         at + glm::vec2{88, 0}, {110, 24}, 16)
            ->alignment = platform::TextAnchor::MiddleLeft;
    }
    builder->toolGroup = group;

    // The offer hangs on the canvas, not on the controls node, so hiding the controls does not
    // hide it. That is why it is registered with the build menu separately below.
    Node* offer = createStretched(parts.canvas, "ReverseOffer")->node();
    darkPanel(offer, "Back", layout::kReverseOffer, {320, 60});
    platform::Button* reverse =
        twoLanguageButton(offer, "Reverse", text::kReverseOfferReverse,
                          layout::kReverseOffer - glm::vec2{70, 0}, {130, 40});
    reverse->onClick.AddListener([builder] { builder->ReverseSelectedWire(); });
    platform::Button* cancel =
        twoLanguageButton(offer, "Cancel", text::kReverseOfferCancel,
                          layout::kReverseOffer + glm::vec2{70, 0}, {110, 40});
    cancel->onClick.AddListener([builder] { builder->HideReverseSelectedOffer(); });
    offer->setActive(false);
    builder->reverseWireOffer = offer;
    // Goes into hideOnly, while the controls node goes into HideShowStuff: an offer belongs to a
    // chosen wire and should not appear just because the menu opens.
    parts.buildMenu->hideOnly.emplace_back(offer);
}

void buildSellTool(Node* controls, MainParts& parts) {
    platform::Image* picture = createImage(controls, "SellButton", layout::kSellButton, {70, 70},
                                           {1, 1, 1, 1}, "tool_sell", {0, 0});
    twoLanguageLabel(controls, "SellName", text::kSellTool, layout::kSellButton + glm::vec2{0, -47},
                     {110, 24}, 16);
    Node* node = picture->node();
    auto* button = node->addBehaviour<platform::Button>();
    // The node is switched off before UnistallBlock is added and on again at the end of the
    // function, so the seller is not active while its sprite, text and boxes are still unset.
    node->setActive(false);
    auto* seller = node->addBehaviour<UnistallBlock>();
    parts.seller = seller;
    button->onClick.AddListener([seller] { seller->ToggleState(); });
    seller->HighlightedSprite = platform::SpriteLibrary::instance().get("tool_sell_on");

    Node* offer = createStretched(parts.canvas, "SellOffer")->node();
    darkPanel(offer, "Back", layout::kOfferBox, {520, 130});
    // Created empty: the seller holds the label as OfferText and supplies the question for the
    // block at hand.
    platform::TextLabel* question =
        createLabel(offer, "Question", "", layout::kOfferBox + glm::vec2{0, 30}, {500, 40}, 18,
                    platform::TextAnchor::MiddleCenter, {0, 0});
    seller->OfferText = question;
    platform::Button* accept =
        twoLanguageButton(offer, "Accept", text::kSellAccept, layout::kOfferAccept, {100, 40});
    accept->onClick.AddListener([seller] { seller->AcceptSell(); });
    platform::Button* cancel =
        twoLanguageButton(offer, "Cancel", text::kSellCancel, layout::kOfferCancel, {100, 40});
    // The offer and the warning are separate nodes, so cancelling has to take down both; hiding
    // the offer alone would leave the warning on screen.
    cancel->onClick.AddListener([seller] {
        seller->HideOffer();
        seller->HideWarning();
    });
    offer->setActive(false);
    seller->OfferBox = offer;

    // Placed just above the offer box: that box is 130 high and reaches 65 above its centre, while
    // this strip, 50 high and centred 100 above, starts at 75, leaving a gap of 10.
    Node* warning = createStretched(parts.canvas, "SellWarning")->node();
    createImage(warning, "Back", layout::kOfferBox + glm::vec2{0, 100}, {520, 50},
                {0.45f, 0.08f, 0.06f, 0.95f}, "ui_panel", {0, 0});
    twoLanguageLabel(warning, "Text", text::kSellWarning, layout::kOfferBox + glm::vec2{0, 100},
                     {500, 40}, 16);
    warning->setActive(false);
    seller->WarningBox = warning;
    parts.buildMenu->hideOnly.emplace_back(offer);
    parts.buildMenu->hideOnly.emplace_back(warning);
    node->setActive(true);
}

}  // namespace

// Expects the canvas, the block catalog and the build menu to be in parts already, and fills in
// parts.wireBuilder and parts.seller.
void buildTools(platform::Scene& scene, MainParts& parts) {
    // Shown with the build menu.
    Node* controls = createStretched(parts.canvas, "BuildTools")->node();
    buildWireTool(scene, controls, parts);
    buildSellTool(controls, parts);
    // One registration covers the buttons and labels of both tools, as they are children of this
    // node.
    parts.buildMenu->HideShowStuff.emplace_back(controls);
    controls->setActive(false);
}

}  // namespace scenes::main
