#include "core/common_log.h"

#include "platform/log.h"

namespace Common {

void DebugLog(std::string_view message) {
    platform::Log::info(message);
}
void DebugLogWarning(std::string_view message) {
    platform::Log::warning(message);
}
void DebugLogError(std::string_view message) {
    platform::Log::error(message);
}

}  // namespace Common
