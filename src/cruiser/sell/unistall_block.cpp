#include "cruiser/sell/unistall_block.h"

#include "core/common_grid.h"
#include "core/common_input.h"
#include "core/services/service.h"
#include "cruiser/block.h"
#include "cruiser/block_registry.h"
#include "energy/wiring/wire_builder.h"
#include "platform/node.h"
#include "platform/ui/graphic.h"

// --- creation ------------------------------------------------------------------------------

void UnistallBlock::awake() {
    selected = false;
    Common::blockUninstaller = this;
}

void UnistallBlock::onEnable() {
    if (!init) {
        btn = node()->getBehaviour<platform::Button>();
        if (btn) {
            if (const platform::Image* image = buttonImage()) startSprite = image->sprite;
            init = true;
        }
    }
    ToggleState(false);
}

void UnistallBlock::onDestroy() {
    if (Common::blockUninstaller.get() != this) return;
    Common::blockUninstaller.reset();
}

// --- the sell tool as the build menu and the wire tool see it ----------------------------

bool UnistallBlock::SellToolOn() const {
    return selected;
}

void UnistallBlock::ToggleSellTool(bool on) {
    ToggleState(on);
}

void UnistallBlock::HideSellOffer() {
    HideWarning();
    HideOffer();
}

void UnistallBlock::OfferWireForSale(Wire& wire) {
    // A warning left from a block offer says nothing about a wire.
    HideWarning();
    selectedWire = &wire;
    SetMode(Modes::Wire);
    ShowOffer();
}

platform::Image* UnistallBlock::buttonImage() const {
    const platform::Button* button = btn.get();
    if (!button) return nullptr;
    if (auto* image = dynamic_cast<platform::Image*>(button->targetGraphic.get())) return image;
    return button->node()->getBehaviour<platform::Image>();
}

// --- switching -----------------------------------------------------------------------------

void UnistallBlock::ToggleState(std::optional<bool> select) {
    HideWarning();
    HideOffer();
    selected = select.value_or(!selected);
    platform::Image* image = buttonImage();
    if (selected) {
        if (WireBuilder* wires = Common::wireBuilder.get();
            wires && wires->selectedTool != WireBuilder::Tools::None) {
            wires->DeselectAllTools();
        }
        if (image) {
            // Switching on twice must not take the highlighted picture for the normal one.
            if (image->sprite != HighlightedSprite) startSprite = image->sprite;
            image->sprite = HighlightedSprite;
        }
    } else if (image) {
        image->sprite = startSprite;
    }
}

void UnistallBlock::ShowWarning() {
    if (platform::Node* box = WarningBox.get()) box->setActive(true);
}

void UnistallBlock::HideWarning() {
    if (platform::Node* box = WarningBox.get()) box->setActive(false);
}

// --- tapping -------------------------------------------------------------------------------

void UnistallBlock::update() {
    if (!selected) return;
    if (Common::onShortClickout(touch, 100, 0.2f)) OnTap(touch);
}

void UnistallBlock::OnTap(glm::vec2 worldPoint) {
    touch = worldPoint;
    const platform::Node* found =
        Common::FindTransformByCell(Common::WorldToCell({worldPoint.x, worldPoint.y, 0}));
    Entity* entity = found ? found->getBehaviourInChildren<Entity>() : nullptr;
    if (!entity || !entity->Player) return;
    // What cannot be sold (the core block above all) leaves the selection and an open offer
    // as they were, so accepting that offer still sells the block it names.
    Block* block = SellableBlock(entity);
    if (!block) {
        // The one refusal a player meets here: say so, and leave everything else as it was.
        if (const auto* core = dynamic_cast<const Block*>(entity); core && IsCore(*core)) {
            services::service<RefusalDisplay>().Refuse(Refusal::CoreNotForSale,
                                                       core->state->coordinate);
        }
        return;
    }

    if (mode == Modes::Wire) HideOffer();  // ends the wire's highlight
    mode = Modes::Block;
    SelectedEntity = entity;
    ShowOffer();
    if (!SelectedEntity) return;  // no offer could be made
    // The warning belongs to this block alone: an earlier block's warning goes.
    if (block->IsBasicStructure()) {
        ShowWarning();
    } else {
        HideWarning();
    }
}
