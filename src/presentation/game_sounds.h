#pragma once
// The game's sounds, synthesised on first use: shots, the laser hum, explosions, pickups,
// clicks, the time slow-down and speed-up sweeps, noise and two short music loops.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/audio_source.h"

namespace GameSounds {

/// "shot", "laserHum", "explosion", "pickup", "click", "slowDown", "speedUp", "noise",
/// "musicMenu", "musicBattle"; null (and a logged warning) for another name.
std::shared_ptr<const platform::AudioClip> get(std::string_view name);
std::vector<std::string_view> names();

}  // namespace GameSounds
