/*
 * Reads the shuttle's JSON text into a ShuttleContent that starts from the struct's defaults and
 * is overwritten value by value as each one passes its check. The loader slurps the file and hands
 * the text to the parser, which uses one reader for the top-level values and another for the
 * nested gun, so a fault in one group does not stop the other. Problems are appended to the
 * caller's list, and a filled struct is returned either way.
 */
#include "shuttle/shuttle_content.h"

#include <fstream>
#include <sstream>

#include "cruiser/catalog/entry_reader.h"
#include "help/json_lines.h"

namespace shuttle {
namespace {

constexpr const char* kFile = "shuttle.json";

void report(std::vector<std::string>& errors, int line, const std::string& what) {
    errors.push_back(std::string(kFile) + ":" + std::to_string(line) + ": " + what);
}

/// A number that must be above zero (or at least zero when zeroAllowed).
void readNumber(catalog::EntryReader& in, const char* key, float& out, bool zeroAllowed) {
    // The first failure in a reader stops later reads through it, so each reader reports one
    // problem and the remaining fields keep their defaults.
    if (!in.ok()) return;
    const std::optional<float> v = in.number(key);
    if (!v) return;
    // With zeroAllowed false a health of 0 is refused, while an armor of 0 passes; a refused value
    // leaves out untouched.
    if (*v < 0 || (*v == 0 && !zeroAllowed)) {
        in.fail(key, std::string("\"") + key + "\" must be " +
                         (zeroAllowed ? "zero or more" : "more than zero"));
        return;
    }
    out = *v;
}

void readGun(const content::JsonWithLines& parsed, ShuttleGunContent& gun,
             std::vector<std::string>& errors) {
    auto member = parsed.members.find("gun");
    const auto it = parsed.root.find("gun");
    // The value and its line number come from two separate maps, so both lookups must succeed
    // before either iterator is used.
    if (it == parsed.root.end() || member == parsed.members.end()) {
        report(errors, 1, "missing \"gun\"");
        return;
    }
    if (!it->is_object()) {
        report(errors, member->second.line, "\"gun\" must be an object");
        return;
    }
    catalog::EntryReader in(*it, member->second);
    readNumber(in, "shotPerSec", gun.shotPerSec, false);
    // This read bypasses readNumber, so it has to check for an earlier failure itself.
    if (in.ok()) {
        if (auto damage = in.numbers("damage", kDamageTypeCount)) gun.damage = *damage;
    }
    readNumber(in, "bulletSpeed", gun.bulletSpeed, false);
    readNumber(in, "bulletLifeSpan", gun.bulletLifeSpan, false);
    if (!in.ok()) report(errors, in.problemLine(), in.problem());
}

}  // namespace

ShuttleContent parseShuttleContent(const std::string& text, std::vector<std::string>& errors) {
    ShuttleContent out;
    content::JsonWithLines parsed;
    content::Problems problems(kFile, errors);
    if (!content::parseObjectWithLines(text, parsed, problems,
                                       "the shuttle file must hold one object")) {
        return out;
    }
    const content::JsonElementLines lines = content::rootLines(parsed);
    catalog::EntryReader in(parsed.root, lines);
    if (auto sprite = in.text("sprite")) out.sprite = *sprite;
    readNumber(in, "health", out.health, false);
    readNumber(in, "armor", out.armor, true);
    readNumber(in, "maxSpeed", out.maxSpeed, false);
    readNumber(in, "angularSpeed", out.angularSpeed, false);
    readNumber(in, "acceleration", out.acceleration, false);
    readNumber(in, "collectDistance", out.collectDistance, false);
    readNumber(in, "magnetDistance", out.magnetDistance, false);
    readNumber(in, "ghostButtonTime", out.ghostButtonTime, false);
    readNumber(in, "ghostRecoverTime", out.ghostRecoverTime, true);
    readNumber(in, "respawnTime", out.respawnTime, true);
    readNumber(in, "deathGhostTime", out.deathGhostTime, true);
    // Compared only after clean reads, since otherwise a default could be measured against an
    // authored value. Equal distances pass, as the defaults 4 and 4 do.
    if (in.ok() && out.collectDistance > out.magnetDistance) {
        in.fail("collectDistance", "\"collectDistance\" must not exceed \"magnetDistance\"");
    }
    if (!in.ok()) report(errors, in.problemLine(), in.problem());
    readGun(parsed, out.gun, errors);
    return out;
}

ShuttleContent loadShuttleContent(const std::string& contentDirectory,
                                  std::vector<std::string>& errors) {
    std::ifstream file(contentDirectory + "/shuttle/" + kFile, std::ios::binary);
    if (!file) {
        // No line was read, so this message carries no line number.
        errors.push_back(std::string(kFile) + ": cannot be read");
        return {};
    }
    std::stringstream text;
    text << file.rdbuf();
    return parseShuttleContent(text.str(), errors);
}

}  // namespace shuttle
