#pragma once
// The texts of the demo scene: its widget captions, the language samples and the switch.

#include "help/text_table.h"

namespace scenes::demo::text {

inline constexpr texts::TextKey kRussianSample{"demo.sample.russian"};
inline constexpr texts::TextKey kEnglishSample{"demo.sample.english"};
inline constexpr texts::TextKey kLanguage{"demo.language"};
inline constexpr texts::TextKey kButton{"demo.button"};
/// Followed by the number of clicks.
inline constexpr texts::TextKey kClicks{"demo.clicks"};
inline constexpr texts::TextKey kDisabled{"demo.disabled"};
inline constexpr texts::TextKey kFillAmount{"demo.fillAmount"};
/// Followed by the row number, and for every third row by kLongRow.
inline constexpr texts::TextKey kRow{"demo.row"};
inline constexpr texts::TextKey kLongRow{"demo.longRow"};
inline constexpr texts::TextKey kScrollCaption{"demo.scrollCaption"};
inline constexpr texts::TextKey kReleased{"demo.released"};
inline constexpr texts::TextKey kDragMe{"demo.dragMe"};
inline constexpr texts::TextKey kAlignLeft{"demo.alignLeft"};
inline constexpr texts::TextKey kAlignCentre{"demo.alignCentre"};
inline constexpr texts::TextKey kAlignRight{"demo.alignRight"};
inline constexpr texts::TextKey kBestFit{"demo.bestFit"};
inline constexpr texts::TextKey kLevel{"demo.level"};
inline constexpr texts::TextKey kGhost{"demo.ghost"};
inline constexpr texts::TextKey kToggleGroup{"demo.toggleGroup"};
inline constexpr texts::TextKey kHoldToSell{"demo.holdToSell"};
inline constexpr texts::TextKey kPressOrHold{"demo.pressOrHold"};
inline constexpr texts::TextKey kHeldSold{"demo.heldSold"};
inline constexpr texts::TextKey kClicked{"demo.clicked"};
/// Followed by the total number of quarter turns.
inline constexpr texts::TextKey kRotation{"demo.rotation"};
inline constexpr texts::TextKey kFollows{"demo.follows"};
inline constexpr texts::TextKey kCloseCircle{"demo.closeCircle"};

inline constexpr texts::TextKey kAll[] = {
    kRussianSample, kEnglishSample, kLanguage,    kButton,        kClicks,   kDisabled,
    kFillAmount,    kRow,           kLongRow,     kScrollCaption, kReleased, kDragMe,
    kAlignLeft,     kAlignCentre,   kAlignRight,  kBestFit,       kLevel,    kGhost,
    kToggleGroup,   kHoldToSell,    kPressOrHold, kHeldSold,      kClicked,  kRotation,
    kFollows,       kCloseCircle};

}  // namespace scenes::demo::text
