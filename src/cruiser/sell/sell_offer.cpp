// The offer of the sell tool: its price and question, and the sale itself.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/common_log.h"
#include "core/common_state.h"
#include "core/services/service.h"
#include "cruiser/block.h"
#include "cruiser/block_registry.h"
#include "cruiser/build/build_item.h"
#include "cruiser/cell_map.h"
#include "cruiser/layout/ship_saver.h"
#include "cruiser/mother_block.h"
#include "cruiser/sell/unistall_block.h"
#include "energy/energy_manager.h"
#include "energy/wire_connection.h"
#include "help/multi_lang.h"
#include "help/simple_help_box.h"
#include "platform/node.h"

namespace {

const std::string& byLanguage(const std::vector<std::string>& texts) {
    static const std::string none;
    const auto index = static_cast<std::size_t>(Common::GetLanguage());
    return index < texts.size() ? texts[index] : none;
}

/// The name the help box reads from the description's first line in the player's language;
/// without a help box or such a line, the item's own name; "404", as the help box says, when
/// neither has one.
std::string offerName(const std::string& description, const BuildItem& item) {
    if (const SimpleHelp::SimpleHelpBox* help = Common::helpBox.get()) {
        std::string name = help->GetNameByDescription(description);
        if (!name.empty() && name != "404") return name;
    }
    if (const MultiLangText* name = item.multiLangName.get()) {
        const std::string& text = byLanguage(name->textInLanguages);
        if (!text.empty()) return text;
    }
    return "404";
}

bool registered(const std::shared_ptr<WireConnection>& connection) {
    return connection && std::ranges::find(EnergyManager::wireConnections, connection) !=
                             EnergyManager::wireConnections.end();
}

}  // namespace

// --- prices --------------------------------------------------------------------------------

std::int32_t UnistallBlock::Refund(float percent, std::int32_t price, float health,
                                   float maxHealth) {
    float value = percent * static_cast<float>(price) / 100;
    // Without a maximum there is no wear to scale by: the item sells as if whole.
    if (maxHealth > 0) value = value * health / maxHealth;
    const float rounded = std::nearbyint(value);  // halves to even
    if (std::isnan(rounded)) return 0;
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(static_cast<double>(rounded), low, high));
}

bool UnistallBlock::IsCore(const Block& block) {
    return dynamic_cast<const MotherBlock*>(&block) || block.def.ID == CellMap::MotherBlockID ||
           Common::motherBlock.get() == &block;
}

Block* UnistallBlock::SellableBlock(Entity* entity) {
    auto* block = dynamic_cast<Block*>(entity);
    if (!block || IsCore(*block) || block->killed || block->state->isFloating) return nullptr;
    const bool attached = std::ranges::find(Common::AllBlocks, block) != Common::AllBlocks.end();
    return attached ? block : nullptr;
}

// --- the offer -----------------------------------------------------------------------------

void UnistallBlock::ShowOffer() {
    if (mode == Modes::Wire) {
        Wire* wire = selectedWire.get();
        if (!wire) return;
        const BuildItem* item = Common::GetBuildItemByID(wire->WireBlockID);
        if (!item) {
            dropOffer();
            return;
        }
        if (wire->thisConnection) wire->thisConnection->HighlightOne();
        openOffer(offerName(wire->description, *item),
                  Refund(sellPricePercentFromStart, item->price, 1, 1));
        return;
    }
    auto* block = dynamic_cast<Block*>(SelectedEntity.get());
    // The core is never offered; an offer already open stays as it is.
    if (!block || IsCore(*block)) return;
    const BuildItem* item = Common::GetBuildItemByID(block->def.ID);
    if (!item) {
        dropOffer();
        return;
    }
    openOffer(offerName(block->description, *item),
              Refund(sellPricePercentFromStart, item->price, block->Health(), block->MaxHealth));
}

void UnistallBlock::openOffer(const std::string& name, std::int32_t price) {
    currentPrice = price;
    if (platform::Node* box = OfferBox.get()) box->setActive(true);
    if (platform::TextLabel* text = OfferText.get()) {
        text->setText(byLanguage(SELLtext) + " \"" + name + "\" " + byLanguage(FORtext) + " " +
                      std::to_string(currentPrice) + "?");
    }
}

void UnistallBlock::dropOffer() {
    HideOffer();
    HideWarning();
    // Nothing may be accepted for an offer that was never made.
    SelectedEntity.reset();
    selectedWire.reset();
    currentPrice = 0;
}

void UnistallBlock::HideOffer() {
    if (platform::Node* box = OfferBox.get()) box->setActive(false);
    if (mode != Modes::Wire) return;
    if (Wire* wire = selectedWire.get(); wire && wire->thisConnection) {
        wire->thisConnection->UnHighlight();
    }
}

// --- the sale ------------------------------------------------------------------------------

void UnistallBlock::AcceptSell() {
    BuildHistory& history = services::service<BuildHistory>();
    bool sold = false;
    if (mode == Modes::Wire) {
        const Wire* wire = selectedWire.get();
        const std::shared_ptr<WireConnection> connection = wire ? wire->thisConnection : nullptr;
        if (registered(connection)) {
            history.BeforeWireSale(connection);
            connection->Destroy();
            sold = true;
        }
    } else if (Block* block = SellableBlock(SelectedEntity.get())) {
        history.BeforeBlockSale(*block);
        block->Uninstall(true, false, false, false);
        sold = true;
    }
    // Whatever went in the meantime (shot down, already sold, cut off) is not paid for.
    if (sold) {
        Common::SetMoney(Common::Money() + currentPrice);
        history.Sold(currentPrice);
    } else {
        Common::DebugLogWarning("Nothing left to sell; the offer is closed unpaid");
    }
    HideOffer();
    HideWarning();
}
