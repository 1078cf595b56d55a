/*
 * Checks the shared game state: money, volumes and language. Each setter stores its value and
 * passes it on to a consumer, namely a text label, an audio mixer or the installed language
 * service. That state is global, so TearDown drops the label and the mixer and returns the
 * language to its starting value.
 */
#include "core/common_state.h"

#include <gtest/gtest.h>

#include "../platform/engine_fixture.h"
#include "../support/service_double.h"
#include "core/services/language_texts.h"

namespace {

class CommonStateTest : public platform::testing::EngineTest {
  protected:
    platform::TextLabel* label = nullptr;
    void SetUp() override {
        scene([this](platform::Scene& s) {
            label = s.createNode("Money")->addBehaviour<platform::TextLabel>();
        });
        Common::moneyText = label;
    }
    void TearDown() override {
        Common::moneyText.reset();
        Common::audioMixer.reset();
        // The language test expects to start from Rus, so a value left behind would change its
        // refresh count.
        Common::_language = Language::Rus;
    }
};

TEST_F(CommonStateTest, MoneyIsShownWithThePriceRulesAndNeverClamped) {
    struct Case {
        // From 1000 on the digits are grouped with a space, while 123456 is shown in thousands
        // with a comma; a negative value passes unchanged.
        std::int64_t value;
        const char* shown;
    } cases[] = {{999, "999"}, {1000, "1 000"}, {123456, "123,456 K"}, {-5, "-5"}};
    for (const Case& c : cases) {
        Common::SetMoney(c.value);
        EXPECT_EQ(Common::Money(), c.value);
        EXPECT_EQ(label->text(), c.shown);
    }
}

TEST_F(CommonStateTest, MoneyWithoutALabelIsStillStored) {
    Common::moneyText.reset();
    Common::SetMoney(42);
    EXPECT_EQ(Common::Money(), 42);
}

TEST_F(CommonStateTest, VolumesDriveTheMixerInDecibels) {
    Common::audioMixer = std::make_shared<platform::AudioMixer>();
    Common::audioMixer->expose("SFXVolume");
    Common::audioMixer->expose("MusicVolume");
    Common::audioMixer->expose("GlobalVolume");
    struct Case {
        float volume;
        float decibels;
    } cases[] = {{1, 0}, {0.5f, -10}, {0.02f, -19.6f}, {0.01f, -80}, {0, -80}};
    for (const Case& c : cases) {
        Common::SetMusicVolume(c.volume);
        float db = 1;
        ASSERT_TRUE(Common::audioMixer->GetFloat("MusicVolume", db));
        EXPECT_NEAR(db, c.decibels, 1e-4) << "volume " << c.volume;
        EXPECT_EQ(Common::MusicVolume(), c.volume);
    }
    Common::SetSFXVolume(0.5f);
    Common::SetGlobalVolume(0.75f);
    float sfx = 0, global = 0;
    Common::audioMixer->GetFloat("SFXVolume", sfx);
    Common::audioMixer->GetFloat("GlobalVolume", global);
    EXPECT_NEAR(sfx, -10, 1e-4);
    EXPECT_NEAR(global, -5, 1e-4);
}

// Lives outside the test because a member function of a local struct cannot use the test's local
// variables.
int refreshes = 0;

TEST_F(CommonStateTest, OnlyANewLanguageRefreshesTheTexts) {
    refreshes = 0;
    struct Labels : LanguageTexts {
        void RefreshTexts() override { ++refreshes; }
    } labels;
    // Declared after labels and so destroyed first, while the object it refers to still exists.
    const InstalledService<LanguageTexts> installed(labels);
    Common::SetLanguage(Language::Rus);
    EXPECT_EQ(refreshes, 0);
    Common::SetLanguage(Language::Eng);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(Common::GetLanguage(), Language::Eng);
    // Setting the current language again must not trigger a second refresh.
    Common::SetLanguage(Language::Eng);
    EXPECT_EQ(refreshes, 1);
}

}  // namespace
