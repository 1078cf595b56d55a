#pragma once
// Audio clips (samples the game synthesises) and sources that play them. The sound output
// mixes every playing source; headless runs have a silent output, so sources only keep time.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/behaviour.h"

namespace platform {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1
    float length() const { return sampleRate > 0 ? float(samples.size()) / sampleRate : 0.0f; }
};

class AudioSource : public Cloneable<AudioSource> {
  public:
    std::string_view typeName() const override { return "AudioSource"; }

    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    bool loop = false;
    /// Which mixer volume applies: "SFXVolume" or "MusicVolume".
    std::string mixerGroup = "SFXVolume";

    void Play();
    /// Starts playing after a delay in seconds (silent until then).
    void PlayDelayed(float delay);
    void Stop();
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);
    bool isPlaying() const { return playing_; }
    /// Playing and past any start delay.
    bool isAudible() const { return playing_ && time_ >= 0; }
    /// Seconds into the clip (negative while a start delay runs).
    float time() const { return time_; }
    /// Seeks; the sound output restarts the clip from there.
    void setTime(float seconds) {
        time_ = seconds;
        ++seekCount_;
    }
    std::uint32_t seekCount() const { return seekCount_; }
    /// The one-shots started since the last call (the sound output drains them).
    std::vector<std::pair<std::shared_ptr<const AudioClip>, float>> takeOneShots();

    void update() override;

  private:
    bool playing_ = false;
    float time_ = 0;
    std::uint32_t seekCount_ = 0;
    std::vector<std::pair<std::shared_ptr<const AudioClip>, float>> oneShots_;
};

}  // namespace platform
