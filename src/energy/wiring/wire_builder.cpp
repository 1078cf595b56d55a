/*
 * Keeps the state of the wire tool: the active tool, the picked wire and what the build menu shows
 * meanwhile. awake registers the builder and binds it to the toggle group, whose events then lead
 * to SelectTool and DisableTools. Each short tap goes from update to OnTap, which fills
 * selectedWire; ReverseSelectedWire later acts on that pick. The build menu reaches the same
 * functions through the WireTool overrides.
 */
#include "energy/wiring/wire_builder.h"

#include "core/common_input.h"
#include "cruiser/build/build_menu.h"
#include "energy/wire_connection.h"
#include "platform/node.h"

// --- creation ------------------------------------------------------------------------------

void WireBuilder::awake() {
    Common::wireBuilder = this;
    bindToolGroup();
}

void WireBuilder::onDestroy() {
    // If another builder has registered itself in the meantime, its registration must stay.
    if (Common::wireBuilder.get() != this) return;
    Common::wireBuilder.reset();
}

void WireBuilder::bindToolGroup() {
    ToggleGroup* group = toolGroup.get();
    if (!group) return;
    // The listeners capture this Ref instead of a bare pointer and test it on every call, so an
    // event that arrives after the builder is gone does nothing.
    platform::Ref<WireBuilder> self = this;
    constexpr Tools order[] = {Tools::WireCutters, Tools::Reverse, Tools::MagnifyingGlass};
    if (group->onSelect.size() < group->toggles.size())
        group->onSelect.resize(group->toggles.size());
    // Stops at the shorter of the two lists: with five toggles only the first three get a tool,
    // with two the magnifying glass stays unbound.
    for (std::size_t k = 0; k < group->onSelect.size() && k < std::size(order); ++k) {
        const Tools tool = order[k];
        group->onSelect[k].AddListener([self, tool] {
            if (WireBuilder* builder = self.get()) builder->SelectTool(tool);
        });
    }
    group->onDeselectEverything.AddListener([self] {
        if (WireBuilder* builder = self.get()) builder->DisableTools();
    });
}

// --- the wire tool as the build menu sees it ---------------------------------------------

bool WireBuilder::WireToolSelected() const {
    return selectedTool != Tools::None;
}

void WireBuilder::DeselectWireTools() {
    DeselectAllTools();
}

bool WireBuilder::IsPointGood(Vector2Int cell) const {
    return isPointGood(cell);
}

void WireBuilder::SelectWirePoint() {
    SelectPoint();
}

void WireBuilder::SetWire(platform::LineRenderer* line) {
    wire = line;
}

void WireBuilder::ScaleWireAnimations(float factor) {
    // Zero would divide by zero in the branch below, and a negative factor would flip the
    // animation's sign.
    if (factor <= 0) return;
    if (factor >= 1) {
        SpeedUpWireAnimations(factor);
    } else {
        // SlowDownWireAnimations divides by its argument, so it gets the reciprocal: a factor of
        // 0.25 is passed as 4 and scales the wires by 0.25, which undoes an earlier factor of 4.
        SlowDownWireAnimations(1 / factor);
    }
}

// --- tools ---------------------------------------------------------------------------------

namespace {

/// Shows or hides the build menu's cell marker and check cells, and sets its build button.
void showCellSelection(bool shown) {
    BuildMenu* menu = Common::buildMenu.get();
    if (!menu) return;
    if (platform::Node* marker = menu->CellSelection.get()) marker->setActive(shown);
    for (const auto& cell : menu->checkingCells) {
        if (platform::SpriteRenderer* renderer = cell.get()) renderer->node()->setActive(shown);
    }
    if (platform::Button* button = menu->buildButton.get()) button->setInteractable(shown);
}

}  // namespace

void WireBuilder::SelectTool(Tools tool) {
    selectedTool = tool;
    showCellSelection(false);
}

void WireBuilder::DisableTools() {
    selectedTool = Tools::None;
    showCellSelection(true);
    HideReverseSelectedOffer();
}

void WireBuilder::DeselectAllTools() {
    if (ToggleGroup* group = toolGroup.get()) {
        group->DeselectAll();
    } else {
        // Without a group there is no toggle event to rely on, so the state is cleared directly.
        DisableTools();
    }
}

void WireBuilder::HideReverseSelectedOffer() {
    if (platform::Node* offer = reverseWireOffer.get()) offer->setActive(false);
    WireConnection::UnhighlightLast();
    selectedWire.reset();
}

void WireBuilder::ReverseSelectedWire() {
    // The picked wire may have gone since the tap, or have no connection; then only the highlight
    // is cleared. The pick itself is kept, so a second call turns the wire back.
    if (Wire* picked = selectedWire.get(); picked && picked->thisConnection) {
        picked->thisConnection->Reverse();
    }
    WireConnection::UnhighlightLast();
}

// --- each frame ----------------------------------------------------------------------------

void WireBuilder::update() {
    glm::vec2 tapped{0, 0};
    if (!Common::onShortClickout(tapped, 100, 0.2f)) return;
    OnTap(tapped);
}
