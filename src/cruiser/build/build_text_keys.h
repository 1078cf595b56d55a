#pragma once
// The texts of the answers the build, wire and sell tools give when they turn a press down.

#include "help/text_table.h"

namespace build::text {

inline constexpr texts::TextKey kCellTaken{"build.refusal.cellTaken"};
/// The build notice of the notification banner: the cell touches no block at all.
inline constexpr texts::TextKey kNothingToTouch{"build.notice"};
inline constexpr texts::TextKey kNeighbourMissing{"build.refusal.neighbourMissing"};
/// "{price}" stands for the price.
inline constexpr texts::TextKey kTooLittleMoney{"build.refusal.money"};
inline constexpr texts::TextKey kCoreNotForSale{"build.refusal.core"};
inline constexpr texts::TextKey kNoEnergyNode{"build.refusal.noEnergyNode"};
inline constexpr texts::TextKey kWireSameBlock{"build.refusal.wireSameBlock"};
inline constexpr texts::TextKey kWireAlreadyJoined{"build.refusal.wireJoined"};
/// "{length}" stands for the longest wire, in cells.
inline constexpr texts::TextKey kWireTooLong{"build.refusal.wireTooLong"};

inline constexpr texts::TextKey kAll[] = {kCellTaken,      kNothingToTouch,    kNeighbourMissing,
                                          kTooLittleMoney, kCoreNotForSale,    kNoEnergyNode,
                                          kWireSameBlock,  kWireAlreadyJoined, kWireTooLong};

}  // namespace build::text
