/*
 * Names the captions of the battle scene by their keys in the text table, so that builders refer
 * to a constant and not to a string typed in place. The constants hold lookup names such as
 * "hud.mode", not the words a player reads. Builders pass them, or their addresses, to the label
 * and button helpers; the wire tool, for one, walks an array of pointers to three of them. Single
 * captions are plain constants, numbered ones are arrays read by index, and kAll gathers both
 * kinds into one list.
 */
#pragma once
// Every text the battle scene's builders put on screen.

#include "help/text_table.h"

namespace scenes::main::text {

// Being inline constexpr, each key is one object shared by the whole program, so a builder may
// keep its address, as buildWireTool does with the tool captions.
inline constexpr texts::TextKey kMode{"hud.mode"};
inline constexpr texts::TextKey kPause{"hud.pause"};
inline constexpr texts::TextKey kShuttleHint{"hud.shuttleHint"};
inline constexpr texts::TextKey kToMenu{"hud.toMenu"};
inline constexpr texts::TextKey kFire{"hud.fire"};
inline constexpr texts::TextKey kGhost{"hud.ghost"};
inline constexpr texts::TextKey kUndo{"hud.undo"};
inline constexpr texts::TextKey kRecentre{"hud.recentre"};
inline constexpr texts::TextKey kHintTitle{"hint.title"};
/// The first-run hint's steps, in order.
inline constexpr texts::TextKey kHintSteps[] = {{"hint.mode"}, {"hint.pick"}, {"hint.build"}};
inline constexpr texts::TextKey kPauseTitle{"pause.title"};
inline constexpr texts::TextKey kPauseResume{"pause.resume"};
inline constexpr texts::TextKey kPauseDissolve{"pause.dissolve"};
inline constexpr texts::TextKey kDeathTitle{"death.title"};

inline constexpr texts::TextKey kOpenBuild{"build.open"};
inline constexpr texts::TextKey kBuild{"build.button"};
inline constexpr texts::TextKey kBuildNotice{"build.notice"};
/// Build menu page captions, by page number; later pages take the last.
inline constexpr texts::TextKey kPages[] = {
    {"build.page.hull"}, {"build.page.energy"}, {"build.page.turrets"}};

// buildWireTool lists these three in this order beside its icons and node names, and the position,
// 0 to 2, becomes the number given to ToggleGroup::Select.
inline constexpr texts::TextKey kToolCutters{"wire.tool.cutters"};
inline constexpr texts::TextKey kToolReverse{"wire.tool.reverse"};
inline constexpr texts::TextKey kToolMagnifier{"wire.tool.magnifier"};
inline constexpr texts::TextKey kReverseOfferReverse{"wire.reverseOffer.reverse"};
inline constexpr texts::TextKey kReverseOfferCancel{"wire.reverseOffer.cancel"};

inline constexpr texts::TextKey kSellTool{"sell.tool"};
inline constexpr texts::TextKey kSellAccept{"sell.offer.accept"};
inline constexpr texts::TextKey kSellCancel{"sell.offer.cancel"};
inline constexpr texts::TextKey kSellWarning{"sell.warning"};

// Repeats the keys above by hand, 31 in all, with the arrays spelled out element by element.
// Nothing ties the list to the declarations: a new key, or a fourth page in kPages, stays out of
// kAll until it gets its own entry here. Removing an array element does show up, since a constant
// index past the end does not compile.
inline constexpr texts::TextKey kAll[] = {kMode,
                                          kPause,
                                          kShuttleHint,
                                          kFire,
                                          kGhost,
                                          kUndo,
                                          kRecentre,
                                          kToMenu,
                                          kPauseTitle,
                                          kPauseResume,
                                          kPauseDissolve,
                                          kDeathTitle,
                                          kOpenBuild,
                                          kBuild,
                                          kBuildNotice,
                                          kPages[0],
                                          kPages[1],
                                          kPages[2],
                                          kToolCutters,
                                          kToolReverse,
                                          kToolMagnifier,
                                          kReverseOfferReverse,
                                          kReverseOfferCancel,
                                          kSellTool,
                                          kSellAccept,
                                          kSellCancel,
                                          kSellWarning,
                                          kHintTitle,
                                          kHintSteps[0],
                                          kHintSteps[1],
                                          kHintSteps[2]};

}  // namespace scenes::main::text
