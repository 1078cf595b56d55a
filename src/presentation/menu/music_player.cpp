/*
 * Drives one audio source through a playlist by steering a fade level towards 0 or 1. awake
 * settles which player is the live one, start prepares the first track in silence, and update then
 * picks the fade target, swaps clips once the level has reached 0 and moves the level a step per
 * frame. The source's volume is the product of global volume and fade level, so the level is not
 * stored but worked out by division.
 */
#include "presentation/menu/music_player.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/node.h"

namespace {

// Zero counts as positive, which FadeVolume relies on when a downward step lands exactly on its
// target.
float signOf(float v) {
    return v < 0 ? -1.0f : 1.0f;
}

}  // namespace

// Keeps the fade level while the global volume changes: at global 0.8 and source volume 0.4 the
// level is 0.5, and a new global of 0.4 gives volume 0.2, still level 0.5. An old global of 0 is
// skipped because it cannot be divided by.
void MusicPlayer::SetGlobalVolume(float value) {
    platform::AudioSource* src = audSrc.get();
    if (src && globalVolume_ > 0) src->volume *= value / globalVolume_;
    globalVolume_ = value;
}

// Reads 0 when the global volume is 0, so update can change tracks at once while the music is
// muted.
float MusicPlayer::currentVolume() const {
    const platform::AudioSource* src = audSrc.get();
    if (!src || !(globalVolume_ > 0)) return 0;
    return src->volume / globalVolume_;
}

void MusicPlayer::setCurrentVolume(float value) {
    if (platform::AudioSource* src = audSrc.get()) src->volume = globalVolume_ * value;
}

// The result is a position in the clip, not a playing time: a track from 10 to 60 seconds gives
// 60, which update compares with the source's own position.
float MusicPlayer::curTrackDuration() const {
    if (currentTrackIndex < 0 || currentTrackIndex >= static_cast<int>(tunes.size())) return 0;
    const auto index = static_cast<std::size_t>(currentTrackIndex);
    const float end = index < startEndTimes.size() ? startEndTimes[index].y : 0;
    if (end != 0) return end;
    return tunes[index] ? tunes[index]->length() : 0;
}

// Compares the direction to the target before and after a step; a change means the step would
// reach or pass it. From 0.95 towards 1 with step 0.1 the sign flips and the level becomes 1,
// while from 0.5 it becomes 0.6. The exact landing matters because update tests the level with ==
// 0 and == 1.
void MusicPlayer::FadeVolume(float target, float step) {
    const float now = currentVolume();
    const float s = signOf(target - now);
    const float s2 = signOf(target - now - s * step);
    setCurrentVolume(s2 == s ? now + s * step : target);
}

void MusicPlayer::awake() {
    if (kicker) {
        if (MusicPlayer* live = current.get(); live && live != this) {
            platform::engine().destroy(live->node());
        }
        // Cleared so that the check below does not take the replaced player for a live rival.
        current = {};
    }
    if (current.get() && current.get() != this) {
        platform::engine().destroy(node());
        return;
    }
    current = this;
    if (!kicker && !node()->parent()) platform::engine().keepAcrossSceneLoads(node());
}

void MusicPlayer::start() {
    // A second player, going at once, leaves the music to the live one.
    if (current.get() != this) return;
    startedAt_ = platform::engine().time().realTime();
    audSrc = node()->getBehaviour<platform::AudioSource>();
    platform::AudioSource* src = audSrc.get();
    if (!src || tunes.empty()) {
        platform::Log::warning("A music player without a source or tracks stays silent");
        return;
    }
    currentTrackIndex = std::clamp(currentTrackIndex, 0, static_cast<int>(tunes.size()) - 1);
    setCurrentVolume(0);
    src->clip = tunes[static_cast<std::size_t>(currentTrackIndex)];
    src->PlayDelayed(startDelay);
    const auto index = static_cast<std::size_t>(currentTrackIndex);
    // A seek starts the clip at once; it stays unheard until the fade in begins after the
    // start delay.
    if (index < startEndTimes.size() && startEndTimes[index].x > 0) {
        src->setTime(startEndTimes[index].x);
    }
    volume = 1;
}

// update calls this at fade level 0, so the new clip begins unheard and the target of 1 fades it
// in.
void MusicPlayer::load(int index) {
    platform::AudioSource* src = audSrc.get();
    if (!src || index < 0 || index >= static_cast<int>(tunes.size())) return;
    currentTrackIndex = index;
    const auto i = static_cast<std::size_t>(index);
    src->clip = tunes[i];
    src->Play();
    src->setTime(i < startEndTimes.size() ? startEndTimes[i].x : 0);
    volume = 1;
}

void MusicPlayer::update() {
    platform::AudioSource* src = audSrc.get();
    if (!src || tunes.empty()) return;
    const float duration = curTrackDuration();
    if (nextTrackIndex == -1) {
        // With a duration of 60 and a fade of 2, the fade out begins after 56 seconds and the next
        // track is loaded after 58, once the level is 0. The remainder below wraps the last track
        // round to the first.
        if (src->time() > duration - 2 * fadeDuration) {
            if (src->time() > duration - fadeDuration && currentVolume() == 0) {
                load((currentTrackIndex + 1) % static_cast<int>(tunes.size()));
            } else if (currentVolume() == 1) {
                volume = 0;
            }
        }
    } else {
        volume = 0;
        if (currentVolume() == 0) {
            load(nextTrackIndex);
            nextTrackIndex = -1;
        }
    }
    platform::Engine& engine = platform::engine();
    if (engine.time().realTime() - startedAt_ > startDelay && fadeDuration > 0) {
        // A frame of 0.02 seconds with a fade of 2 moves the level by 0.01, so a full fade takes
        // fadeDuration seconds. Unscaled time keeps the fade independent of the game's time scale.
        FadeVolume(volume, engine.time().unscaledDeltaTime() / fadeDuration);
    }
}

void MusicPlayer::onDestroy() {
    // A duplicate destroyed in awake must not clear the reference to the player that stays.
    if (current.get() == this) current = {};
}
