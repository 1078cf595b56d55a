/*
 * Parses JSON text files into one map from key to texts by language, and answers lookups from it.
 * load clears the map and hands each file to add, which collects problems in a list and carries on
 * with the next entry where it can. table builds the shared instance on first use and logs its
 * problems; Get and Text read through that instance, while compareKeys works on whichever table it
 * is given.
 */
#include "help/text_table.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "core/common_log.h"
#include "help/json_lines.h"
#include "platform/files.h"
#include "platform/render/sprite.h"

namespace texts {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

/// The language fields of an entry, in Language order, with the names used in messages.
struct LanguageField {
    const char* field;
    const char* name;
};
// A row's position is the index add writes to in textInLangs, so swapping rows would store each
// text under the other language. Raising kLanguageCount without adding a row would leave null
// field names here.
constexpr LanguageField kLanguages[kLanguageCount] = {{"ru", "Russian"}, {"en", "English"}};

std::string where(const std::string& file, int line) {
    return file + (line > 0 ? ":" + std::to_string(line) : "") + ": ";
}

std::string keyProblem(const std::string& file, int line, std::string_view key,
                       const std::string& message) {
    return where(file, line) + "key \"" + std::string(key) + "\": " + message;
}

}  // namespace

void TextTable::add(const std::string& fileName, const std::string& text,
                    std::vector<std::string>& errors) {
    content::JsonWithLines parsed;
    std::string syntax;
    int syntaxLine = 0;
    if (!content::parseJsonWithLines(text, parsed, syntax, syntaxLine)) {
        errors.push_back(where(fileName, syntaxLine) + syntax);
        return;
    }
    if (!parsed.root.is_object()) {
        errors.push_back(where(fileName, 0) +
                         "the root must be an object of {\"ru\": text, \"en\": text} entries");
        return;
    }
    for (const auto& [key, value] : parsed.root.items()) {
        const auto lines = parsed.members.find(key);
        const content::JsonElementLines at =
            lines == parsed.members.end() ? content::JsonElementLines{} : lines->second;
        if (!value.is_object()) {
            errors.push_back(
                keyProblem(fileName, at.line, key, "must be {\"ru\": text, \"en\": text}"));
            continue;
        }
        // entries_ also holds the files added earlier, so a key repeated in a later file is
        // reported with the place of the first one, which stays in force.
        if (const auto known = entries_.find(key); known != entries_.end()) {
            errors.push_back(keyProblem(fileName, at.line, key,
                                        "already given at " + known->second.file + ":" +
                                            std::to_string(known->second.line)));
            continue;
        }
        // An unknown field is only reported; the entry's known languages are still taken below.
        for (const auto& [field, inner] : value.items()) {
            const bool knownField =
                std::any_of(std::begin(kLanguages), std::end(kLanguages),
                            [&](const LanguageField& l) { return field == l.field; });
            if (!knownField) {
                errors.push_back(keyProblem(fileName, at.lineOf(field), key,
                                            "unknown language \"" + field + "\""));
            }
        }
        TextEntry entry{MLString(), fileName, at.line};
        for (int l = 0; l < kLanguageCount; ++l) {
            const auto it = value.find(kLanguages[l].field);
            // A missing, non-string or empty text counts as the same problem. The type test must
            // come before get, which throws on a value that is not a string.
            if (it == value.end() || !it->is_string() || it->get<std::string>().empty()) {
                errors.push_back(keyProblem(fileName, at.line, key,
                                            std::string("no ") + kLanguages[l].name + " text"));
                continue;
            }
            entry.text.textInLangs[static_cast<std::size_t>(l)] = it->get<std::string>();
        }
        // A half-translated entry is kept: it shows what it has rather than its bare key.
        entries_.emplace(key, std::move(entry));
    }
}

void TextTable::load(const std::string& contentDir, std::vector<std::string>& errors) {
    entries_.clear();
    const auto files = platform::files::filesWithExtension(contentDir + "/texts", ".json");
    if (!files) {
        errors.push_back("texts: no texts folder");
        return;
    }
    for (const fs::path& file : *files) {
        // Binary mode keeps the line breaks exactly as they are stored in the file.
        std::ifstream in(file, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        add("texts/" + file.filename().string(), buffer.str(), errors);
    }
}

// The pointer refers into the map: adding other keys leaves it valid, but clear or load ends its
// life.
const TextEntry* TextTable::find(std::string_view key) const {
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

TextTable& table() {
    // The lambda runs once, at the first call, so the content directory must be known by then.
    // Constructing a SimpleHelpBox can be that first call, because its member defaults use Get.
    static TextTable game = [] {
        TextTable t;
        std::vector<std::string> errors;
        t.load(platform::contentDirectory(), errors);
        for (const std::string& e : errors) Common::DebugLogError(e);
        return t;
    }();
    return game;
}

MLString Get(const TextKey& key) {
    if (const TextEntry* entry = table().find(key.key)) return entry->text;
    static std::set<std::string, std::less<>> reported;
    // insert reports true just for a key not seen before, so a text requested every frame logs a
    // single error.
    if (reported.insert(std::string(key.key)).second) {
        Common::DebugLogError("no text for key \"" + std::string(key.key) + "\"");
    }
    // Every language slot gets the key, so the fallback shows whichever language is current.
    return MLString(std::vector<std::string>(kLanguageCount, std::string(key.key)));
}

std::string Text(const TextKey& key) {
    return Get(key).Text();
}

std::vector<std::string> compareKeys(const TextTable& table,
                                     std::span<const std::span<const TextKey>> codeKeys,
                                     const std::string& contentShown) {
    std::vector<std::string> problems;
    // Views suffice here because the keys outlive this call in the caller's lists.
    std::set<std::string_view> asked;
    for (std::span<const TextKey> list : codeKeys) {
        for (const TextKey& k : list) {
            asked.insert(k.key);
            if (!table.find(k.key)) {
                problems.push_back(keyProblem(std::string(k.file), static_cast<int>(k.line), k.key,
                                              "asked for by the code, but no content text has it"));
            }
        }
    }
    for (const auto& [key, entry] : table.entries()) {
        if (!asked.count(key)) {
            // The prefix is joined without a separator, so it needs its own slash: "content/" and
            // "texts/a.json" give "content/texts/a.json".
            problems.push_back(keyProblem(contentShown + entry.file, entry.line, key,
                                          "no code asks for this text"));
        }
    }
    return problems;
}

}  // namespace texts
