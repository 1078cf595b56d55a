/*
 * Holds what an upgrade window does with its rows: showing prices and levels, taking payment for
 * one more level, and switching the game's speed on opening and closing. ShowRows and BuyRow both
 * get the price from PriceAt at the row's current level, so the amount shown is the amount
 * charged.
 */
#include "progression/panels/upgrade_rows.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/common_log.h"
#include "core/common_state.h"
#include "core/common_time.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "progression/panels/panel_text_keys.h"

namespace panels {
namespace {
constexpr float kWindowTimeScale = 0.01f;
constexpr float kCruiserModeTimeScale = 0.01f;
}  // namespace

// Truncates toward zero, so 149.9 costs 149. Results outside the 32-bit range are clamped first,
// because converting them would be undefined, and NaN becomes the highest price.
std::int32_t PriceAt(const GradeFunction& price, std::int32_t level) {
    const float value = price.GetValue(level);
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    // As a float, kMax rounds up to 2147483648, so >= is needed to catch that value too.
    if (std::isnan(value) || value >= static_cast<float>(kMax)) return kMax;
    if (value <= static_cast<float>(kMin)) return kMin;
    return static_cast<std::int32_t>(value);
}

void ShowRows(std::span<const platform::Ref<platform::Node>> rows,
              std::span<const GradeFunction> prices, std::span<const std::int32_t> levels,
              std::int64_t money) {
    const std::string prefix = texts::Text(text::kLevel);
    // Stops at the shortest of the three lists, so a window with fewer nodes or functions than
    // levels shows just the rows it can fill.
    for (std::size_t i = 0; i < rows.size() && i < prices.size() && i < levels.size(); ++i) {
        platform::Node* row = rows[i].get();
        if (!row) continue;
        const std::int32_t price = PriceAt(prices[i], levels[i]);
        if (platform::Node* p = row->find("Price")) {
            if (auto* label = p->getBehaviour<platform::TextLabel>())
                label->setText(std::to_string(price));
        }
        if (platform::Node* v = row->find("Value")) {
            if (auto* label = v->getBehaviour<platform::TextLabel>())
                label->setText(prefix + std::to_string(levels[i]));
        }
        if (auto* button = row->getBehaviour<platform::Button>()) {
            // Money equal to the price is enough to enable the button.
            button->setInteractable(money >= static_cast<std::int64_t>(price));
        }
    }
}

bool BuyRow(std::vector<std::int32_t>* levels, int index, std::span<const GradeFunction> prices) {
    const auto row = static_cast<std::size_t>(index);
    // The sign is tested on index itself, since the cast turns a negative number into a huge one.
    if (!levels || index < 0 || row >= levels->size() || row >= prices.size()) {
        Common::DebugLogError(
            "ERROR TRYING TO BUY UPGRADE: GRADE INDEX DOES NOT EXIST OR GRADES WERE NOT LOADED");
        return false;
    }
    // Charged before the level rises: going from level 0 to 1 costs the price at 0. The other
    // order would charge for the level after.
    Common::SetMoney(Common::Money() - PriceAt(prices[row], (*levels)[row]));
    (*levels)[row] += 1;
    return true;
}

void SlowForWindow() {
    // A mode change's ramp would otherwise carry on towards its own speed behind the window.
    Common::timeStop.stop();
    Common::SetTimeScale(kWindowTimeScale);
}

// Takes the speed from the mode at closing time, not from a value remembered at opening: 1 in
// little mode, otherwise 0.01, the same as the window's own.
void RestoreAfterWindow() {
    Common::SetTimeScale(Common::IsLittleMode ? 1.0f : kCruiserModeTimeScale);
}

}  // namespace panels
