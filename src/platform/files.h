#pragma once
// The persistent data directory and the file operations the game uses under it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::files {

/// The per-user data directory (SDL's pref path unless overridden), without a trailing slash.
const std::string& dataDirectory();
/// Overrides the data directory (the --data-dir option, tests). Creates it when missing.
void setDataDirectory(const std::filesystem::path& directory);

bool exists(const std::string& path);
std::optional<std::vector<std::uint8_t>> readAll(const std::string& path);
/// Replaces the file's content atomically: a temporary file in the same folder is written,
/// flushed to disk and renamed over the old file. Returns false (and logs) on failure, leaving
/// the old file as it was.
bool writeAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes);
bool appendText(const std::string& path, std::string_view text);
bool remove(const std::string& path);
bool createDirectory(const std::string& path);

struct FileInfo {
    std::string path;
    std::int64_t creationTime;  // seconds since the epoch
};
/// Regular files directly inside the folder, sorted by name.
std::vector<FileInfo> listFiles(const std::string& folder);
/// The regular files directly inside the folder whose name ends in extension (".json"),
/// sorted by name; nothing when the folder cannot be read.
std::optional<std::vector<std::filesystem::path>> filesWithExtension(const std::string& folder,
                                                                     std::string_view extension);
/// A name for a new file in folder stamped with the local date and time to the millisecond
/// ("2026-12-24_21-30-05-123.log"), with "_2", "_3" ... added when that name is taken: two
/// starts within a millisecond must not share a file.
std::string stampedFileName(const std::string& folder, std::string_view extension);

}  // namespace platform::files
