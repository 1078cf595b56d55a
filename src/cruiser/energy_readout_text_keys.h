#pragma once
// The texts of the energy readout: one line per network and the warning of a split network.

#include "help/text_table.h"

namespace readout::text {

/// "{makes}", "{holds}", "{room}" and "{spends}" are filled in.
inline constexpr texts::TextKey kNetwork{"energy.readout.network"};
/// "{starving}" is filled in.
inline constexpr texts::TextKey kStarving{"energy.readout.starving"};
inline constexpr texts::TextKey kSplit{"energy.readout.split"};

inline constexpr texts::TextKey kAll[] = {kNetwork, kStarving, kSplit};

}  // namespace readout::text
