// The synthesised clips and the sound output: sources play on channels at the mixer's
// volumes, stop with their source, and headless runs stay silent.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "../platform/engine_fixture.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/sound_output.h"
#include "presentation/game_sounds.h"

namespace {

using namespace platform;

TEST(GameSoundsTest, EveryClipIsMadeOnceAudibleAndWithinRange) {
    for (std::string_view name : GameSounds::names()) {
        auto clip = GameSounds::get(name);
        ASSERT_TRUE(clip) << name;
        // Compares the pointers: a second request returns the same clip and does not synthesise it
        // again.
        EXPECT_EQ(GameSounds::get(name), clip) << name;  // made once
        EXPECT_GT(clip->length(), 0.03f) << name;
        float peak = 0;
        // The largest absolute sample. The bounds below catch a clip that is nearly silent and one
        // that goes beyond full scale, which is 1.
        for (float s : clip->samples) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.05f) << name;
        EXPECT_LE(peak, 1.0f) << name;
    }
    EXPECT_GE(GameSounds::get("musicMenu")->length(), 4.0f);
    // An unknown name gives a null clip, so a caller has to test the result.
    EXPECT_FALSE(GameSounds::get("nope"));
}

TEST(MixerVolumes, DecibelsBecomeGains) {
    EXPECT_FLOAT_EQ(AudioMixer::decibelsToGain(0), 1);
    // Gain is 10 to the power of dB / 20, so -20 dB gives 0.1.
    EXPECT_NEAR(AudioMixer::decibelsToGain(-20), 0.1f, 1e-6f);
    // The formula would give 0.0001 here. The mixer treats -80 as the floor and returns an exact
    // 0, hence EXPECT_EQ.
    EXPECT_EQ(AudioMixer::decibelsToGain(-80), 0);
    AudioMixer mixer;
    mixer.expose("SFXVolume");
    EXPECT_TRUE(mixer.SetFloat("SFXVolume", -6));
    // Only exposed parameters can be set; another name is refused with false.
    EXPECT_FALSE(mixer.SetFloat("Unknown", -6));
}

class Output : public platform::testing::EngineTest {};

TEST_F(Output, SourcesPlayOnChannelsAndStopWithTheirSource) {
    // Has to be set before open, since SDL reads the driver name when audio starts. The dummy
    // driver needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto out = SoundOutput::open();
    ASSERT_FALSE(out->isSilent());
    AudioSource* music = nullptr;
    AudioSource* sfx = nullptr;
    scene([&](Scene& s) {
        music = s.createNode("Music")->addBehaviour<AudioSource>();
        music->clip = GameSounds::get("musicMenu");
        music->loop = true;
        music->mixerGroup = "MusicVolume";
        sfx = s.createNode("SFX")->addBehaviour<AudioSource>();
    });
    AudioMixer mixer;
    mixer.expose("SFXVolume");
    mixer.expose("MusicVolume");
    mixer.expose("GlobalVolume");
    music->Play();
    sfx->PlayOneShot(GameSounds::get("explosion"));  // long enough to still sound below
    frames(1);
    // The output learns of Play, Stop and one-shots only in update, so each step below runs a
    // frame and then updates before counting channels.
    out->update(engine, &mixer);
    EXPECT_EQ(out->playingChannels(), 2);
    music->Stop();
    frames(1);
    out->update(engine, &mixer);
    EXPECT_LE(out->playingChannels(), 1);  // the music channel ended; the one-shot may still sound
    music->PlayDelayed(0.5f);
    frames(1);
    out->update(engine, &mixer);
    // One frame after PlayDelayed the half second has not passed, so the source is not yet
    // audible.
    EXPECT_FALSE(music->isAudible());
    // Enough frames to outlast the delay of 0.5 seconds.
    frames(40);
    out->update(engine, &mixer);
    EXPECT_TRUE(music->isAudible());
    EXPECT_GE(out->playingChannels(), 1);
}

TEST_F(Output, TheSilentOutputDrainsOneShots) {
    auto out = SoundOutput::silent();
    AudioSource* sfx = nullptr;
    scene([&](Scene& s) { sfx = s.createNode("SFX")->addBehaviour<AudioSource>(); });
    sfx->PlayOneShot(GameSounds::get("shot"));
    // A null mixer is accepted here.
    out->update(engine, nullptr);
    // Update took the queued one-shot although nothing plays it, so a headless run does not pile
    // up requests.
    EXPECT_TRUE(sfx->takeOneShots().empty());
    EXPECT_EQ(out->playingChannels(), 0);
}

}  // namespace
