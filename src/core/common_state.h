#pragma once
// The game's process-wide state: references to the running level's main objects (registered by
// the main scene's bootstrap), mode flags, money and grade points, language and volumes.
// Every field keeps its static default for the whole process; nothing resets them but the
// bootstrap, which re-registers what belongs to the scene.

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "core/language.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/clone.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/task.h"
#include "platform/ui/text_label.h"

namespace Common {

using Action = std::function<void()>;

// Scratch of the short-tap test.
inline float _touchStartTime = 0;
inline glm::vec2 _touchStartPosition{0, 0};
/// The running time-scale ramp.
inline platform::TaskHandle timeStop;
/// Shared scratch block of the shader-value operations; created by the bootstrap.
inline std::unique_ptr<platform::MaterialPropertyBlock> _prBlock;
/// Scratch for on-screen rectangle corners.
inline std::array<glm::vec3, 4> corners{};
/// Enemy count when a dissolve began.
inline int startEnemyCnt = 0;
/// Camera target remembered when the shuttle mode begins.
inline glm::vec2 beforeFollowPosition{0, 0};
/// Whether the dangerous controls are hidden.
inline bool guiHidden = false;
/// The controls a window or dialogue hides: the build menu's open button, the pause button and
/// the mode button. Built on first use in each level.
inline std::vector<platform::Ref<platform::Node>> DangerousGUI;
/// Which of DangerousGUI were shown when they were hidden.
inline std::vector<bool> GUIneededToBeShown;

// Registered by the main scene's bootstrap.
inline platform::Ref<platform::TextLabel> moneyText;
inline platform::Ref<platform::TextLabel> gradePointsText;
/// The on-screen debug line the log wrappers write to.
inline platform::Ref<platform::TextLabel> console;
/// Controls shown only in cruiser mode, and only in shuttle mode.
inline std::vector<platform::Ref<platform::Node>> _LittleModeHideGUI;
inline std::vector<platform::Ref<platform::Node>> _LittleModeGUI;
inline platform::Ref<platform::Node> ChangeModeButton;
inline platform::Ref<platform::Node> PauseButton;
inline platform::Ref<platform::Node> DeathScreen;
inline std::shared_ptr<const platform::Template> islandPrefab;
inline platform::Ref<platform::Camera> mainCamera;
/// Never disabled: timed tasks that must outlive their requester run on it.
inline platform::Ref<platform::Behaviour> alwaysActiveMono;

inline bool LevelComplete = false;
inline bool endlessMode = false;
/// Deaths drop no loot.
inline bool LootForbidden = false;
inline bool wasIntroPlayed = false;
/// Set by the menus when they start the endless mode; nothing reads it.
inline bool LoadShipAndLevel = false;
inline bool isInBuildMenu = false;
/// True while the player flies the shuttle; false in cruiser mode.
inline bool IsLittleMode = false;
/// Stored in campaign level records; nothing in the game changes it.
inline int score = 0;
/// A pending delayed scene change.
inline std::string ___nextSceneName;
inline float ___nextSceneTime = 0;

inline std::int64_t money = 0;
inline std::int64_t _gradePoints = 0;
inline glm::vec4 GoodCellColor{0, 1, 0, 1};
inline glm::vec4 BadCellColor{1, 0, 0, 1};
inline Language _language = Language::Rus;
/// Characters per second at which story text is revealed.
inline float storyCharPerSec = 30;
/// Longest gap in seconds between the taps of a double tap.
inline float doubleClickDelayMax = 0.6f;

inline const std::array<std::string, 5> DamageNames{"LaserBullet", "Plasma", "Psy", "Physical",
                                                    "Laser"};
inline const std::array<float, 5> EmptyDamage{0, 0, 0, 0, 0};

inline const std::string SFXSourceName = "SFX Source";
inline platform::Ref<platform::AudioSource> SFXSource;
inline std::shared_ptr<const platform::AudioClip> slowDownTimeSound;
inline std::shared_ptr<const platform::AudioClip> speedUpTimeSound;
inline std::shared_ptr<platform::AudioMixer> audioMixer;
inline const std::string sfxVolumeName = "SFXVolume";
inline const std::string MusicVolumeName = "MusicVolume";
inline const std::string GlobalVolumeName = "GlobalVolume";
inline float _SFXVolume = 1;
inline float _MusicVolume = 1;
inline float _GlobalVolume = 1;
/// The settings' switch for gameplay reports: off, the counters are kept but none is sent.
inline bool SendStatistics = true;

/// Corners of the authored play zone; stored only.
inline glm::vec2 gameZoneLeftDownCorner{0, 0};
inline glm::vec2 gameZoneRightUpCorner{0, 0};
/// Common aiming node of the cruiser's turrets.
inline platform::Ref<platform::Node> gunsTarget;
/// Read by the turrets; nothing sets it.
inline bool needToShoot = false;

// --- properties --------------------------------------------------------------------------

inline std::int64_t Money() {
    return money;
}
/// Shows the new value in moneyText (when set), then stores it. Nothing clamps it.
void SetMoney(std::int64_t value);
inline std::int64_t GradePoints() {
    return _gradePoints;
}
void SetGradePoints(std::int64_t value);

inline Language GetLanguage() {
    return _language;
}
/// Stores a new language and re-renders every two-language text; the same value does nothing.
void SetLanguage(Language value);

inline float SFXVolume() {
    return _SFXVolume;
}
inline float MusicVolume() {
    return _MusicVolume;
}
inline float GlobalVolume() {
    return _GlobalVolume;
}
/// Each sets the mixer's exposed parameter to Volume01ToMixer(value), then stores the value.
void SetSFXVolume(float value);
void SetMusicVolume(float value);
void SetGlobalVolume(float value);
/// A 0..1 volume as a mixer level in decibels: 0 at full volume, -80 at 0.01 or below.
float Volume01ToMixer(float vol);

}  // namespace Common
