/*
 * Gives compile-time names to the text identifiers of the menu screens, so that a mistyped name
 * fails to compile instead of becoming an unknown string at run time. The strings fall into three
 * groups by prefix: "menu.", "settings." and "map.". The constants hold identifiers and not the
 * words shown to the player. The array at the end gathers them, so code can walk the whole set
 * without naming its members.
 */
#pragma once
// The texts of the main menu, its settings panel and the campaign map.

#include "help/text_table.h"

namespace menu_text {

// Being inline, a constant here is one object shared by the source files that include this header,
// so adding a key needs no matching definition in a .cpp file.
inline constexpr texts::TextKey kTitle{"menu.title"};
inline constexpr texts::TextKey kCampaign{"menu.campaign"};
inline constexpr texts::TextKey kEndless{"menu.endless"};
// Has a companion key with the suffix "_ask" for the second wording of the same button. The two
// are independent entries, so a change to one string does not carry over to the other.
inline constexpr texts::TextKey kEndlessDelete{"menu.endless_delete"};
/// The delete button's caption between its first and its second press.
inline constexpr texts::TextKey kEndlessDeleteAsk{"menu.endless_delete_ask"};
inline constexpr texts::TextKey kSettings{"menu.settings"};
inline constexpr texts::TextKey kAbout{"menu.about"};
inline constexpr texts::TextKey kExit{"menu.exit"};
inline constexpr texts::TextKey kClose{"menu.close"};
/// Followed by a space and the level number of a stored endless run.
inline constexpr texts::TextKey kLevelWord{"menu.level_word"};
inline constexpr texts::TextKey kAboutText{"menu.about_text"};
inline constexpr texts::TextKey kChooseLanguage{"menu.choose_language"};
inline constexpr texts::TextKey kLanguageRu{"menu.language_ru"};
inline constexpr texts::TextKey kLanguageEn{"menu.language_en"};

inline constexpr texts::TextKey kSettingsTitle{"settings.title"};
inline constexpr texts::TextKey kTabSound{"settings.tab_sound"};
inline constexpr texts::TextKey kTabLanguage{"settings.tab_language"};
inline constexpr texts::TextKey kCurrentLanguage{"settings.current_language"};
// The constant and its string differ here and in the next two lines: kGlobalVolume stands for
// "settings.global", without the word volume. Search for the string, not the constant's name, when
// looking for its text.
inline constexpr texts::TextKey kGlobalVolume{"settings.global"};
inline constexpr texts::TextKey kMusicVolume{"settings.music"};
inline constexpr texts::TextKey kEffectsVolume{"settings.effects"};
inline constexpr texts::TextKey kSave{"settings.save"};
inline constexpr texts::TextKey kCancel{"settings.cancel"};
inline constexpr texts::TextKey kReset{"settings.reset"};
inline constexpr texts::TextKey kTabStatistics{"settings.tab_statistics"};
inline constexpr texts::TextKey kStatisticsAbout{"settings.statistics_about"};
inline constexpr texts::TextKey kStatisticsOn{"settings.statistics_on"};
inline constexpr texts::TextKey kStatisticsOff{"settings.statistics_off"};

inline constexpr texts::TextKey kMapTitle{"map.title"};
inline constexpr texts::TextKey kMapStart{"map.start"};
inline constexpr texts::TextKey kMapBack{"map.back"};
inline constexpr texts::TextKey kMapReset{"map.reset"};
// Pairs with kMapReset in the way kEndlessDeleteAsk pairs with kEndlessDelete.
inline constexpr texts::TextKey kMapResetAsk{"map.reset_ask"};

// A new key must be added here by hand, since nothing ties the declarations above to this list.
// The order is not that of the declarations (the statistics keys come after the map keys), so an
// index into the array carries no meaning.
inline constexpr texts::TextKey kAll[] = {kTitle,
                                          kCampaign,
                                          kEndless,
                                          kEndlessDelete,
                                          kSettings,
                                          kAbout,
                                          kExit,
                                          kClose,
                                          kLevelWord,
                                          kAboutText,
                                          kChooseLanguage,
                                          kLanguageRu,
                                          kLanguageEn,
                                          kSettingsTitle,
                                          kTabSound,
                                          kTabLanguage,
                                          kCurrentLanguage,
                                          kGlobalVolume,
                                          kMusicVolume,
                                          kEffectsVolume,
                                          kSave,
                                          kCancel,
                                          kReset,
                                          kMapTitle,
                                          kMapStart,
                                          kMapBack,
                                          kMapReset,
                                          kTabStatistics,
                                          kStatisticsAbout,
                                          kStatisticsOn,
                                          kStatisticsOff,
                                          kEndlessDeleteAsk,
                                          kMapResetAsk};

}  // namespace menu_text
