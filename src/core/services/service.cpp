#include "core/services/service.h"

#include <string>

#include "core/common_log.h"

namespace services {
namespace {
// Round 0 is "never reported"; each level starts a new round.
unsigned round = 1;
}  // namespace

namespace detail {
void reportMissing(std::string_view name, unsigned& reportedInRound) {
    if (reportedInRound == round) return;
    reportedInRound = round;
    Common::DebugLogError("no " + std::string(name) + " service: its part is skipped");
}
}  // namespace detail

void resetMissingReports() {
    ++round;
}

}  // namespace services
