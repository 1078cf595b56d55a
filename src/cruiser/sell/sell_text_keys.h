#pragma once
// The texts of the sell offer's question.

#include "help/text_table.h"

namespace sell::text {

inline constexpr texts::TextKey kSell{"sell.offer.sell"};
inline constexpr texts::TextKey kFor{"sell.offer.for"};

inline constexpr texts::TextKey kAll[] = {kSell, kFor};

}  // namespace sell::text
