/*
 * Gives each text key of the items a constant, so that a misspelt name stops the build instead of
 * failing at a lookup; kAll lists them for code that goes through the whole set.
 */
#pragma once
// Every text the items put on screen: stat labels, the unsellable note and the pickup notice.

#include "help/text_table.h"

namespace Items::text {

inline constexpr texts::TextKey kUnsellable{"item.unsellable"};
// The stat keys fill the labels of gun details and hulls while the archive is read.
inline constexpr texts::TextKey kDamage{"item.stat.damage"};
inline constexpr texts::TextKey kDps{"item.stat.dps"};
inline constexpr texts::TextKey kFireRate{"item.stat.fireRate"};
inline constexpr texts::TextKey kBulletVelocity{"item.stat.bulletVelocity"};
inline constexpr texts::TextKey kRotationSpeed{"item.stat.rotationSpeed"};
inline constexpr texts::TextKey kRange{"item.stat.range"};
inline constexpr texts::TextKey kMaxHP{"item.stat.maxHP"};
inline constexpr texts::TextKey kMaxSpeed{"item.stat.maxSpeed"};
inline constexpr texts::TextKey kAcceleration{"item.stat.acceleration"};
inline constexpr texts::TextKey kAngularSpeed{"item.stat.angularSpeed"};
inline constexpr texts::TextKey kNoticeBetter{"item.notice.better"};
inline constexpr texts::TextKey kNoticeWorse{"item.notice.worse"};
inline constexpr texts::TextKey kNoticeSame{"item.notice.same"};
inline constexpr texts::TextKey kNoticeNothingEquipped{"item.notice.nothingEquipped"};
inline constexpr texts::TextKey kNoticeCollected{"item.notice.collected"};
inline constexpr texts::TextKey kNoticeEquipped{"item.notice.equipped"};
/// The comparison table's header row: one word per column (stat, new item, fitted item).
inline constexpr texts::TextKey kNoticeColumns{"item.notice.columns"};

// Kept by hand: a key added above has to be added here too, as the build does not notice one left
// out. Being inline, the array is a single object shared by all sources that include it.
inline constexpr texts::TextKey kAll[] = {
    kUnsellable,      kDamage,         kDps,          kFireRate,   kBulletVelocity,
    kRotationSpeed,   kRange,          kMaxHP,        kMaxSpeed,   kAcceleration,
    kAngularSpeed,    kNoticeBetter,   kNoticeWorse,  kNoticeSame, kNoticeNothingEquipped,
    kNoticeCollected, kNoticeEquipped, kNoticeColumns};

}  // namespace Items::text
