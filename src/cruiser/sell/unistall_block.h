#pragma once
// The sell tool, on its toggle button of the build controls: while it is on, a tap on a block
// opens an offer naming the block and the money it brings back (with a warning when the block
// holds others to the cruiser); the wire cutters hand it wires the same way. Accepting takes
// the block or wire off the cruiser and pays. The scene wires the button's click to
// ToggleState() and the offer's accept button to AcceptSell().

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/entity.h"
#include "cruiser/build/build_services.h"
#include "cruiser/sell/sell_text_keys.h"
#include "energy/wire.h"
#include "energy/wiring/wire_sell_offers.h"
#include "platform/behaviour.h"
#include "platform/clone.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"

class Block;

class UnistallBlock : public platform::Cloneable<UnistallBlock>,
                      public SellTool,
                      public WireSellOffers {
  public:
    std::string_view typeName() const override { return "UnistallBlock"; }

    enum class Modes : std::int32_t { Block = 0, Wire = 1 };

    /// Money the open offer pays.
    std::int32_t currentPrice = 0;
    /// The button on this object, found once.
    platform::Ref<platform::Button> btn;
    bool init = false;
    /// World point of the last tap.
    glm::vec2 touch{0, 0};
    /// The tool is on.
    bool selected = false;
    /// Button picture while the tool is on, and while it is off (taken from the button).
    std::shared_ptr<const platform::Sprite> HighlightedSprite;
    std::shared_ptr<const platform::Sprite> startSprite;
    platform::Ref<platform::Node> OfferBox;
    platform::Ref<platform::TextLabel> OfferText;
    /// Shown when the offered block holds other blocks to the cruiser.
    platform::Ref<platform::Node> WarningBox;
    /// Share of the build price paid back, in percent.
    float sellPricePercentFromStart = 80;
    std::vector<std::string> SELLtext = texts::Get(sell::text::kSell).textInLangs;
    std::vector<std::string> FORtext = texts::Get(sell::text::kFor).textInLangs;
    platform::Ref<Entity> SelectedEntity;
    platform::Ref<Wire> selectedWire;
    Modes mode = Modes::Block;

    void ToggleState() { ToggleState(std::optional<bool>{}); }
    void ToggleState(bool select) { ToggleState(std::optional<bool>{select}); }
    /// Hides the offer and the warning, then switches on, off, or (without a value) over.
    void ToggleState(std::optional<bool> select);
    void SetMode(Modes Mode) { mode = Mode; }
    void SetMode(int modeIndex) { mode = static_cast<Modes>(modeIndex); }

    /// Names and prices the selected wire or block and opens the offer box.
    void ShowOffer();
    void HideOffer();
    /// Takes the offered wire or block off the cruiser and pays the offer.
    void AcceptSell();
    void ShowWarning();
    void HideWarning();

    /// The work of a short tap at a world point while the tool is on.
    void OnTap(glm::vec2 worldPoint);

    /// The refund of an item: percent of its price, scaled by the health share, rounded to
    /// the nearest integer with halves to even.
    static std::int32_t Refund(float percent, std::int32_t price, float health, float maxHealth);
    /// Whether a block is the core block, which is never sold.
    static bool IsCore(const Block& block);
    /// A block that is still part of the cruiser and may be sold, or null.
    static Block* SellableBlock(Entity* entity);

    void awake() override;
    void onEnable() override;
    void update() override;
    void onDestroy() override;

    // The sell tool as the build menu and the wire tool see it.
    bool SellToolOn() const override;
    void ToggleSellTool(bool on) override;
    void HideSellOffer() override;
    void OfferWireForSale(Wire& wire) override;

  private:
    platform::Image* buttonImage() const;
    /// Closes an offer that cannot be made, so nothing stale stays open to accept.
    void dropOffer();
    void openOffer(const std::string& name, std::int32_t price);
};

namespace Common {
/// The sell tool of the running level; registered when it is created.
inline platform::Ref<UnistallBlock> blockUninstaller;
}  // namespace Common
