#pragma once
// The audio mixer's exposed parameters, in decibels ("SFXVolume", "MusicVolume",
// "GlobalVolume"). The sound output reads them each frame.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class AudioMixer {
  public:
    /// Returns false for a parameter the mixer does not expose.
    bool SetFloat(std::string_view name, float decibels);
    bool GetFloat(std::string_view name, float& decibels) const;
    void expose(std::string name, float decibels = 0) {
        parameters_.emplace_back(std::move(name), decibels);
    }
    /// 0 dB = 1, -80 dB or less = silence.
    static float decibelsToGain(float decibels);

  private:
    std::vector<std::pair<std::string, float>> parameters_;
};

}  // namespace platform
