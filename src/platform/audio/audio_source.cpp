/*
 * Keeps the playback clock and the queue of one-shots, while the sound output does the actual
 * playing. Starting and seeking raise a counter that the output compares to notice a restart of
 * the same clip.
 */
#include "platform/audio/audio_source.h"

#include <cmath>

#include "platform/engine.h"

namespace platform {

void AudioSource::Play() {
    playing_ = clip != nullptr;
    time_ = 0;
    ++seekCount_;
}

void AudioSource::PlayDelayed(float delay) {
    playing_ = clip != nullptr;
    // A delay of 2 starts the clock at -2, and update() counts it up to the audible point at 0.
    time_ = delay > 0 ? -delay : 0;
    ++seekCount_;
}

void AudioSource::Stop() {
    playing_ = false;
    time_ = 0;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (oneShot) oneShots_.emplace_back(std::move(oneShot), volumeScale);
}

std::vector<std::pair<std::shared_ptr<const AudioClip>, float>> AudioSource::takeOneShots() {
    auto taken = std::move(oneShots_);
    oneShots_.clear();
    return taken;
}

void AudioSource::update() {
    if (!playing_ || !clip) return;
    // Sound keeps real time: a slowed game does not slow its music.
    time_ += engine().time().unscaledDeltaTime();
    const float length = clip->length();
    if (time_ >= length) {
        if (loop && length > 0) {
            // Keeps the overshoot: 10.25 s in a 10 s clip continues at 0.25.
            time_ = std::fmod(time_, length);
        } else {
            Stop();
        }
    }
}

}  // namespace platform
