/*
 * Finds and caches the data directory, and reads, replaces, appends to, lists and names files.
 * Callers pass complete paths; the data directory is not put in front for them. writeAtomic writes
 * a temporary file beside the target, flushes it, renames it over the target and then flushes the
 * folder, so a reader finds either the old content or the new. The directory setting is shared
 * state without a lock.
 */
#include "platform/files.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>

#include "platform/log.h"

namespace platform::files {
namespace fs = std::filesystem;

namespace {

// An empty string means no directory has been chosen yet; dataDirectory() then fills in the
// default. Being local to the function, the string exists from its first use on.
std::string& directorySetting() {
    static std::string dir;
    return dir;
}

std::string defaultDirectory() {
    if (char* pref = SDL_GetPrefPath("Gridcruiser", "Gridcruiser")) {
        // SDL allocates this string and ends it with a separator. It is copied, released with
        // SDL_free and stripped of the slash, as callers expect none.
        std::string path = pref;
        SDL_free(pref);
        while (!path.empty() && path.back() == '/') path.pop_back();
        return path;
    }
    Log::warning(std::string("No per-user data directory (") + SDL_GetError() +
                 "); saving into the current folder");
    return fs::current_path().string();
}

// write() may take fewer bytes than offered: if 6 of 10 go out, the next call starts at offset 6
// with 4 left. A signal before any byte is written gives EINTR and a retry. An empty vector
// succeeds without a write.
bool writeAllTo(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A rename is a change to the folder, so the folder needs its own flush to survive a power loss.
// Failure is ignored because the new content is already in place. An empty path means the target
// was a bare file name in the current folder.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A writer killed mid-save leaves its temporary file behind; the next good save clears them.
void removeStaleTemporaries(const fs::path& target, const std::string& current) {
    // For "save.json" this matches "save.json.tmp4711" but not "save.json" itself.
    const std::string prefix = target.filename().string() + ".tmp";
    std::error_code ec;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && entry.path().string() != current) {
            fs::remove(entry.path(), ec);
        }
    }
}

}  // namespace

const std::string& dataDirectory() {
    std::string& dir = directorySetting();
    if (dir.empty()) dir = defaultDirectory();
    return dir;
}

void setDataDirectory(const fs::path& directory) {
    std::error_code ec;
    fs::create_directories(directory, ec);
    // Made absolute so that a later change of the working directory does not move the data.
    std::string path = fs::absolute(directory, ec).string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    directorySetting() = path;
}

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::optional<std::vector<std::uint8_t>> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    char buffer[16384];
    // The last block usually comes up short, which fails the stream although bytes arrived;
    // gcount() keeps them. A file of 20000 bytes gives 16384 and then 3616. An empty file returns
    // an empty vector, not nullopt.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    }
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool writeAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const fs::path target(path);
    const fs::path folder = target.parent_path();
    std::random_device rd;
    // The temporary stays in the target's folder because rename() cannot cross file systems.
    const std::string temp = path + ".tmp" + std::to_string(rd() % 1000000);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::error("Cannot create " + temp + ": " + std::strerror(errno));
        return false;
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // on incomplete content.
    const bool written = writeAllTo(fd, bytes) && ::fsync(fd) == 0;
    // Kept for the message, since close() and unlink() may overwrite errno.
    const int savedErrno = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        Log::error("Cannot write " + path + ": " + std::strerror(savedErrno));
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int renameErrno = errno;
        ::unlink(temp.c_str());
        Log::error("Cannot replace " + path + ": " + std::strerror(renameErrno));
        return false;
    }
    syncFolder(folder);
    removeStaleTemporaries(target, temp);
    return true;
}

bool appendText(const std::string& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(out);
}

bool remove(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec);
}

bool createDirectory(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // The result of create_directories is not used because it is false when the folder already
    // exists, which counts as success here.
    return !ec && fs::is_directory(path, ec);
}

std::optional<std::vector<fs::path>> filesWithExtension(const std::string& folder,
                                                        std::string_view extension) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        // The extension includes its dot and is only the last part: "a.tar.gz" matches ".gz", not
        // ".tar.gz".
        if (entry.is_regular_file(ec) && entry.path().extension() == extension) {
            files.push_back(entry.path());
        }
    }
    // When the folder cannot be opened the loop does not run and ec keeps the error, which tells
    // this case from an empty folder.
    if (ec) return std::nullopt;
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<FileInfo> listFiles(const std::string& folder) {
    std::vector<FileInfo> result;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        struct statx sx {};
        std::int64_t created = 0;
        if (::statx(AT_FDCWD, entry.path().c_str(), 0, STATX_BTIME | STATX_MTIME, &sx) == 0) {
            // Not every file system records a creation time. The mask says whether it was filled
            // in; if not, the modification time stands in. When statx() fails the value stays 0.
            created = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_mtime.tv_sec;
        }
        result.push_back({entry.path().string(), created});
    }
    std::sort(result.begin(), result.end(),
              [](const FileInfo& a, const FileInfo& b) { return a.path < b.path; });
    return result;
}

std::string stampedFileName(const std::string& folder, std::string_view extension) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    std::array<char, 64> text{};
    std::strftime(text.data(), text.size(), "%Y-%m-%d_%H-%M-%S", &local);
    // Adding 1000 and cutting the first digit pads to three places: 7 becomes "1007", then "007".
    // This keeps names in time order when sorted.
    const std::string stem =
        std::string(text.data()) + "-" + std::to_string(1000 + millis).substr(1);
    std::string name = stem + std::string(extension);
    // Folder and name are joined as they are, so folder must end in a slash. The name is only
    // checked, not reserved; the caller creates the file.
    for (int n = 2; exists(folder + name); ++n) {
        name = stem + "_" + std::to_string(n) + std::string(extension);
    }
    return name;
}

}  // namespace platform::files
