#pragma once
// The background music: plays its tracks in order, fading each out before its end and the
// next one in, and switches to a requested track through the same fade. One player lives at a
// time; an ordinary one survives scene loads, a "kicker" replaces it for its own scene.

#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/behaviour.h"
#include "platform/clone.h"

class MusicPlayer : public platform::Cloneable<MusicPlayer> {
  public:
    std::string_view typeName() const override { return "MusicPlayer"; }

    /// The one live player.
    static inline platform::Ref<MusicPlayer> current;

    // Authored.
    std::vector<std::shared_ptr<const platform::AudioClip>> tunes;
    /// Per track: x the start time, y the end time in seconds (0: the clip's length).
    std::vector<glm::vec2> startEndTimes;
    /// Seconds of a full fade between silence and full volume.
    float fadeDuration = 2;
    /// Seconds before the first track starts and before any fading.
    float startDelay = 0.5f;
    bool kicker = false;

    // Run-time state.
    platform::Ref<platform::AudioSource> audSrc;
    /// The fade target: 1 to play, 0 to fade out.
    float volume = 0;
    int currentTrackIndex = 0;
    /// The track PlayTrack asked for; -1 for none.
    int nextTrackIndex = -1;

    float GlobalVolume() const { return globalVolume_; }
    /// Rescales the source's volume by the new value over the old one.
    void SetGlobalVolume(float value);
    /// The fade level, 0..1.
    float currentVolume() const;
    void setCurrentVolume(float value);
    /// The current track's end time, or its clip's length when that is 0.
    float curTrackDuration() const;
    /// Switches to the track through a fade out and in.
    void PlayTrack(int index) { nextTrackIndex = index; }
    /// Moves the fade level by step towards target, landing on it exactly.
    void FadeVolume(float target, float step);

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

  private:
    void load(int index);
    float globalVolume_ = 1;
    /// Real time this player started at.
    double startedAt_ = 0;
};
