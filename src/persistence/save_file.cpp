#include "persistence/save_file.h"

#include "platform/files.h"

namespace SaveFile {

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
    if (!platform::files::exists(source)) return std::nullopt;
    auto bytes = platform::files::readAll(source);
    if (!bytes) throw SaveError("Cannot read " + source);
    return bytes;
}

}  // namespace SaveFile
