#pragma once
// When the upgrade windows' levels reach their files. Levels are bought with the level's money,
// so they are kept exactly when that money is: when the level's record or the endless run is
// stored. Saving at every purchase let a player buy, restart the level with its stored money
// and buy again.

namespace panels {

/// Writes the levels both windows hold to the current mode's files; windows not loaded in this
/// level are left alone.
void SaveBoughtLevels();

}  // namespace panels
