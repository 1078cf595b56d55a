/*
 * Sends each message to the console label first and then to the platform log at the matching
 * level; the prefix appears only on the label.
 */
#include "core/common_log.h"

#include <string>

#include "core/common_state.h"
#include "platform/log.h"

namespace Common {
namespace {

void showOnConsole(std::string_view prefix, std::string_view message) {
    // The label is handed over in CommonStuff::awake, so earlier messages may find none.
    if (platform::TextLabel* line = console.get()) {
        line->setText(std::string(prefix) + std::string(message));
    }
}

}  // namespace

void DebugLog(std::string_view message) {
    showOnConsole("message: ", message);
    platform::Log::info(message);
}

void DebugLogWarning(std::string_view message) {
    showOnConsole("warning: ", message);
    platform::Log::warning(message);
}

void DebugLogError(std::string_view message) {
    showOnConsole("error: ", message);
    platform::Log::error(message);
}

}  // namespace Common
