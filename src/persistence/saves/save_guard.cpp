#include "persistence/saves/save_guard.h"

#include <array>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "core/common_log.h"

namespace saves {
namespace {

std::vector<Notice> pending;
// The kinds whose failed write the player has been told of, until one succeeds.
std::array<bool, 5> writeFailureTold{};

std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
    return text.data();
}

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

std::string SetAside(std::string_view fileName) {
    namespace fs = std::filesystem;
    const std::string source = SaveFile::path(fileName);
    const std::string base = source + ".damaged-" + timeStamp();
    std::error_code ec;
    std::string target = base;
    for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    fs::rename(source, target, ec);
    if (ec) {
        Common::DebugLogError("Cannot set the damaged save " + source + " aside: " + ec.message());
        return {};
    }
    return target;
}

namespace detail {

void readFailed(std::string_view fileName, SaveKind kind, const std::exception& e) {
    const std::string kept = SetAside(fileName);
    std::string message = "Unreadable save reset: " + std::string(e.what());
    if (!kept.empty()) message += "; the file is kept as " + kept;
    Common::DebugLogError(message);
    pending.push_back({Notice::What::Reset, kind});
}

void writeFailed(std::string_view fileName, SaveKind kind, const std::exception& e) {
    Common::DebugLogError("Save not written, the previous one is kept: " +
                          SaveFile::path(fileName) + ": " + e.what());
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
