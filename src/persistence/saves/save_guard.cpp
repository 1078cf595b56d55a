/*
 * Turns failed reads and writes of saves into log lines and queued notices for the player. The
 * templates in the header catch the exceptions and call the detail functions, which fill the list
 * that TakeNotices empties.
 */
#include "persistence/saves/save_guard.h"

#include <array>

#include "core/common_log.h"

namespace saves {
namespace {

std::vector<Notice> pending;
// The kinds whose failed write the player has been told of, until one succeeds.
std::array<bool, 5> writeFailureTold{};

}  // namespace

std::vector<Notice> TakeNotices() {
    std::vector<Notice> out;
    out.swap(pending);
    return out;
}

void ResetNotices() {
    pending.clear();
    writeFailureTold.fill(false);
}

namespace detail {

void readFailed(std::string_view fileName, SaveKind kind, const std::exception& e) {
    // Moved first so that the message can name the new path; an empty path means the move failed
    // and that part is left out.
    const std::string kept = SetAside(fileName);
    std::string message = "Unreadable save reset: " + std::string(e.what());
    if (!kept.empty()) message += "; the file is kept as " + kept;
    Common::DebugLogError(message);
    pending.push_back({Notice::What::Reset, kind});
}

void writeFailed(std::string_view fileName, SaveKind kind, const std::exception& e) {
    Common::DebugLogError("Save not written, the previous one is kept: " +
                          SaveFile::path(fileName) + ": " + e.what());
    // Indexed by the SaveKind value, so a new kind needs a larger array. Two failures in a row
    // queue one notice; a success between them makes it two.
    bool& told = writeFailureTold[static_cast<std::size_t>(kind)];
    if (told) return;
    told = true;
    pending.push_back({Notice::What::WriteFailed, kind});
}

void writeSucceeded(SaveKind kind) {
    writeFailureTold[static_cast<std::size_t>(kind)] = false;
}

}  // namespace detail
}  // namespace saves
