/*
 * Writes whichever windows' levels are loaded through SaveUpgrades, whose empty name picks the
 * file of the mode at that moment.
 */
#include "progression/panels/bought_levels.h"

#include "progression/panels/panel_file.h"
#include "progression/panels/upgrade_big_ship.h"
#include "progression/panels/upgrade_shuttle.h"

namespace panels {

void SaveBoughtLevels() {
    if (UpgradeBigShip::currentGrades) SaveUpgrades(*UpgradeBigShip::currentGrades, "");
    if (UpgradeShuttle::currentGrades) SaveUpgrades(*UpgradeShuttle::currentGrades, "");
}

}  // namespace panels
