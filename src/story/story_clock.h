#pragma once
// The story clock: real time that a story can freeze for a while (the opening of the story
// scene, the noise between frames), so no text types on meanwhile.

#include <optional>

namespace Story::StoryStuff {

inline float lastGetTime = 0;
inline float stopTimeLeft = 0;
inline float totalStopTime = 0;
/// Whether the selected level's story was watched before; unset until asked.
inline std::optional<bool> wasStoryWatched;

/// Real seconds since start, less every frozen stretch. A stop ends at the first read after it
/// has run out, so it may run slightly longer than asked.
float time();
/// Freezes the clock for seconds from now.
void StopTimeFor(float seconds);
/// Whether the campaign records the level's story as watched (loading the campaign when none
/// is in memory); false, leaving wasStoryWatched unset, without a campaign.
bool GetStoryWatched(int levelId);

}  // namespace Story::StoryStuff
