#pragma once
// The game's log wrappers: the message replaces the on-screen console line (when one is
// registered) with a level prefix, then goes to the platform log, which the log files record.

#include <string_view>

namespace Common {

void DebugLog(std::string_view message);
void DebugLogWarning(std::string_view message);
void DebugLogError(std::string_view message);

}  // namespace Common
