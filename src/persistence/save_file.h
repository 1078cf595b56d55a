#pragma once
// The save container: every save file is one object graph directly in the persistent data
// directory. Writing replaces the file whole through a flushed temporary file, so a crash or a
// full disk at any moment leaves either the old save or the new one.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/nrbf/mapping.h"

/// A save file that cannot be read from or written to disk (format faults are nrbf::FormatError).
class SaveError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

namespace SaveFile {

/// The data directory, "/" and the file name; names that already start with "/" join as is.
std::string path(std::string_view fileName);
bool exists(std::string_view fileName);
/// Deletes the file; false when there was none to delete.
bool remove(std::string_view fileName);
/// Moves a file that cannot be read aside as "NAME.damaged-YYYYMMDD-HHMMSS" (with "-2", "-3"...
/// when that name is taken), so nothing in it is lost; returns the new path, empty (and
/// logged) when it could not be moved.
std::string setAside(std::string_view fileName);

/// Replaces the file's content whole. Throws SaveError, leaving the old file untouched.
void writeBytes(std::string_view fileName, const std::vector<std::uint8_t>& bytes);
/// The file's content, or nothing when it does not exist. Throws SaveError when unreadable.
std::optional<std::vector<std::uint8_t>> readBytes(std::string_view fileName);

template <nrbf::StoredClass T>
void write(std::string_view fileName, const T& root) {
    writeBytes(fileName, nrbf::toBytes(root));
}

/// Nothing when the file does not exist; the stored root otherwise. A root of another class or
/// a damaged file throws nrbf::FormatError naming the path.
template <nrbf::StoredClass T>
std::optional<T> read(std::string_view fileName) {
    const auto bytes = readBytes(fileName);
    if (!bytes) return std::nullopt;
    return nrbf::fromBytes<T>(*bytes, path(fileName));
}

}  // namespace SaveFile
