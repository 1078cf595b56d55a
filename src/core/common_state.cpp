/*
 * Setters that push a new value to its label, mixer or texts as well as storing it in the shared
 * variables. Assigning those variables directly would leave the display or the sound behind. When
 * a label or the mixer is absent, the value is still stored.
 */
#include "core/common_state.h"

#include "core/common_text.h"
#include "core/services/language_texts.h"
#include "core/services/service.h"

namespace Common {
namespace {

void setMixerVolume(const std::string& parameter, float value) {
    if (audioMixer) audioMixer->SetFloat(parameter, Volume01ToMixer(value));
}

}  // namespace

void SetMoney(std::int64_t value) {
    if (platform::TextLabel* label = moneyText.get()) {
        label->setText(ApplyMultiplicationPrefixes(value));
    }
    money = value;
}

void SetGradePoints(std::int64_t value) {
    if (platform::TextLabel* label = gradePointsText.get()) {
        label->setText(ApplyMultiplicationPrefixes(value));
    }
    _gradePoints = value;
}

void SetLanguage(Language value) {
    if (value == _language) return;
    // Stored before the refresh, which is passed no language, so the new one is already in place
    // when texts are rebuilt.
    _language = value;
    // Before the first two-language label there is nothing to re-render: asked quietly.
    if (LanguageTexts* texts = services::Service<LanguageTexts>::find()) texts->RefreshTexts();
}

void SetSFXVolume(float value) {
    setMixerVolume(sfxVolumeName, value);
    _SFXVolume = value;
}

void SetMusicVolume(float value) {
    setMixerVolume(MusicVolumeName, value);
    _MusicVolume = value;
}

void SetGlobalVolume(float value) {
    setMixerVolume(GlobalVolumeName, value);
    _GlobalVolume = value;
}

float Volume01ToMixer(float vol) {
    // Linear in vol: 0.5 gives 20 * 0.5 - 20 = -10. Just above 0.01 the level is about -19.8, so
    // the fall to -80 is a jump.
    return vol > 0.01f ? 20 * vol - 20 : -80;
}

}  // namespace Common
