#include "app/content_check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/input_script.h"
#include "combat/loot/loot_content.h"
#include "cruiser/build/build_text_keys.h"
#include "cruiser/catalog/block_catalog.h"
#include "cruiser/catalog/cruiser_controls.h"
#include "cruiser/energy_readout_text_keys.h"
#include "cruiser/sell/sell_text_keys.h"
#include "enemies/enemy_kinds.h"
#include "enemies/level_content.h"
#include "enemies/level_manager.h"
#include "enemies/level_text_keys.h"
#include "help/help_text_keys.h"
#include "help/json_lines.h"
#include "help/text_table.h"
#include "level/save_text_keys.h"
#include "platform/files.h"
#include "platform/render/sprite.h"
#include "presentation/menu/menu_content.h"
#include "presentation/menu/menu_text_keys.h"
#include "progression/grade_tree_def.h"
#include "progression/panels/panel_content.h"
#include "progression/panels/panel_text_keys.h"
#include "scenes/demo/demo_text_keys.h"
#include "scenes/grades/grades_text_keys.h"
#include "scenes/hangar/hangar_text_keys.h"
#include "scenes/main/main_text_keys.h"
#include "scenes/story/story_text_keys.h"
#include "shuttle/hangar/hangar_content.h"
#include "shuttle/items/items_content.h"
#include "shuttle/items/items_text_keys.h"
#include "shuttle/items/loot_tables.h"
#include "shuttle/shuttle_content.h"
#include "sim/strategy.h"
#include "story/story_library.h"
#include "story/story_text_keys.h"

namespace app {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> filesIn(const fs::path& folder, const std::string& extension) {
    return platform::files::filesWithExtension(folder.string(), extension)
        .value_or(std::vector<fs::path>{});
}

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Strict UTF-8: every text the player reads is Russian or English in UTF-8.
std::size_t firstInvalidUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int length = c < 0x80           ? 1
                           : (c >> 5) == 0x6  ? 2
                           : (c >> 4) == 0xE  ? 3
                           : (c >> 3) == 0x1E ? 4
                                              : 0;
        if (length == 0 || i + length > text.size()) return i;
        for (int k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return i;
        }
        i += static_cast<std::size_t>(length);
    }
    return std::string::npos;
}

int lineOf(const std::string& text, std::size_t offset) {
    return 1 + static_cast<int>(std::count(
                   text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

class Checker {
  public:
    explicit Checker(std::ostream& out) : out_(out) {}
    void problem(const fs::path& file, int line, const std::string& what) {
        out_ << file.string();
        if (line > 0) out_ << ":" << line;
        out_ << ": " << what << "\n";
        ++count_;
    }
    /// A message that already names its file.
    void raw(std::ostream& out, const std::string& message) {
        out << message << "\n";
        ++count_;
    }
    int count() const { return count_; }

  private:
    std::ostream& out_;
    int count_ = 0;
};

void checkShapes(const fs::path& folder, Checker& check) {
    for (const fs::path& file : filesIn(folder, ".json")) {
        std::vector<platform::ShapeDescription> shapes;
        std::string error;
        if (!platform::parseShapes(readText(file), shapes, error)) check.problem(file, 0, error);
    }
}

// A help text holds one section per language, each opened and closed once.
void checkHelpTexts(const fs::path& folder, Checker& check) {
    for (const fs::path& file : filesIn(folder, ".txt")) {
        const std::string text = readText(file);
        if (const std::size_t bad = firstInvalidUtf8(text); bad != std::string::npos) {
            check.problem(file, lineOf(text, bad), "not UTF-8 text");
            continue;
        }
        for (const char* language : {"ru", "en"}) {
            const std::string open = std::string("<") + language + ">";
            const std::string close = std::string("</") + language + ">";
            const std::size_t begin = text.find(open);
            const std::size_t end = text.find(close);
            if (begin == std::string::npos) {
                check.problem(file, 0, "no " + open + " section");
            } else if (end == std::string::npos || end < begin) {
                check.problem(file, lineOf(text, begin), open + " is never closed by " + close);
            }
        }
    }
}

void checkInputScripts(const fs::path& folder, Checker& check) {
    for (const fs::path& file : filesIn(folder, ".txt")) {
        InputScript script;
        std::string error;
        if (!InputScript::parse(readText(file), script, error)) check.problem(file, 0, error);
    }
}

// The block catalog names its sprites, help texts and effects, so those are loaded from the
// same content folder first. Its messages already carry the file (blocks.json, effects.json)
// and line inside their folders. A folder without blocks/ is a partial content set (the
// game's own always has one; its tests load it).
void checkBlockCatalog(const fs::path& root, std::ostream& out, Checker& check) {
    std::error_code ec;
    if (!fs::is_directory(root / "blocks", ec)) return;
    platform::SpriteLibrary::instance().loadFolder((root / "shapes").string());
    std::vector<std::string> errors;
    catalog::loadBlockCatalog(root.string(), errors);
    for (const std::string& e : errors) {
        // Help text problems name their file from the content folder.
        const char* folder = e.rfind("effects.json", 0) == 0 ? "effects"
                             : e.rfind("help/", 0) == 0      ? ""
                                                             : "blocks";
        check.raw(out, (root / folder).string() + (*folder ? "/" : "") + e);
    }
}

// Enemy kinds, the spawner and the levels; their messages name the file inside the content
// folder. A folder without enemies/ is a partial content set, like one without blocks/.
void checkEnemiesAndLevels(const fs::path& root, std::ostream& out, Checker& check) {
    std::error_code ec;
    if (!fs::is_directory(root / "enemies", ec)) return;
    platform::SpriteLibrary::instance().loadFolder((root / "shapes").string());
    std::vector<std::string> errors;
    const std::size_t kinds = LevelManager::mobsNames.size();
    // The kinds name their loot tables, which name the archive's items.
    std::vector<std::string> itemErrors;
    const Items::ItemsContent items = Items::loadItemsContent(root.string(), itemErrors);
    const combat::LootTables tables = Items::loadLootTables(root.string(), items, itemErrors);
    enemy_content::loadEnemyKinds(root.string(), errors, &tables);
    enemy_content::loadSpawner(root.string(), errors);
    enemy_content::loadCampaign(root.string(), kinds, errors);
    enemy_content::loadEndless(root.string(), kinds, errors);
    for (const std::string& e : errors) check.raw(out, (root / e).string());
}

// Every text in both languages, and the keys of content and code the same set. A folder
// without texts/ is a partial content set, like one without blocks/.
void checkTexts(const fs::path& root, std::ostream& out, Checker& check) {
    std::error_code ec;
    if (!fs::is_directory(root / "texts", ec)) return;
    texts::TextTable table;
    std::vector<std::string> errors;
    table.load(root.string(), errors);
    for (const std::string& e : errors) check.raw(out, (root / e).string());
    const std::span<const texts::TextKey> codeKeys[] = {
        scenes::main::text::kAll,  scenes::demo::text::kAll, SimpleHelp::text::kAll,
        sell::text::kAll,          level_text::kAll,         save_text::kAll,
        Items::text::kAll,         build::text::kAll,        scenes::grades::text::kAll,
        scenes::story::text::kAll, menu_text::kAll,          readout::text::kAll,
        Story::text::kAll,         panels::text::kAll,       scenes::hangar::text::kAll};
    for (const std::string& e : texts::compareKeys(table, codeKeys, root.string() + "/")) {
        check.raw(out, e);
    }
}

// The shuttle's values, the pickups and the cruiser's controls; their messages name the file inside
// its folder.
void checkShuttleAndLoot(const fs::path& root, std::ostream& out, Checker& check) {
    std::error_code ec;
    std::vector<std::string> errors;
    if (fs::is_directory(root / "shuttle", ec)) {
        shuttle::loadShuttleContent(root.string(), errors);
        for (const std::string& e : errors) check.raw(out, (root / "shuttle" / e).string());
    }
    errors.clear();
    if (fs::is_directory(root / "items", ec)) {
        platform::SpriteLibrary::instance().loadFolder((root / "shapes").string());
        const Items::ItemsContent items = Items::loadItemsContent(root.string(), errors);
        Items::loadLootTables(root.string(), items, errors);
        for (const std::string& e : errors) check.raw(out, (root / e).string());
    }
    errors.clear();
    if (fs::is_directory(root / "loot", ec)) {
        loot::loadLootContent(root.string(), errors);
        for (const std::string& e : errors) check.raw(out, (root / "loot" / e).string());
    }
    errors.clear();
    if (fs::is_directory(root / "hangar", ec)) {
        Items::loadHangarContent(root.string(), errors);
        for (const std::string& e : errors) check.raw(out, (root / "hangar" / e).string());
    }
    errors.clear();
    if (fs::is_directory(root / "cruiser", ec)) {
        catalog::loadCruiserControls(root.string(), errors);
        for (const std::string& e : errors) check.raw(out, (root / "cruiser" / e).string());
    }
}

// The grade tree and its info texts; the messages name the file inside the content folder. A
// folder without grades/ is a partial content set.
void checkGradeTree(const fs::path& root, std::ostream& out, Checker& check) {
    std::error_code ec;
    if (!fs::is_directory(root / "grades", ec)) return;
    std::vector<std::string> errors;
    GradeTree::loadGradeTree(root.string(), errors);
    // The upgrade windows' rows live beside the tree.
    if (fs::is_regular_file(root / panels::kPanelsFile, ec)) {
        panels::loadPanels(root.string(), errors);
    }
    for (const std::string& e : errors) check.raw(out, (root / e).string());
}

// Every story and dialogue, and every story a level or an enemy names: a level's story and its
// ending must be full-screen ones, its intro dialogue and an enemy's dialogue a dialogue.
void checkStories(const fs::path& root, std::ostream& out, Checker& check) {
    std::error_code ec;
    if (!fs::is_directory(root / "stories", ec)) return;
    platform::SpriteLibrary& sprites = platform::SpriteLibrary::instance();
    sprites.loadFolder((root / "shapes").string());
    Story::StoryLibrary library;
    std::vector<std::string> errors;
    library.load(root.string(), errors, [&](std::string_view name) { return sprites.has(name); });
    for (const std::string& e : errors) check.raw(out, (root / e).string());

    struct Reference {
        const char* file;
        const char* array;
        const char* key;
        bool dialogue;
    };
    constexpr Reference kReferences[] = {{"levels/campaign.json", "levels", "story", false},
                                         {"levels/campaign.json", "levels", "introDialogue", true},
                                         {"levels/campaign.json", "levels", "endingStory", false},
                                         {"enemies/enemies.json", "kinds", "dialogue", true}};
    for (const Reference& ref : kReferences) {
        const fs::path file = root / ref.file;
        if (!fs::is_regular_file(file, ec)) continue;
        content::JsonWithLines parsed;
        std::string error;
        int line = 0;
        // A file that does not parse is reported by its own check.
        if (!content::parseJsonWithLines(readText(file), parsed, error, line)) continue;
        const auto list = parsed.root.find(ref.array);
        if (list == parsed.root.end() || !list->is_array()) continue;
        const auto& lines = parsed.arrays[ref.array];
        for (std::size_t k = 0; k < list->size() && k < lines.size(); ++k) {
            const auto name = (*list)[k].find(ref.key);
            if (name == (*list)[k].end() || !name->is_string()) continue;
            const std::string story = name->get<std::string>();
            const int at = lines[k].lineOf(ref.key);
            const Story::StoryContainer* found = library.find(story);
            if (!found) {
                check.problem(file, at,
                              "\"" + std::string(ref.key) + "\": no story named \"" + story +
                                  "\" in stories/");
            } else if ((found->def.storyType == Story::StoryTypes::Dialogue) != ref.dialogue) {
                check.problem(file, at,
                              "\"" + std::string(ref.key) + "\": \"" + story + "\" is " +
                                  (ref.dialogue ? "a full-screen story, not a dialogue"
                                                : "a dialogue, not a full-screen story"));
            }
        }
    }
}

// The menus' numbers, the music's tracks and the map's colours.
void checkMenus(const fs::path& root, std::ostream& out, Checker& check) {
    std::error_code ec;
    if (!fs::is_directory(root / "menu", ec)) return;
    std::vector<std::string> errors;
    menu_content::load(root.string(), errors);
    for (const std::string& e : errors) check.raw(out, (root / e).string());
}

}  // namespace

// The balance runs' scripted players name build-menu items by key.
void checkStrategies(const fs::path& root, std::ostream& out, Checker& check) {
    std::error_code ec;
    if (!fs::is_directory(root / "strategies", ec)) return;
    for (const std::string& e : sim::checkStrategies(root.string()))
        check.raw(out, (root / e).string());
}

int checkContent(const std::string& contentDirectory, std::ostream& out) {
    Checker check(out);
    const fs::path root(contentDirectory);
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        check.problem(root, 0, "no content folder");
        return check.count();
    }
    checkShapes(root / "shapes", check);
    checkHelpTexts(root / "help", check);
    checkHelpTexts(root / "help" / "blocks", check);
    checkHelpTexts(root / "help" / "items", check);
    checkInputScripts(root / "scripts", check);
    checkBlockCatalog(root, out, check);
    checkTexts(root, out, check);
    checkEnemiesAndLevels(root, out, check);
    checkShuttleAndLoot(root, out, check);
    checkGradeTree(root, out, check);
    checkStories(root, out, check);
    checkMenus(root, out, check);
    checkStrategies(root, out, check);
    return check.count();
}

}  // namespace app
