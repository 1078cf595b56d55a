/*
 * Turns save names into paths under the data directory and does the raw disk work on them:
 * whole-file reads and writes, deletion, and moving a damaged file aside. The functions here that
 * take a name pass it through path(), so they agree on the location. Failed reads and writes throw
 * SaveError, while setAside reports failure by an empty string.
 */
#include "persistence/save_file.h"

#include <array>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "platform/log.h"

namespace SaveFile {
namespace {

std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // Eight date digits, a dash and six time digits make 15 characters plus the terminator, well
    // within 32.
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
    return text.data();
}

}  // namespace

std::string setAside(std::string_view fileName) {
    namespace fs = std::filesystem;
    const std::string source = path(fileName);
    const std::string base = source + ".damaged-" + timeStamp();
    std::error_code ec;
    std::string target = base;
    // The rename could replace an existing file, so a free name is sought first: with the base and
    // "-2" taken, the result ends in "-3".
    for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    fs::rename(source, target, ec);
    if (ec) {
        platform::Log::error("Cannot set the damaged save " + source + " aside: " + ec.message());
        return {};
    }
    return target;
}

std::string path(std::string_view fileName) {
    std::string out = platform::files::dataDirectory();
    if (!fileName.starts_with('/')) out += '/';
    out += fileName;
    return out;
}

bool exists(std::string_view fileName) {
    return platform::files::exists(path(fileName));
}

bool remove(std::string_view fileName) {
    return platform::files::remove(path(fileName));
}

void writeBytes(std::string_view fileName, const std::vector<std::uint8_t>& bytes) {
    const std::string target = path(fileName);
    if (!platform::files::writeAtomic(target, bytes)) throw SaveError("Cannot write " + target);
}

std::optional<std::vector<std::uint8_t>> readBytes(std::string_view fileName) {
    const std::string source = path(fileName);
    // A missing file is a normal answer; only a file that exists but yields no bytes throws.
    if (!platform::files::exists(source)) return std::nullopt;
    auto bytes = platform::files::readAll(source);
    if (!bytes) throw SaveError("Cannot read " + source);
    return bytes;
}

}  // namespace SaveFile
