/*
 * Finds mixer parameters by a linear search in which the first match wins, and converts decibels
 * to linear gain.
 */
#include "platform/audio/audio_mixer.h"

#include <cmath>

namespace platform {

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    for (auto& [n, v] : parameters_) {
        if (n == name) {
            v = decibels;
            return true;
        }
    }
    return false;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    for (const auto& [n, v] : parameters_) {
        if (n == name) {
            decibels = v;
            return true;
        }
    }
    return false;
}

float AudioMixer::decibelsToGain(float decibels) {
    // -20 dB gives 10^(-1) = 0.1; the cutoff turns -80 dB into exact zero instead of 0.0001.
    return decibels <= -80.0f ? 0.0f : std::pow(10.0f, decibels / 20.0f);
}

}  // namespace platform
