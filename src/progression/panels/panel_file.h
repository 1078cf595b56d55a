#pragma once
// The files of the two upgrade windows, one array of levels each. An empty name stands for the
// mode's own file: the endless run and the campaign keep their levels apart.

#include <string>
#include <string_view>

#include "persistence/stored/grade_levels.h"

namespace panels {

/// The endless run's shuttle file. It is not the grade tree's "upgrades.save", whose root is a
/// record of another kind.
inline constexpr std::string_view kShuttleEndlessFileName = "shuttleUpgrades.save";

/// The cruiser window's file in the current mode when name is empty, else name.
std::string_view BigShipFileName(std::string_view name);
/// The shuttle window's file in the current mode when name is empty, else name.
std::string_view ShuttleFileName(std::string_view name);

/// Reads a window's file (the mode's own when name is empty). A missing file warns and gives
/// all levels 0; so does a damaged one or one of another kind, which is first moved aside
/// (nothing in it is lost) and reported. A short record is padded with zeros and negative
/// levels read as 0.
BigShipUpgrades LoadBigShipUpgrades(std::string_view name);
ShuttleUpgrades LoadShuttleUpgrades(std::string_view name);

/// Writes a window's file (the mode's own when name is empty); false (logged, the old file
/// kept) when the write failed.
bool SaveUpgrades(const BigShipUpgrades& levels, std::string_view name);
bool SaveUpgrades(const ShuttleUpgrades& levels, std::string_view name);

/// Deletes exactly the named file; false when there was none.
bool DeleteUpgradesFile(std::string_view fileName);

}  // namespace panels
