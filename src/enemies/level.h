#pragma once
// One authored campaign level: its waves and its place in the campaign chain.

#include <climits>
#include <string>
#include <vector>

#include "enemies/wave.h"
#include "help/multi_lang.h"

struct Level {
    /// The level also needs Common::LevelComplete (the boss's engine collected) to end.
    bool waitForCommonCompleteToEnd = false;
    std::vector<Wave> waves;
    /// The level's name as the progress file records it (the English one).
    std::string Name;
    /// Shown when the level starts, in the player's language; empty means "Level " and its
    /// number.
    MLString shownName;
    int ID = 0;
    int previousID = INT_MIN;
    /// Level handed to the spawner; -1 means the level's index in the campaign.
    int difficulty = -1;
    /// The story played before the level; none when empty.
    std::string storyContainer;
    /// The dialogue played a second after the level starts; none when empty.
    std::string introDialogue;
    /// The story played once the level is passed and no level follows it (the campaign's
    /// ending); none when empty.
    std::string endingStory;
};
