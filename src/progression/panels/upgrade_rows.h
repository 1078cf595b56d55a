#pragma once
// What the two upgrade windows share: the rows of price, level and buy button, the purchase
// with money, and the opening and closing at 1 % speed.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/node.h"
#include "progression/grade_function.h"

namespace panels {

/// The price at a level: the function's value truncated towards zero, held within the 32-bit
/// range (a value that is not a number reads as the highest price).
std::int32_t PriceAt(const GradeFunction& price, std::int32_t level);

/// Shows each row: its "Price" child the price of the next level, its "Value" child "lvl. " and
/// the level; its button is interactable while money reaches the price. Rows past the end of
/// prices or levels are left alone.
void ShowRows(std::span<const platform::Ref<platform::Node>> rows,
              std::span<const GradeFunction> prices, std::span<const std::int32_t> levels,
              std::int64_t money);

/// Buys the next level of a row: the price at the current level leaves Common::Money, the level
/// grows by one. False (and logged) when no levels are loaded (null) or there is no such row.
bool BuyRow(std::vector<std::int32_t>* levels, int index, std::span<const GradeFunction> prices);

/// Slows the game to 1 % while a window is open; a time ramp under way stops here.
void SlowForWindow();
/// Back to the mode's own speed: full in shuttle mode, 1 % in cruiser mode.
void RestoreAfterWindow();

}  // namespace panels
