#pragma once
// The game's own music, synthesised from short scores written here: a pad of chords, a bass,
// an arpeggio, a lead line and soft drums, each track a loop of bars.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/audio_source.h"

namespace music {

/// The names of the tracks, in the order a player plays them.
std::vector<std::string_view> trackNames();
/// The track of that name, synthesised on first use; null for an unknown name.
std::shared_ptr<const platform::AudioClip> track(std::string_view name);
/// The tracks of those names in that order, the missing ones synthesised side by side (a
/// worker each), so a menu with three tracks waits for the longest rather than for all.
std::vector<std::shared_ptr<const platform::AudioClip>> tracks(
    const std::vector<std::string>& names);

}  // namespace music
