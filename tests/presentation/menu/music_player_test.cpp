// The background music: the fade that lands on its target, tracks that end where authored or
// at their clip's end and wrap to the first, switches through a fade, and the one live player
// across scenes.

#include "presentation/menu/music_player.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../platform/engine_fixture.h"
#include "platform/node.h"
#include "presentation/menu/music_tracks.h"

namespace {

using platform::AudioClip;
using platform::AudioSource;

std::shared_ptr<const AudioClip> silence(const char* name, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->samples.assign(static_cast<std::size_t>(seconds * clip->sampleRate), 0.0f);
    return clip;
}

class Music : public platform::testing::EngineTest {
  protected:
    void TearDown() override { MusicPlayer::current = {}; }

    MusicPlayer* player(platform::Scene& s, const char* name, bool kicker = false) {
        platform::Node* n = s.createNode(name);
        n->addBehaviour<AudioSource>();
        auto* p = n->addBehaviour<MusicPlayer>();
        p->tunes = {silence("a", 6), silence("b", 8)};
        p->startEndTimes = {{0, 5}, {0, 0}};
        p->fadeDuration = 1;
        p->startDelay = 0;
        p->kicker = kicker;
        return p;
    }
};

TEST(MusicFade, MovesByTheStepAndLandsExactlyOnTheTarget) {
    struct Case {
        float from, target, step, expected;
    };
    const Case cases[] = {
        {0, 1, 0.25f, 0.25f}, {0.9f, 1, 0.25f, 1}, {1, 0, 0.3f, 0.7f},
        {0.1f, 0, 0.3f, 0},   {1, 1, 0.1f, 1},     {0, 0, 0.1f, 0},
    };
    platform::Engine engine(1);
    for (const Case& c : cases) {
        platform::Scene& s = engine.startScene("T", {});
        platform::Node* n = s.createNode("Music");
        auto* src = n->addBehaviour<AudioSource>();
        auto* p = n->addBehaviour<MusicPlayer>();
        p->audSrc = src;
        p->setCurrentVolume(c.from);
        p->FadeVolume(c.target, c.step);
        EXPECT_FLOAT_EQ(p->currentVolume(), c.expected)
            << c.from << " towards " << c.target << " by " << c.step;
        MusicPlayer::current = {};
    }
}

TEST_F(Music, GlobalVolumeScalesTheSourceAndLeavesTheFadeLevel) {
    MusicPlayer* p = player(scene(), "Music");
    frames(1);
    p->setCurrentVolume(0.5f);
    p->SetGlobalVolume(0.4f);
    EXPECT_FLOAT_EQ(p->audSrc.get()->volume, 0.2f);
    EXPECT_FLOAT_EQ(p->currentVolume(), 0.5f);
    p->SetGlobalVolume(0);
    EXPECT_EQ(p->currentVolume(), 0);
}

TEST_F(Music, ATrackFadesOutBeforeItsEndAndTheNextWrapsToTheFirst) {
    MusicPlayer* p = player(scene(), "Music");
    frames(1);
    EXPECT_FLOAT_EQ(p->curTrackDuration(), 5);
    // Fully faded in after a second; the fade out starts 2 s before the authored end of 5 s.
    frames(170);
    EXPECT_EQ(p->volume, 1);
    frames(30);
    EXPECT_EQ(p->currentTrackIndex, 0);
    EXPECT_EQ(p->volume, 0);
    // Silent a fade later, past end − fade: the second track, whose end is its clip's 8 s.
    frames(60);
    EXPECT_EQ(p->currentTrackIndex, 1);
    EXPECT_FLOAT_EQ(p->curTrackDuration(), 8);
    EXPECT_EQ(p->volume, 1);
    frames(60 * 8);
    EXPECT_EQ(p->currentTrackIndex, 0);
}

TEST_F(Music, ARequestedTrackWaitsForTheFadeOut) {
    MusicPlayer* p = player(scene(), "Music");
    frames(70);
    ASSERT_FLOAT_EQ(p->currentVolume(), 1);
    p->PlayTrack(1);
    frames(30);
    EXPECT_EQ(p->currentTrackIndex, 0);
    EXPECT_GT(p->currentVolume(), 0);
    frames(40);
    EXPECT_EQ(p->currentTrackIndex, 1);
    EXPECT_EQ(p->nextTrackIndex, -1);
    EXPECT_EQ(p->audSrc.get()->clip->name, "b");
}

TEST_F(Music, OnePlayerLivesAcrossScenesUntilAKickerReplacesIt) {
    MusicPlayer* first = player(scene(), "Music");
    frames(2);
    ASSERT_EQ(MusicPlayer::current.get(), first);
    // An ordinary player of the next scene goes; the first plays on.
    engine.startScene("Second", [this](platform::Scene& s) { player(s, "Music2"); });
    frames(2);
    EXPECT_EQ(MusicPlayer::current.get(), first);
    EXPECT_EQ(engine.activeScene().root()->find("Music2"), nullptr);
    // A kicker takes over and is not kept when its own scene goes.
    MusicPlayer* kicker = nullptr;
    engine.startScene("Third", [&](platform::Scene& s) { kicker = player(s, "Kicker", true); });
    frames(2);
    EXPECT_EQ(MusicPlayer::current.get(), kicker);
    EXPECT_EQ(engine.persistentScene().root()->find("Music"), nullptr);
    EXPECT_EQ(engine.persistentScene().root()->find("Kicker"), nullptr);
}

TEST(MusicTracks, TheGameHasAtLeastThreeAudibleTracksOfItsOwn) {
    const auto names = music::trackNames();
    ASSERT_GE(names.size(), 3u);
    // Made side by side, in the order asked, once each, an unknown name left empty.
    const std::vector<std::string> asked{std::string(names[2]), std::string(names[0]),
                                         std::string(names[2]), "No such tune"};
    const auto made = music::tracks(asked);
    ASSERT_EQ(made.size(), 4u);
    EXPECT_EQ(made[0], music::track(names[2]));
    EXPECT_EQ(made[1], music::track(names[0]));
    EXPECT_EQ(made[0], made[2]);
    EXPECT_EQ(made[3], nullptr);
    for (std::string_view name : names) {
        const auto clip = music::track(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->length(), 10) << name;
        float loudest = 0;
        for (float s : clip->samples) loudest = std::max(loudest, std::abs(s));
        EXPECT_GT(loudest, 0.1f) << name;
        EXPECT_LE(loudest, 1.0f) << name;
    }
    EXPECT_EQ(music::track("No such tune"), nullptr);
}

}  // namespace
