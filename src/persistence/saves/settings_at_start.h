#pragma once
// The player's settings read and applied when a scene that plays starts.

#include <optional>

#include "persistence/settings.h"

namespace Common {
/// The settings read at start, when a file held them.
inline std::optional<Settings> currentSettings;
}  // namespace Common

namespace saves {

/// Applies "settings.save" to the global state and returns it. Without a file the language
/// follows the system's and the volumes in effect stay; an unreadable file is set aside and
/// the volumes stay too.
std::optional<Settings> ApplyStoredSettings();

}  // namespace saves
