/*
 * Turns the spawner, campaign and endless JSON files into the values the battle runs on, checking
 * them on the way. The three loaders share one pattern: parse the file, look up members of its
 * root, convert them, and append whatever is wrong to the caller's error list instead of stopping
 * at the first fault. They return a result even after problems, possibly with defaults or with
 * entries left out, so a caller has to look at the errors before using it. The kind count passed
 * in ties waves and endless kinds to the enemy list, where the position in an array is the kind.
 */
#include "enemies/level_content.h"

#include "cruiser/catalog/entry_reader.h"
#include "enemies/content_file.h"
#include "enemies/level_manager.h"

namespace enemy_content {
namespace {

using Json = nlohmann::json;
// Each path is used twice: to find the file under contentDir and to name it in the problem
// messages.
constexpr const char* kSpawnerFile = "enemies/spawner.json";
constexpr const char* kCampaignFile = "levels/campaign.json";
constexpr const char* kEndlessFile = "levels/endless.json";

/// A member of the root object, with its line.
struct Member {
    // Points into the parsed document, so it is valid only while that document lives and its root
    // is unchanged. Null means the member is absent.
    const Json* value = nullptr;
    int line = 0;
};

Member member(content::JsonWithLines& parsed, const char* name, Problems& problems) {
    auto it = parsed.root.find(name);
    if (it == parsed.root.end()) {
        problems.add(0, std::string("missing \"") + name + "\"");
        return {};
    }
    return {&*it, parsed.members[name].line};
}

// Unlike readNumber and readPair, this assigns out even when a problem is found, so the default
// function does not survive a bad entry.
void readFunction(content::JsonWithLines& parsed, const char* name, GradeFunction& out,
                  Problems& problems) {
    const Member m = member(parsed, name, problems);
    if (!m.value) return;
    std::string problem;
    out = readGradeFunction(*m.value, problem);
    if (!problem.empty()) problems.add(m.line, std::string(name) + ": " + problem);
}

// Leaves out untouched when the member is missing, not a number or below min, so the default set
// by the caller stays. A value equal to min is accepted.
void readNumber(content::JsonWithLines& parsed, const char* name, float& out, float min,
                Problems& problems) {
    const Member m = member(parsed, name, problems);
    if (!m.value) return;
    if (!m.value->is_number() || m.value->get<float>() < min) {
        problems.add(m.line, std::string("\"") + name + "\" must be a number of at least " +
                                 std::to_string(min));
        return;
    }
    out = m.value->get<float>();
}

void readPair(content::JsonWithLines& parsed, const char* name, glm::vec2& out,
              Problems& problems) {
    const Member m = member(parsed, name, problems);
    if (!m.value) return;
    // The order of the tests matters: the elements may be indexed only once the value is known to
    // be an array of two.
    if (!m.value->is_array() || m.value->size() != 2 || !(*m.value)[0].is_number() ||
        !(*m.value)[1].is_number()) {
        problems.add(m.line, std::string("\"") + name + "\" must be [x, y]");
        return;
    }
    out = {(*m.value)[0].get<float>(), (*m.value)[1].get<float>()};
}

// A wave: {"time": seconds, "ships": [[min, max], ...]}, one range per kind from kind 0.
std::optional<Wave> readWave(const Json& w, std::size_t kinds, std::string& problem) {
    // Looking up a key in a value that is not an object gives end(), so both lookups can come
    // before the is_object test below, which rejects such a wave.
    auto time = w.find("time");
    auto ships = w.find("ships");
    if (!w.is_object() || time == w.end() || !time->is_number() || time->get<float>() < 0) {
        problem = "every wave needs \"time\", seconds of 0 or more";
        return std::nullopt;
    }
    // Fewer ranges than kinds is fine: LevelManager::generateWave stops at the end of the list, so
    // the remaining kinds get no ships. With [[2, 4], [0, 0], [1, 1]] kind 0 has 2 to 4 ships,
    // kind 1 none and kind 2 exactly one. An empty list passes too.
    if (ships == w.end() || !ships->is_array() || ships->size() > kinds) {
        problem =
            "every wave needs \"ships\", at most " + std::to_string(kinds) + " ranges [min, max]";
        return std::nullopt;
    }
    Wave wave;
    wave.time = time->get<float>();
    for (const Json& range : *ships) {
        // Counts must be written as integers; 2.0 is refused. One bad range discards the whole
        // wave, since skipping it would shift the later ranges onto the wrong kinds.
        if (!range.is_array() || range.size() != 2 || !range[0].is_number_integer() ||
            !range[1].is_number_integer() || range[0].get<int>() < 0 ||
            range[1].get<int>() < range[0].get<int>()) {
            problem = "a ship range must be [min, max] with 0 <= min <= max";
            return std::nullopt;
        }
        wave.ships.push_back({range[0].get<int>(), range[1].get<int>()});
    }
    return wave;
}

}  // namespace

// A bad value does not end the reading, so one run can report faults in several members.
SpawnerValues loadSpawner(const std::string& contentDir, std::vector<std::string>& errors) {
    SpawnerValues values;
    Problems problems(kSpawnerFile, errors);
    auto parsed = readFile(contentDir, kSpawnerFile, problems);
    if (!parsed) return values;
    readFunction(*parsed, "moneyModifier", values.moneyModifier, problems);
    readFunction(*parsed, "attackModifier", values.attackModifier, problems);
    readFunction(*parsed, "armorModifier", values.armorModifier, problems);
    readNumber(*parsed, "endlessDifficultyModifier", values.endlessDifficultyModifier, 0, problems);
    readNumber(*parsed, "pointRadius", values.pointRadius, 0, problems);
    // The minimum is above 0 because generateWave in LevelManager divides by this pace: at 1 or
    // less it waits ceil(1 / pace) frames after each entry, so 0.01 means 100 frames per kind.
    readNumber(*parsed, "shipPerFrameGenerationCount", values.shipPerFrameGenerationCount, 0.01f,
               problems);
    // readNumber writes floats, so the whole number goes through one and its fraction is cut off:
    // 2.7 becomes 2. Starting from 1 keeps the struct's default when the member is missing or
    // wrong.
    float offset = 1;
    readNumber(*parsed, "endlessDifficulty", offset, 0, problems);
    values.endlessDifficulty = static_cast<int>(offset);
    const Member points = member(*parsed, "spawnPoints", problems);
    if (points.value) {
        if (!points.value->is_array() || points.value->empty()) {
            problems.add(points.line, "\"spawnPoints\" must be an array of at least one [x, y]");
        } else {
            for (const Json& p : *points.value) {
                if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
                    problems.add(points.line, "a spawn point must be [x, y]");
                    // All or nothing: the points read before the bad one are dropped too, so no
                    // partial set is returned.
                    values.spawnPoints.clear();
                    break;
                }
                values.spawnPoints.push_back({p[0].get<float>(), p[1].get<float>()});
            }
        }
    }
    return values;
}

std::vector<Level> loadCampaign(const std::string& contentDir, std::size_t kinds,
                                std::vector<std::string>& errors) {
    std::vector<Level> levels;
    Problems problems(kCampaignFile, errors);
    auto parsed = readFile(contentDir, kCampaignFile, problems);
    if (!parsed) return levels;
    const auto list = parsed->root.find("levels");
    if (list == parsed->root.end() || !list->is_array() || list->empty()) {
        problems.add(0, "no \"levels\" array with at least one level");
        return levels;
    }
    const auto& lines = parsed->arrays["levels"];
    // The callback builds one level at a time, and its return skips only that level. A level left
    // out moves the later ones down an index, which matters because LevelManager picks the
    // starting level by index, while the chain from level to level goes by ID.
    forEachObject(
        *list, lines, list->size(), "level", problems, [&](std::size_t, catalog::EntryReader& r) {
            Level level;
            // The 0 is only a filler to let reading go on; the r.ok() test at the end decides
            // whether the level is kept.
            level.ID = r.integer("id").value_or(0);
            // Without "previousId" the INT_MIN default stays, so the level does not follow any
            // ordinary ID. If two levels name the same predecessor, LevelManager::endLevel takes
            // the one listed first.
            level.previousID = r.integer("previousId", false).value_or(level.previousID);
            level.difficulty = r.integer("difficulty", false).value_or(-1);
            if (const Json* name = r.field("name", false)) {
                // A name that is not an object gives end() for both languages, so neither lookup
                // reads from a wrong type.
                const auto ru = name->is_object() ? name->find("ru") : name->end();
                const auto en = name->is_object() ? name->find("en") : name->end();
                if (!name->is_object() || ru == name->end() || en == name->end() ||
                    !ru->is_string() || !en->is_string()) {
                    r.fail("name", "\"name\" must be {\"ru\": text, \"en\": text}");
                } else {
                    // The order is fixed as Russian, then English, because the texts are stored by
                    // position. With no "name" both fields stay empty and the label falls back to
                    // the level's number.
                    level.shownName.textInLangs = {ru->get<std::string>(), en->get<std::string>()};
                    level.Name = en->get<std::string>();
                }
            }
            level.storyContainer = r.text("story", false).value_or("");
            level.introDialogue = r.text("introDialogue", false).value_or("");
            level.endingStory = r.text("endingStory", false).value_or("");
            if (const Json* wait = r.field("needsBossEngine", false)) {
                if (wait->is_boolean()) {
                    level.waitForCommonCompleteToEnd = wait->get<bool>();
                } else {
                    r.fail("needsBossEngine", "\"needsBossEngine\" must be true or false");
                }
            }
            const Json* waves = r.field("waves", true);
            // A null pointer means the field lookup has already failed, so only a value that is
            // present gets judged here.
            if (waves && (!waves->is_array() || waves->empty())) {
                r.fail("waves", "\"waves\" must be an array of at least one wave");
            } else if (waves) {
                for (const Json& w : *waves) {
                    std::string problem;
                    auto wave = readWave(w, kinds, problem);
                    if (!wave) {
                        // Stops at the first bad wave. The waves already added do no harm, as the
                        // failed reader makes the whole level be dropped below.
                        r.fail("waves", problem);
                        break;
                    }
                    level.waves.push_back(std::move(*wave));
                }
            }
            // The reader's problem is passed on once, after all the fields were tried, with the
            // line it belongs to.
            if (!r.ok()) {
                problems.add(r.problemLine(), r.problem());
                return;
            }
            levels.push_back(std::move(level));
        });
    return levels;
}

EndlessGenerator loadEndless(const std::string& contentDir, std::size_t kinds,
                             std::vector<std::string>& errors) {
    EndlessGenerator generator;
    Problems problems(kEndlessFile, errors);
    auto parsed = readFile(contentDir, kEndlessFile, problems);
    if (!parsed) return generator;
    readNumber(*parsed, "difficultyPerLevel", generator.difficultyPerLevel, 0, problems);
    readFunction(*parsed, "waveNumberFunction", generator.waveNumberFunction, problems);
    readNumber(*parsed, "FirstWaveDelay", generator.FirstWaveDelay, 0, problems);
    readFunction(*parsed, "waveIntervalFunction", generator.waveIntervalFunction, problems);
    readPair(*parsed, "waveIntevalVariation", generator.waveIntevalVariation, problems);
    readPair(*parsed, "waveDifficultyVariation", generator.waveDifficultyVariation, problems);

    const auto list = parsed->root.find("kinds");
    if (list == parsed->root.end() || !list->is_array()) {
        problems.add(0, "no \"kinds\" array");
        return generator;
    }
    const auto& lines = parsed->arrays["kinds"];
    // A wrong length is reported but does not end the reading, so faults in the single entries
    // still come out in the same run.
    if (list->size() != kinds) {
        problems.add(parsed->members["kinds"].line,
                     "\"kinds\" holds " + std::to_string(list->size()) + " kinds; the game has " +
                         std::to_string(kinds));
    }
    // Taken after the length check, so the comparison at the end sees only problems found in the
    // entries themselves.
    const std::size_t before = problems.count();
    forEachObject(
        *list, lines, list->size(), "kind", problems, [&](std::size_t k, catalog::EntryReader& r) {
            EndlessGenerator::MobAsymptotics kind;
            // The name serves only as a check on the order and is not stored: place 2, for
            // example, must hold "Two laser". The bound on k keeps surplus entries from indexing
            // past the names.
            if (auto name = r.text("name");
                name && k < LevelManager::mobsNames.size() && *name != LevelManager::mobsNames[k]) {
                r.fail("name", "kind \"" + *name + "\" is out of order: this place holds \"" +
                                   LevelManager::mobsNames[k] + "\"");
            }
            kind.minimumLevel = r.integer("minimumLevel").value_or(0);
            kind.difficulty = r.number("difficulty").value_or(1);
            if (const nlohmann::json* curve = r.field("chanceCurve", true)) {
                std::string problem;
                kind.chanceCurve = readGradeFunction(*curve, problem);
                if (!problem.empty()) r.fail("chanceCurve", "chanceCurve: " + problem);
            }
            // This test and those after it run only while the reader is still fine; otherwise they
            // would judge the filler values from value_or and blame a field that was merely
            // missing.
            if (r.ok() && kind.difficulty <= 0)
                r.fail("difficulty", "\"difficulty\" must be above 0");
            if (r.ok() && k == 0 && kind.minimumLevel != 0) {
                r.fail("minimumLevel",
                       "kind 0 must be there from level 0 (\"minimumLevel\": 0): the "
                       "buying loop always pays for it");
            }
            // Compares with the last kind accepted, which is not the direct neighbour if that one
            // was rejected. Equal values pass: difficulties 1, 2, 2, 5 are fine, while 1, 3, 2
            // fails at the third.
            if (r.ok() && k > 0 && !generator.mobs.empty()) {
                const EndlessGenerator::MobAsymptotics& previous = generator.mobs.back();
                if (kind.difficulty < previous.difficulty) {
                    r.fail("difficulty", "\"difficulty\" may not fall below the kind before it (" +
                                             std::to_string(previous.difficulty) + ")");
                } else if (kind.minimumLevel < previous.minimumLevel) {
                    r.fail("minimumLevel",
                           "\"minimumLevel\" may not fall below the kind before it (" +
                               std::to_string(previous.minimumLevel) + ")");
                }
            }
            // Returning here skips this kind but lets the later ones be checked, so their faults
            // are reported as well.
            if (!r.ok()) {
                problems.add(r.problemLine(), r.problem());
                return;
            }
            generator.mobs.push_back(kind);
        });
    // A broken kind list would make the driver's length check fail anyway; keep none of it.
    if (problems.count() != before) generator.mobs.clear();
    return generator;
}

}  // namespace enemy_content
