/*
 * Turns the text of hangar.json into a HangarContent, checking types and ranges on the way. The
 * result starts with the defaults of its structs, and a Reader method overwrites a field only when
 * the value under its key passes. A problem is added to the caller's error list and reading goes
 * on with the next key, so one run can report several mistakes. Loading from disk only fetches the
 * text and hands it to the parser.
 */
#include "shuttle/hangar/hangar_content.h"

#include <fstream>
#include <sstream>

#include "cruiser/catalog/entry_reader.h"
#include "help/json_lines.h"

namespace Items {
namespace {

// Both the name opened on disk and the prefix of the messages.
constexpr const char* kFile = "hangar.json";

// Holds references to the parsed document and the error list, so it must not outlive either. The
// reading methods leave the target field alone when they report.
struct Reader {
    const content::JsonWithLines& parsed;
    const content::JsonElementLines lines = content::rootLines(parsed);
    std::vector<std::string>& errors;

    void report(std::string_view key, const std::string& what) {
        errors.push_back(std::string(kFile) + ":" + std::to_string(lines.lineOf(key)) + ": " +
                         what);
    }
    /// A number within [low, high].
    void number(const char* key, float& out, float low, float high) {
        // A new EntryReader for this key, so that ok() and problem() speak of this key alone.
        catalog::EntryReader in(parsed.root, lines);
        const std::optional<float> v = in.number(key);
        if (!in.ok()) return report(key, in.problem());
        // The value may be dereferenced here because ok() held. Both ends are allowed: with limits
        // 1 and 1000, 1 passes and 0.5 is reported.
        if (*v < low || *v > high) {
            return report(key, std::string("\"") + key + "\" must lie between " +
                                   std::to_string(low) + " and " + std::to_string(high));
        }
        out = *v;
    }
    void whole(const char* key, int& out, int low, int high) {
        catalog::EntryReader in(parsed.root, lines);
        const std::optional<int> v = in.integer(key);
        if (!in.ok()) return report(key, in.problem());
        if (*v < low || *v > high) {
            return report(key, std::string("\"") + key + "\" must lie between " +
                                   std::to_string(low) + " and " + std::to_string(high));
        }
        out = *v;
    }
    void pair(const char* key, glm::vec2& out) {
        catalog::EntryReader in(parsed.root, lines);
        const auto v = in.numbers(key, 2);
        if (!in.ok()) return report(key, in.problem());
        out = {(*v)[0], (*v)[1]};
    }
    // Looks the key up in the JSON itself and accepts only true and false, so 1 or a quoted "true"
    // is reported.
    void flag(const char* key, bool& out) {
        const auto it = parsed.root.find(key);
        if (it == parsed.root.end()) return report(key, std::string("missing \"") + key + "\"");
        if (!it->is_boolean())
            return report(key, std::string("\"") + key + "\" must be true or false");
        out = it->get<bool>();
    }
};

}  // namespace

HangarContent parseHangarContent(const std::string& text, std::vector<std::string>& errors) {
    HangarContent out;
    content::JsonWithLines parsed;
    content::Problems problems(kFile, errors);
    // Text that does not parse to one object gives back the defaults throughout.
    if (!content::parseObjectWithLines(text, parsed, problems,
                                       "the hangar file must hold one object")) {
        return out;
    }
    Reader in{parsed, content::rootLines(parsed), errors};
    in.flag("allowReplaceSocketItems", out.menu.allowReplaceSocketItems);
    in.whole("minElementsToStartStretching", out.menu.minElementsToStartStretching, 0, 1000);
    in.number("entryPitch", out.menu.entryPitch, 1, 1000);
    in.pair("weaponSocketOffset", out.menu.weaponSocketOffset);
    in.number("socketScale", out.menu.SpawnSocketMagicConstant, -10000, 10000);
    in.number("levelSelectDelay", out.menu.levelSelectDelay, 0, 10);
    in.number("endlessDelay", out.menu.endlessDelay, 0, 10);
    in.number("damping", out.drag.damping, 0.01f, 1000);
    in.pair("lineOffsets", out.drag.lineRendOffsets);
    in.number("maxLineDistance", out.drag.MaxLineDist, 0, 100000);
    in.number("minLineDistance", out.drag.MinLineDist, 0, 100000);
    in.number("lineWidth", out.drag.lineWidth, 0.5f, 100);
    in.number("returnReserve", out.drag.returnReserveSeconds, 0, 10);
    in.flag("canReturnByDoubleTap", out.drag.CanReturnByDoubleClick);
    // Must follow both reads. It compares the values now in force, so a default takes part when
    // its key was rejected; equal distances pass.
    if (out.drag.MinLineDist > out.drag.MaxLineDist) {
        in.report("minLineDistance", "\"minLineDistance\" must not exceed \"maxLineDistance\"");
    }
    {
        // Read by hand because the three numbers share one key and are accepted or refused
        // together.
        catalog::EntryReader parts(parsed.root, in.lines);
        const auto v = parts.numbers("addMoney", 3);
        if (!parts.ok()) {
            in.report("addMoney", parts.problem());
        } else if ((*v)[0] < 0 || (*v)[1] < 0 || (*v)[2] < 0) {
            in.report("addMoney", "\"addMoney\" (gun, hull and gadget parts) must not be negative");
        } else {
            // The cast drops the fraction, so 2.7 parts become 2. The sign was tested before it,
            // so -0.5 is refused and does not turn into 0.
            out.addMoney = {static_cast<int>((*v)[0]), static_cast<int>((*v)[1]),
                            static_cast<int>((*v)[2])};
        }
    }
    return out;
}

HangarContent loadHangarContent(const std::string& contentDirectory,
                                std::vector<std::string>& errors) {
    // Binary mode hands the parser the bytes as stored, with no newline translation.
    std::ifstream file(contentDirectory + "/hangar/" + kFile, std::ios::binary);
    if (!file) {
        errors.push_back(std::string(kFile) + ": cannot be read");
        return {};
    }
    std::stringstream text;
    text << file.rdbuf();
    return parseHangarContent(text.str(), errors);
}

}  // namespace Items
