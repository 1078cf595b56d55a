#pragma once
#include <string_view>
namespace Common {
void DebugLog(std::string_view message);
void DebugLogWarning(std::string_view message);
void DebugLogError(std::string_view message);
}  // namespace Common
