/*
 * Gives the hangar screen compile-time names for its text table entries, so a misspelt name fails
 * to compile instead of looking up a wrong entry at run time. The builder passes these keys to
 * labels, buttons and the scanner, and the words themselves are looked up through the key.
 */
#pragma once
// Every text the hangar screen puts on screen besides the items' own names and help texts.

#include "help/text_table.h"

namespace scenes::hangar::text {

inline constexpr texts::TextKey kTitle{"hangar.title"};
inline constexpr texts::TextKey kGuns{"hangar.guns"};
inline constexpr texts::TextKey kGadgets{"hangar.gadgets"};
inline constexpr texts::TextKey kHulls{"hangar.hulls"};
inline constexpr texts::TextKey kGunParts{"hangar.parts.guns"};
inline constexpr texts::TextKey kHullParts{"hangar.parts.hulls"};
inline constexpr texts::TextKey kGadgetParts{"hangar.parts.gadgets"};
inline constexpr texts::TextKey kEditZone{"hangar.zone.edit"};
inline constexpr texts::TextKey kRecycleZone{"hangar.zone.recycle"};
inline constexpr texts::TextKey kHullZone{"hangar.zone.hull"};
inline constexpr texts::TextKey kRecycle{"hangar.recycle"};
inline constexpr texts::TextKey kKeep{"hangar.keep"};
inline constexpr texts::TextKey kScan{"hangar.scan"};
inline constexpr texts::TextKey kHull{"hangar.hull"};
inline constexpr texts::TextKey kLeave{"hangar.leave"};
// The panel keys name captions. The values beside or after them are written separately.
inline constexpr texts::TextKey kLevel{"hangar.panel.level"};
inline constexpr texts::TextKey kRank{"hangar.panel.rank"};
inline constexpr texts::TextKey kPrice{"hangar.panel.price"};
inline constexpr texts::TextKey kParts{"hangar.panel.parts"};
inline constexpr texts::TextKey kUpgradePrice{"hangar.panel.upgradePrice"};
inline constexpr texts::TextKey kUpgrade{"hangar.panel.upgrade"};
inline constexpr texts::TextKey kTakeBack{"hangar.panel.takeBack"};
// These go to the ship scanner when the scene is built, not to labels on the canvas.
inline constexpr texts::TextKey kScanStats{"hangar.scan.stats"};
inline constexpr texts::TextKey kScanRank{"hangar.scan.rank"};
inline constexpr texts::TextKey kScanPrice{"hangar.scan.price"};
inline constexpr texts::TextKey kScanSalvo{"hangar.scan.salvo"};
inline constexpr texts::TextKey kScanDps{"hangar.scan.dps"};
inline constexpr texts::TextKey kScanWeighted{"hangar.scan.weighted"};
inline constexpr texts::TextKey kScanSync{"hangar.scan.sync"};

// Lets code walk through the whole set. A key added above must be added here by hand: the array
// takes its size from the list, so the compiler does not notice one that is left out.
inline constexpr texts::TextKey kAll[] = {
    kTitle,       kGuns,         kGadgets,     kHulls,        kGunParts,  kHullParts,
    kGadgetParts, kEditZone,     kRecycleZone, kHullZone,     kRecycle,   kKeep,
    kScan,        kHull,         kLeave,       kLevel,        kRank,      kPrice,
    kParts,       kUpgradePrice, kUpgrade,     kTakeBack,     kScanStats, kScanRank,
    kScanPrice,   kScanSalvo,    kScanDps,     kScanWeighted, kScanSync};

}  // namespace scenes::hangar::text
