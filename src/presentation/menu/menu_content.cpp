/*
 * Builds the menus' content by starting from defaults and overwriting the values that pass their
 * checks in the JSON file. load opens the file and passes four named sections in turn to section,
 * which runs the matching field reader and adds its problem, with a line number, to the caller's
 * list. The sections don't depend on each other, so a broken one keeps its defaults while the
 * others are still read.
 */
#include "presentation/menu/menu_content.h"

#include <algorithm>
#include <cmath>

#include "cruiser/catalog/entry_reader.h"
#include "enemies/content_file.h"
#include "presentation/menu/music_tracks.h"

namespace menu_content {
namespace {

const std::string kFile = "menu/menu.json";

// Reads one section of the file; reports its first problem.
template <class Fill>
void section(const content::JsonWithLines& file, const std::string& name,
             enemy_content::Problems& problems, Fill&& fill) {
    auto it = file.root.find(name);
    const auto lines = file.members.find(name);
    // A section that isn't in the file has no lines either, so its problem carries the default
    // position.
    const content::JsonElementLines where =
        lines == file.members.end() ? content::JsonElementLines{} : lines->second;
    if (it == file.root.end() || !it->is_object()) {
        problems.add(where.line, "\"" + name + "\" must be an object");
        return;
    }
    catalog::EntryReader reader(*it, where);
    fill(reader, *it);
    // Asked after fill has run, so the values that passed are kept even when another field of the
    // section failed.
    if (!reader.ok()) problems.add(reader.problemLine(), name + ": " + reader.problem());
}

bool volumeOk(float v) {
    // 0 and 1 themselves pass; NaN and infinity don't.
    return std::isfinite(v) && v >= 0 && v <= 1;
}

void readMusic(catalog::EntryReader& r, MusicDef& music) {
    // The numbers here have three cases: a good value is stored, a bad one is reported and leaves
    // the default, and an absent one does neither at this point. A fade of 0 is turned down, while
    // a startDelay of 0 is fine.
    if (auto v = r.number("fadeDuration"); v && *v > 0)
        music.fadeDuration = *v;
    else if (v)
        r.fail("fadeDuration", "\"fadeDuration\" must be above 0");
    if (auto v = r.number("startDelay"); v && *v >= 0)
        music.startDelay = *v;
    else if (v)
        r.fail("startDelay", "\"startDelay\" must be 0 or more");
    if (auto v = r.number("volume"); v && volumeOk(*v))
        music.volume = *v;
    else if (v)
        r.fail("volume", "\"volume\" must be between 0 and 1");
    const nlohmann::json* tracks = r.field("tracks", true);
    if (!tracks) return;
    if (!tracks->is_array() || tracks->empty()) {
        r.fail("tracks", "\"tracks\" must be a list of track names");
        return;
    }
    const std::vector<std::string_view> known = music::trackNames();
    for (const auto& t : *tracks) {
        // The type test comes first because get<std::string> throws on a value that isn't a
        // string.
        if (!t.is_string() ||
            std::find(known.begin(), known.end(), t.get<std::string>()) == known.end()) {
            r.fail("tracks", "\"tracks\": " + t.dump() + " is no track of the game");
            return;
        }
        music.tracks.push_back(t.get<std::string>());
    }
    // Has to follow the track loop, as both lists are asked for with one number per track.
    const auto starts = r.numbers("startTimes", music.tracks.size());
    const auto ends = r.numbers("endTimes", music.tracks.size());
    music.startEndTimes.assign(music.tracks.size(), {0, 0});
    for (std::size_t i = 0; i < music.tracks.size(); ++i) {
        // Negative times become 0: startTimes [5, -2] with endTimes [0, 30] give the pairs (5, 0)
        // and (0, 30). A list that couldn't be read leaves its half of each pair at 0.
        if (starts) music.startEndTimes[i].x = std::max(0.0f, (*starts)[i]);
        if (ends) music.startEndTimes[i].y = std::max(0.0f, (*ends)[i]);
    }
}

void readSettings(catalog::EntryReader& r, Settings& s) {
    // Tested before the cast, so no other number becomes a Language.
    if (auto v = r.integer("language"); v && (*v == 0 || *v == 1))
        s.language = Language(*v);
    else if (v)
        r.fail("language", "\"language\" must be 0 (Russian) or 1 (English)");
    // Each key is paired with the address of the field it fills, so one loop applies the same
    // check to them all and another volume needs only a row here.
    const std::pair<const char*, float*> volumes[] = {{"globalVolume", &s.GlobalVolume},
                                                      {"musicVolume", &s.MusicVolume},
                                                      {"effectsVolume", &s.SFXVolume}};
    for (const auto& [key, out] : volumes) {
        if (auto v = r.number(key); v && volumeOk(*v))
            *out = *v;
        else if (v)
            r.fail(key, "\"" + std::string(key) + "\" must be between 0 and 1");
    }
}

void readColor(catalog::EntryReader& r, const char* key, glm::vec4& out) {
    // The four channels are replaced together or not at all.
    if (auto v = r.numbers(key, 4)) out = {(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
}

void readMap(catalog::EntryReader& r, MapDef& map) {
    readColor(r, "completedColor", map.completedColor);
    readColor(r, "availableColor", map.availableColor);
    readColor(r, "lockedColor", map.lockedColor);
    if (auto v = r.numbers("startButtonOffset", 2)) map.startButtonOffset = {(*v)[0], (*v)[1]};
    // 0 is accepted; a negative number leaves the 1.15 from MapDef.
    if (auto v = r.number("transitionSeconds"); v && *v >= 0) map.transitionSeconds = *v;
    if (auto v = r.number("startDelaySeconds"); v && *v >= 0) map.startDelaySeconds = *v;
}

}  // namespace

MenuDef load(const std::string& contentDir, std::vector<std::string>& errors) {
    MenuDef def;
    // Set before the file is opened, so a file that can't be read still gives Russian and volumes
    // of 1.
    def.defaultSettings = {Language::Rus, 1, 1, 1};
    enemy_content::Problems problems(kFile, errors);
    const auto file = enemy_content::readFile(contentDir, kFile, problems);
    if (!file) return def;
    section(*file, "scene", problems, [&](catalog::EntryReader& r, const nlohmann::json&) {
        if (auto v = r.number("transitionSeconds"); v && *v >= 0) def.sceneTransitionSeconds = *v;
    });
    section(*file, "music", problems,
            [&](catalog::EntryReader& r, const nlohmann::json&) { readMusic(r, def.music); });
    section(*file, "settings", problems, [&](catalog::EntryReader& r, const nlohmann::json&) {
        readSettings(r, def.defaultSettings);
    });
    section(*file, "map", problems,
            [&](catalog::EntryReader& r, const nlohmann::json&) { readMap(r, def.map); });
    // With no usable track listed, all the game's tracks are taken, each from its start to the
    // clip's end.
    if (def.music.tracks.empty()) {
        for (std::string_view name : music::trackNames()) def.music.tracks.emplace_back(name);
        def.music.startEndTimes.assign(def.music.tracks.size(), {0, 0});
    }
    return def;
}

Settings defaultSettings(const std::string& contentDir) {
    // Problems are collected only to be dropped here. The whole file is read again on each call,
    // so a caller that needs the settings often should keep them.
    std::vector<std::string> errors;
    return load(contentDir, errors).defaultSettings;
}

}  // namespace menu_content
