/*
 * Turns the text of controls.json into one CruiserControls value. loadCruiserControls reads the
 * whole file and hands its text to parseCruiserControls, which takes each field through an
 * EntryReader. Each field is required, and the first problem makes the whole result fall back to
 * the defaults, with the problem added to the caller's error list.
 */
#include "cruiser/catalog/cruiser_controls.h"

#include <fstream>
#include <sstream>

#include "cruiser/catalog/entry_reader.h"
#include "help/json_lines.h"

namespace catalog {
namespace {

constexpr const char* kFile = "controls.json";

void report(std::vector<std::string>& errors, int line, const std::string& what) {
    errors.push_back(std::string(kFile) + ":" + std::to_string(line) + ": " + what);
}

void readPositive(EntryReader& in, const char* key, float& out) {
    // Once a field has failed, the later ones are left unread; their problems would not be kept
    // anyway.
    if (!in.ok()) return;
    const std::optional<float> v = in.number(key);
    if (!v) return;
    if (!(*v > 0)) {
        in.fail(key, std::string("\"") + key + "\" must be more than zero");
        return;
    }
    out = *v;
}

}  // namespace

CruiserControls parseCruiserControls(const std::string& text, std::vector<std::string>& errors) {
    CruiserControls out;
    content::JsonWithLines parsed;
    content::Problems problems(kFile, errors);
    if (!content::parseObjectWithLines(text, parsed, problems,
                                       "the controls file must hold one object")) {
        return out;
    }
    const content::JsonElementLines lines = content::rootLines(parsed);
    EntryReader in(parsed.root, lines);
    // Filled apart from out, so a late problem cannot leave a mix: with undoSteps 50 and
    // maxWireLength 0 the caller gets the defaults 20 and 12.
    CruiserControls read;
    if (const std::optional<int> steps = in.integer("undoSteps")) {
        if (*steps < 1 || *steps > 1000) {
            in.fail("undoSteps", "\"undoSteps\" must be 1 to 1000");
        } else {
            read.undoSteps = *steps;
        }
    }
    readPositive(in, "maxWireLength", read.maxWireLength);
    readPositive(in, "panMargin", read.panMargin);
    readPositive(in, "refusalSeconds", read.refusalSeconds);
    readPositive(in, "refusalFlashSeconds", read.refusalFlashSeconds);
    if (!in.ok()) {
        report(errors, in.problemLine(), in.problem());
        return out;
    }
    return read;
}

CruiserControls loadCruiserControls(const std::string& contentDirectory,
                                    std::vector<std::string>& errors) {
    std::ifstream file(contentDirectory + "/cruiser/" + kFile);
    if (!file) {
        // No text was read, so there is no line to name and the report carries 0.
        errors.push_back(std::string(kFile) + ":0: cannot read the file");
        return {};
    }
    std::stringstream text;
    text << file.rdbuf();
    return parseCruiserControls(text.str(), errors);
}

}  // namespace catalog
