#pragma once
// What keeps a bad save file from costing the player: a file that cannot be read is moved
// aside beside itself under a time-stamped name and play goes on with empty data for that file
// alone; a write that fails keeps the old file. Either way the player is told, through the
// notices that the level shows.

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/nrbf/format_error.h"
#include "persistence/save_file.h"

namespace saves {

/// Which save a notice is about.
enum class SaveKind { Campaign, CampaignDialogues, Endless, General, Settings };

/// A note for the player about one save file.
struct Notice {
    enum class What { Reset, WriteFailed };
    What what;
    SaveKind kind;
    bool operator==(const Notice&) const = default;
};

/// The notices not yet shown, oldest first; taking them empties the list.
std::vector<Notice> TakeNotices();
/// Forgets the notices and the failed writes already told (a test's fresh start).
void ResetNotices();

/// Moves the file aside (see SaveFile::setAside) and returns the new path.
inline std::string SetAside(std::string_view fileName) {
    return SaveFile::setAside(fileName);
}

/// The stored root, nothing when the file does not exist, and nothing too when it cannot be
/// read: then the file is set aside, the error logged with its reason and a Reset notice queued.
template <nrbf::StoredClass T>
std::optional<T> ReadOrSetAside(std::string_view fileName, SaveKind kind);

/// Writes the root; a failure keeps the old file, is logged, and queues one WriteFailed
/// notice per file kind until a write of that kind succeeds again. Returns whether it wrote.
template <nrbf::StoredClass T>
bool WriteOrTell(std::string_view fileName, const T& root, SaveKind kind);

namespace detail {
void readFailed(std::string_view fileName, SaveKind kind, const std::exception& e);
void writeFailed(std::string_view fileName, SaveKind kind, const std::exception& e);
void writeSucceeded(SaveKind kind);
}  // namespace detail

template <nrbf::StoredClass T>
std::optional<T> ReadOrSetAside(std::string_view fileName, SaveKind kind) {
    try {
        return SaveFile::read<T>(fileName);
    } catch (const nrbf::FormatError& e) {
        detail::readFailed(fileName, kind, e);
    } catch (const SaveError& e) {
        detail::readFailed(fileName, kind, e);
    }
    return std::nullopt;
}

template <nrbf::StoredClass T>
bool WriteOrTell(std::string_view fileName, const T& root, SaveKind kind) {
    try {
        SaveFile::write(fileName, root);
    } catch (const SaveError& e) {
        detail::writeFailed(fileName, kind, e);
        return false;
    } catch (const nrbf::WriteError& e) {
        detail::writeFailed(fileName, kind, e);
        return false;
    }
    detail::writeSucceeded(kind);
    return true;
}

}  // namespace saves
