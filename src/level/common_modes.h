#pragma once
// The two modes of a level (shuttle: full speed, cruiser: time almost stopped while building),
// the dangerous controls that windows and dialogues hide, and the dissolve of the cruiser.
// They reach the camera, the build menu and the blocks, so the level bootstrap, which builds
// above those, implements them.

#include <optional>

#include "core/common_state.h"
#include "platform/task.h"

namespace Common {

/// With a value: ends in shuttle mode exactly when shuttle is true; without one: toggles.
/// Shows the controls of the new mode, points the camera and ramps time over 1 s of real
/// time to 1 (shuttle) or 0.01 (cruiser). Re-applies all of it even when the mode stays.
void ChangeMode(std::optional<bool> shuttle, bool playSound);

/// TargetValue is the wanted value of guiHidden; none toggles. Hiding remembers which of the
/// controls were shown, and restoring shows only those.
void ToggleDangerousGUI(std::optional<bool> TargetValue = std::nullopt);

/// Fades every block out (or back in) in steps over time seconds of game time, on
/// alwaysActiveMono; forward, it can also forbid loot and kill the enemies along the way.
void DissolveAllBlocks(float time, int steps, bool dissolveBack, bool handleLootBan,
                       bool KillAllEnemies);
platform::Task Dissolver(float time, int steps, bool dissolveBack, bool handleLootBan,
                         bool KillAllEnemies);

}  // namespace Common
