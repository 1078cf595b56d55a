#pragma once
// The game's texts: every player-visible text, one entry per key with its Russian and English
// forms, read from content/texts/*.json. Code names each key it uses once, as a TextKey
// constant, so the content check can tell keys the code asks for from keys nobody uses.

#include <cstdint>
#include <map>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "help/multi_lang.h"

namespace texts {

/// A key the code asks for, with where it is named (for the content check's report).
struct TextKey {
    std::string_view key;
    std::string_view file;
    std::uint_least32_t line = 0;

    consteval TextKey(const char* name, std::source_location at = std::source_location::current())
        : key(name), file(at.file_name()), line(at.line()) {}
};

struct TextEntry {
    MLString text;
    /// File (relative to the content folder) and line of the key.
    std::string file;
    int line = 0;
};

class TextTable {
  public:
    /// Reads every texts/*.json under the content folder, replacing what was read before.
    /// Each file is {"key": {"ru": text, "en": text}, ...}; every problem is appended as
    /// "texts/FILE:LINE: key "KEY": message".
    void load(const std::string& contentDir, std::vector<std::string>& errors);
    /// Takes one file's text (name as shown in messages); for tests and the loader.
    void add(const std::string& fileName, const std::string& text,
             std::vector<std::string>& errors);
    void clear() { entries_.clear(); }

    const TextEntry* find(std::string_view key) const;
    const std::map<std::string, TextEntry, std::less<>>& entries() const { return entries_; }

  private:
    std::map<std::string, TextEntry, std::less<>> entries_;
};

/// The game's table, read from the content folder on first use (problems go to the log).
TextTable& table();

/// The text of a key in both languages. A key the table lacks logs one error naming it and
/// reads as the key itself, so the screen shows what is missing.
MLString Get(const TextKey& key);
/// The current language's text of a key.
std::string Text(const TextKey& key);

/// Problems between the code's keys and a table: a key the code asks for that the table
/// lacks (at the code's file and line), and a table key no code asks for (at its file and
/// line, the table's files shown under contentShown). Messages are "FILE:LINE: key "KEY":
/// message".
std::vector<std::string> compareKeys(const TextTable& table,
                                     std::span<const std::span<const TextKey>> codeKeys,
                                     const std::string& contentShown);

}  // namespace texts
