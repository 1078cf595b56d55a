/*
 * Builds a GradeTreeDef from the JSON tree file and the info texts beside it, gathering problems
 * as messages with file and line. TreeReader reads the nodes one by one and drops a faulty one
 * whole; resolve then turns prerequisite ids into indices, and checkWhole judges the tree that is
 * left. A tree comes back even when there were problems, so callers must look at the error list to
 * know whether it is complete. gameTree loads the content's tree once and shares it, while
 * TranslateInfo later cuts a node's stored info text into name and description for one language.
 */
#include "progression/grade_tree_def.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/common_log.h"
#include "help/json_lines.h"
#include "platform/render/sprite.h"
#include "progression/grade_function_json.h"

namespace GradeTree {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const char* const kBranches[] = {"cruiser", "turrets", "shuttle"};
// A tag added here becomes a duty for every info text: a node whose text lacks the section is
// dropped from the tree.
constexpr const char* kLanguageTags[] = {"ru", "en"};
constexpr const char* kNameTag = "name";

// Appends to the caller's list through a reference, so that list must outlive the object. A line
// of 0 leaves the line number out of the message, as for info texts, where only the file is known.
class Problems {
  public:
    explicit Problems(std::vector<std::string>& errors) : errors_(errors) {}
    void add(const std::string& file, int line, const std::string& what) {
        errors_.push_back(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " +
                          what);
    }
    // The list may already hold messages from earlier steps, so a step finds out whether it failed
    // by comparing this count before and after, not by testing for an empty list.
    std::size_t count() const { return errors_.size(); }

  private:
    std::vector<std::string>& errors_;
};

// Binary mode keeps the bytes as they are, including any '\r' before a line break. Nothing is
// returned when the file cannot be opened; an empty file gives an empty text and fails in the
// checks that follow.
std::optional<std::string> readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

/// The text between <tag> and </tag>, or nothing when either is missing or out of order.
std::optional<std::pair<std::size_t, std::size_t>> tagRange(const std::string& text,
                                                            const std::string& tag) {
    // The result is a pair of offsets into text, begin and one past the end: "<en>Hi</en>" with
    // tag "en" gives 4 and 6. The closing tag is sought only behind the opening one, and the first
    // match counts, so a tag nested in itself is not supported.
    const std::string open = "<" + tag + ">";
    const std::string close = "</" + tag + ">";
    const std::size_t begin = text.find(open);
    if (begin == std::string::npos) return std::nullopt;
    const std::size_t end = text.find(close, begin + open.size());
    if (end == std::string::npos) return std::nullopt;
    return std::pair{begin + open.size(), end};
}

std::optional<glm::vec4> readColor(const json& value) {
    if (!value.is_array() || value.size() != 4) return std::nullopt;
    glm::vec4 c;
    for (int i = 0; i < 4; ++i) {
        const json& x = value[static_cast<std::size_t>(i)];
        if (!x.is_number() || x.get<float>() < 0 || x.get<float>() > 1) return std::nullopt;
        c[i] = x.get<float>();
    }
    return c;
}

/// Overrides of colors from an object {"locked": [r,g,b,a], ...}; a problem message or empty.
std::string readColors(const json& value, NodeColors& colors) {
    // colors comes in holding the fallback values, and only the keys present replace them. Colours
    // read before a faulty one are already stored when the message is returned: a node in that
    // state is dropped, but the tree's defaults go on in use as far as they were read.
    if (!value.is_object()) return "\"colors\" must be an object";
    const std::pair<const char*, glm::vec4*> fields[] = {
        {"locked", &colors.lockedColor},
        {"notAffordable", &colors.notAffordableColor},
        {"bought", &colors.boughtColor},
        {"affordable", &colors.affordableColor}};
    for (const auto& [key, out] : fields) {
        auto it = value.find(key);
        if (it == value.end()) continue;
        const auto c = readColor(*it);
        if (!c) return std::string("colour \"") + key + "\" must be four numbers from 0 to 1";
        *out = *c;
    }
    // The loop above looks up known names and so passes over a misspelled key without notice; this
    // one goes through the keys actually written to catch it.
    for (const auto& [key, _] : value.items()) {
        bool known = false;
        for (const auto& [name, out] : fields) known = known || key == name;
        if (!known) return "unknown colour \"" + key + "\"";
    }
    return {};
}

/// An info text needs a section per language, each opening with its name.
std::string infoProblem(const std::string& text) {
    for (const char* language : kLanguageTags) {
        const auto section = tagRange(text, language);
        if (!section) return std::string("no <") + language + "> section";
        const std::string inside = text.substr(section->first, section->second - section->first);
        // The name is sought within the language's own section, so the name in one language cannot
        // stand in for a missing one in the other.
        if (!tagRange(inside, kNameTag)) {
            return std::string("the <") + language + "> section has no <name>";
        }
    }
    return {};
}

/// A node's own fields; its prerequisites are resolved once every node is known.
struct RawRequirement {
    std::string node;
    RequirementTypes type;
    // Kept with the requirement because an unknown id only shows after all nodes are read, when
    // the node's JSON lines are no longer at hand.
    int line;
};

// Reads one text and is then used up: the ids and grade types seen gather in its maps and are not
// cleared, so a second read would report them as duplicates.
class TreeReader {
  public:
    TreeReader(std::string infoFolder, std::vector<std::string>& errors)
        : infoFolder_(std::move(infoFolder)), problems_(errors) {}

    // A fault of the file as a whole (syntax, no object, no "nodes" array) ends the reading with
    // an empty tree. A fault of a single node costs that node and the nodes that depend on it, and
    // the rest is still read.
    GradeTreeDef read(const std::string& text) {
        GradeTreeDef tree;
        content::JsonWithLines parsed;
        std::string syntax;
        int line = 0;
        if (!content::parseJsonWithLines(text, parsed, syntax, line)) {
            problems_.add(kTreeFile, line, syntax);
            return tree;
        }
        if (!parsed.root.is_object()) {
            problems_.add(kTreeFile, 1, "the tree file must hold one object");
            return tree;
        }
        // The defaults must be complete before the first node is read, since each node starts from
        // a copy of them.
        NodeColors defaults;
        if (auto it = parsed.root.find("colors"); it != parsed.root.end()) {
            const std::string p = readColors(*it, defaults);
            if (!p.empty()) problems_.add(kTreeFile, lineOfMember(parsed, "colors"), p);
        }
        const auto nodes = parsed.root.find("nodes");
        const auto lines = parsed.arrays.find("nodes");
        if (nodes == parsed.root.end() || !nodes->is_array() || lines == parsed.arrays.end()) {
            problems_.add(kTreeFile, 1, "missing \"nodes\", an array of the tree's nodes");
            return tree;
        }
        // requirements[i] belongs to tree.nodes[i]. Both grow only for a node that was accepted,
        // and resolve erases from both together; otherwise nodes would get each other's
        // prerequisites.
        std::vector<std::vector<RawRequirement>> requirements;
        for (std::size_t i = 0; i < nodes->size(); ++i) {
            const content::JsonElementLines& at = lines->second[i];
            std::vector<RawRequirement> raw;
            if (auto node = readNode((*nodes)[i], at, defaults, raw)) {
                tree.nodes.push_back(std::move(*node));
                requirements.push_back(std::move(raw));
            }
        }
        // resolve must come first: the cycle check in checkWhole follows the indices it fills in,
        // and the count of cores must see the nodes that remain.
        resolve(tree, requirements);
        checkWhole(tree);
        return tree;
    }

  private:
    static int lineOfMember(const content::JsonWithLines& parsed, const std::string& key) {
        auto it = parsed.members.find(key);
        return it == parsed.members.end() ? 1 : it->second.line;
    }

    void fail(const content::JsonElementLines& at, std::string_view key, const std::string& id,
              const std::string& what) {
        problems_.add(kTreeFile, at.lineOf(key),
                      (id.empty() ? std::string() : "node \"" + id + "\": ") + what);
    }

    std::optional<GradeNodeDef> readNode(const json& v, const content::JsonElementLines& at,
                                         const NodeColors& defaults,
                                         std::vector<RawRequirement>& raw) {
        // The member readers below report and carry on, so one run shows several faults of a node.
        // Comparing this count at the end decides whether the node is kept.
        const std::size_t before = problems_.count();
        GradeNodeDef node;
        node.line = at.line;
        node.colors = defaults;
        if (!v.is_object()) {
            fail(at, "", "", "a node must be an object");
            return std::nullopt;
        }
        auto id = v.find("id");
        if (id == v.end() || !id->is_string() || id->get<std::string>().empty()) {
            fail(at, "id", "", "a node needs an \"id\", a non-empty string");
            return std::nullopt;
        }
        node.id = id->get<std::string>();
        if (seenIds_.count(node.id)) {
            fail(at, "id", node.id, "the id is used by another node");
            return std::nullopt;
        }
        // The id is taken before the rest of the node is checked, so a second node with the same
        // id is reported even when the first is dropped for another fault.
        seenIds_.insert({node.id, at.line});
        if (auto c = v.find("core"); c != v.end()) {
            if (!c->is_boolean())
                fail(at, "core", node.id, "\"core\" must be true or false");
            else
                node.isCore = c->get<bool>();
        }
        // The order matters: isCore must be known before these calls, and readFunctions needs the
        // grade type from readGrade and the highest level from readLevels.
        readGrade(v, at, node);
        readBranch(v, at, node);
        readLevels(v, at, node);
        readFunctions(v, at, node);
        readRequirements(v, at, node, raw);
        if (auto c = v.find("colors"); c != v.end()) {
            const std::string p = readColors(*c, node.colors);
            if (!p.empty()) fail(at, "colors", node.id, p);
        }
        readPosition(v, at, node);
        readInfo(at, node);
        if (problems_.count() != before) return std::nullopt;
        return node;
    }

    void readGrade(const json& v, const content::JsonElementLines& at, GradeNodeDef& node) {
        auto g = v.find("grade");
        if (node.isCore) {
            if (g != v.end()) fail(at, "grade", node.id, "the core node raises no grade");
            return;
        }
        const auto type =
            g != v.end() && g->is_string() ? ParseGradeType(g->get<std::string>()) : std::nullopt;
        if (!type) {
            fail(at, "grade", node.id,
                 "\"grade\" must name a grade type (ShuttleDamage ... "
                 "CruiserGunShootDistance)");
            return;
        }
        node.gradeType = *type;
        // The grades file keeps one level per type: a second node would lose the first's.
        if (auto [it, fresh] = typeLines_.insert({*type, at.line}); !fresh) {
            fail(at, "grade", node.id,
                 "Grade type occures twice! Grade type: " + std::string(GradeTypeName(*type)) +
                     " (first on line " + std::to_string(it->second) + ")");
        }
    }

    void readBranch(const json& v, const content::JsonElementLines& at, GradeNodeDef& node) {
        auto b = v.find("branch");
        // The core may do without a branch, but one that it does name must be a known one.
        if (b == v.end() && node.isCore) return;
        const std::string name = b != v.end() && b->is_string() ? b->get<std::string>() : "";
        for (const char* known : kBranches) {
            if (name == known) {
                node.branch = name;
                return;
            }
        }
        fail(at, "branch", node.id, "\"branch\" must be cruiser, turrets or shuttle");
    }

    void readLevels(const json& v, const content::JsonElementLines& at, GradeNodeDef& node) {
        if (auto m = v.find("maxLevel"); m != v.end()) {
            // The number is compared as 64 bits before it is narrowed to int, so a huge value is
            // refused instead of wrapping into the range. A value written as 5.0 is refused too,
            // as it is not an integer in JSON's reading. The upper limit also bounds the price
            // loop in readFunctions.
            if (!m->is_number_integer() || m->get<std::int64_t>() < 0 ||
                m->get<std::int64_t>() > 10000) {
                fail(at, "maxLevel", node.id,
                     "\"maxLevel\" must be a whole number from 0 to 10000");
            } else {
                node.maxLevel = m->get<int>();
            }
        }
        if (auto s = v.find("showMaxLevel"); s != v.end()) {
            if (!s->is_boolean()) {
                fail(at, "showMaxLevel", node.id, "\"showMaxLevel\" must be true or false");
            } else {
                node.showMaxLevelInLevelText = s->get<bool>();
            }
        }
    }

    void readFunctions(const json& v, const content::JsonElementLines& at, GradeNodeDef& node) {
        const std::pair<const char*, GradeFunction*> functions[] = {{"price", &node.priceFunction},
                                                                    {"value", &node.valueFunction}};
        for (const auto& [key, out] : functions) {
            auto it = v.find(key);
            if (it == v.end()) {
                if (!node.isCore) fail(at, "", node.id, std::string("missing \"") + key + "\"");
                continue;
            }
            std::string problem;
            *out = readGradeFunction(*it, problem);
            if (!problem.empty())
                fail(at, key, node.id, std::string("\"") + key + "\": " + problem);
        }
        if (node.isCore) return;
        // A negative price would pay the player for buying.
        const int last = node.maxLevel > 0 ? node.maxLevel - 1 : 100;
        // The price of a purchase is taken at the level before it, so a maxLevel of 5 needs prices
        // for levels 0 to 4; without a highest level, 0 to 100 are tried. Example: a Linear price
        // with baseValue 10 and Multiplyer -3 gives 1 at level 3 and -2 at level 4, so it passes
        // with maxLevel 4 and fails with 5.
        for (int level = 0; level <= last; ++level) {
            const float price = node.priceFunction.GetValue(level);
            if (!std::isfinite(price) || price < 0 || price > 9.0e18f) {
                fail(at, "price", node.id,
                     "\"price\" must be a finite number of zero or more at every level (level " +
                         std::to_string(level) + " gives " + std::to_string(price) + ")");
                break;
            }
        }
        // The shuttle's grades (armor aside) scale by value / value at level 0.
        if (IsShuttleGrade(node.gradeType) && node.gradeType != GradeTypes::ShuttleArmor &&
            node.valueFunction.GetValue(0) == 0) {
            // Level 0 is the divisor of that ratio. A Linear value with baseValue 2 and Multiplyer
            // 1 gives 2 at level 0 and 4 at level 2, a factor of 2; with baseValue 0 there is
            // nothing to divide by.
            fail(at, "value", node.id,
                 "\"value\" is 0 at level 0, but the shuttle's values are scaled by the ratio to "
                 "level 0");
        }
    }

    void readRequirements(const json& v, const content::JsonElementLines& at,
                          const GradeNodeDef& node, std::vector<RawRequirement>& raw) {
        auto r = v.find("requires");
        if (r == v.end()) return;
        const char* shape =
            "\"requires\" must be an array of {\"node\": id, \"type\": Level1|HalfLevel|"
            "GreaterLevel}";
        if (!r->is_array()) {
            fail(at, "requires", node.id, shape);
            return;
        }
        for (const json& req : *r) {
            auto n = req.is_object() ? req.find("node") : req.end();
            auto t = req.is_object() ? req.find("type") : req.end();
            if (!req.is_object() || n == req.end() || !n->is_string()) {
                fail(at, "requires", node.id, shape);
                return;
            }
            // A requirement without a type asks only that the other node has been bought at least
            // once.
            RequirementTypes type = RequirementTypes::Level1;
            if (t != req.end()) {
                const std::string name = t->is_string() ? t->get<std::string>() : "";
                if (name == "Level1")
                    type = RequirementTypes::Level1;
                else if (name == "HalfLevel")
                    type = RequirementTypes::HalfLevel;
                else if (name == "GreaterLevel")
                    type = RequirementTypes::GreaterLevel;
                else {
                    fail(at, "requires", node.id, shape);
                    return;
                }
            }
            // Only the id is kept here, because the required node may stand further down in the
            // file and has no index yet.
            raw.push_back({n->get<std::string>(), type, at.lineOf("requires")});
        }
    }

    // Asked of the core as well as of the other nodes. The numbers are taken as written, without a
    // check of their range.
    void readPosition(const json& v, const content::JsonElementLines& at, GradeNodeDef& node) {
        auto p = v.find("position");
        if (p == v.end() || !p->is_array() || p->size() != 2 || !(*p)[0].is_number() ||
            !(*p)[1].is_number()) {
            fail(at, "position", node.id, "\"position\" must be two numbers (x, y on the screen)");
            return;
        }
        node.position = {(*p)[0].get<float>(), (*p)[1].get<float>()};
    }

    void readInfo(const content::JsonElementLines& at, GradeNodeDef& node) {
        // The id becomes a file name under the info folder, so a separator or dots in it could
        // lead to a file elsewhere.
        if (node.id.find_first_of("/\\.") != std::string::npos) {
            fail(at, "id", node.id, "an id may not hold '/', '\\' or '.'");
            return;
        }
        const std::string shown = "grades/info/" + node.id + ".txt";
        const auto text = readText(fs::path(infoFolder_) / (node.id + ".txt"));
        if (!text) {
            fail(at, "id", node.id, "no info text " + shown);
            return;
        }
        if (const std::string p = infoProblem(*text); !p.empty()) {
            // Reported twice on purpose of place: once against the text that needs the change, and
            // once against the node's line in the tree file, since that node is now left out.
            problems_.add(shown, 0, p);
            fail(at, "id", node.id, "its info text is not usable");
            return;
        }
        node.gradeInfo = *text;
    }

    // A node whose prerequisite is missing (or was left out) would be free to buy: it is
    // left out too, until every remaining prerequisite is a node of the tree.
    void resolve(GradeTreeDef& tree, std::vector<std::vector<RawRequirement>>& raw) {
        // The search starts over after each removal, because erasing shifts the indices and can
        // orphan a node already passed. Example: C requires B and B requires A, which was dropped.
        // With C listed first, the first pass accepts C and removes B, the second removes C, and
        // the third finds nothing more to do.
        for (bool removed = true; removed;) {
            removed = false;
            for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
                for (const RawRequirement& r : raw[i]) {
                    if (tree.indexOf(r.node)) continue;
                    problems_.add(kTreeFile, r.line,
                                  "node \"" + tree.nodes[i].id + "\": requires \"" + r.node +
                                      "\", which is no node of the tree");
                    tree.nodes.erase(tree.nodes.begin() + static_cast<std::ptrdiff_t>(i));
                    raw.erase(raw.begin() + static_cast<std::ptrdiff_t>(i));
                    removed = true;
                    break;
                }
                if (removed) break;
            }
        }
        // Indices are handed out only now that no more nodes are erased, as a later removal would
        // leave them pointing at the wrong nodes. The loop above ended with each id found, so
        // indexOf has a result for all of them.
        for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
            for (const RawRequirement& r : raw[i]) {
                tree.nodes[i].requiredNodes.push_back({*tree.indexOf(r.node), r.type});
            }
        }
    }

    void checkWhole(const GradeTreeDef& tree) {
        int cores = 0;
        for (const GradeNodeDef& n : tree.nodes) cores += n.isCore ? 1 : 0;
        // Only accepted nodes are counted, so a core dropped for a fault of its own also shows up
        // here as "found 0".
        if (cores != 1) {
            problems_.add(kTreeFile, 1,
                          "the tree needs exactly one core node, found " + std::to_string(cores));
        }
        // The battle reads every grade; a missing node would leave it without a function.
        for (int t = 1; t <= kGradeTypeCount; ++t) {
            // typeLines_ still knows the type of a node that was dropped after its grade was read.
            // That node's own problem is already in the list, so the type is not reported as
            // missing on top.
            if (!tree.nodeOf(GradeTypes(t)) && !typeLines_.count(GradeTypes(t))) {
                problems_.add(kTreeFile, 1,
                              "no node raises " + std::string(GradeTypeName(GradeTypes(t))));
            }
        }
        checkCycles(tree);
    }

    // A node that requires itself, directly or through others, could never be bought.
    void checkCycles(const GradeTreeDef& tree) {
        // Marks of the depth-first search: 0 is not visited, 1 is on the path being followed, 2 is
        // finished without meeting a cycle.
        std::vector<int> mark(tree.nodes.size(), 0);
        for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
            if (!mark[i] && inCycle(tree, i, mark)) {
                problems_.add(
                    kTreeFile, tree.nodes[i].line,
                    "node \"" + tree.nodes[i].id + "\": its prerequisites lead back to it");
                // The search ends at the first cycle, because inCycle leaves the nodes of its path
                // marked 1 and a further start could take them for a cycle of its own.
                return;
            }
        }
    }

    // Meeting a node marked 1 means the path has come back to itself. If A requires B and B
    // requires A, both are marked 1 when B's prerequisite leads to A again. Two nodes that share a
    // prerequisite are no cycle: the second finds it marked 2 and passes on. The recursion goes as
    // deep as the longest chain of prerequisites.
    static bool inCycle(const GradeTreeDef& tree, std::size_t i, std::vector<int>& mark) {
        mark[i] = 1;
        for (const RequiredTreeNode& r : tree.nodes[i].requiredNodes) {
            if (mark[r.node] == 1) return true;
            if (mark[r.node] == 0 && inCycle(tree, r.node, mark)) return true;
        }
        mark[i] = 2;
        return false;
    }

    std::string infoFolder_;
    Problems problems_;
    std::map<std::string, int> seenIds_;
    std::map<GradeTypes, int> typeLines_;
};

}  // namespace

// The index holds only as long as nodes is neither reordered nor shortened.
std::optional<std::size_t> GradeTreeDef::indexOf(std::string_view id) const {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].id == id) return i;
    }
    return std::nullopt;
}

// The core is passed over because it raises no grade and its gradeType is not read from the
// content. The pointer leads into nodes and ends with any change to that vector or with the tree
// itself.
const GradeNodeDef* GradeTreeDef::nodeOf(GradeTypes type) const {
    for (const GradeNodeDef& n : nodes) {
        if (!n.isCore && n.gradeType == type) return &n;
    }
    return nullptr;
}

// Messages are appended to errors and earlier ones stay, so a caller that reuses a list must clear
// it or compare its size.
GradeTreeDef parseGradeTree(const std::string& text, const std::string& infoFolder,
                            std::vector<std::string>& errors) {
    return TreeReader(infoFolder, errors).read(text);
}

GradeTreeDef loadGradeTree(const std::string& contentDirectory, std::vector<std::string>& errors) {
    const fs::path root(contentDirectory);
    const auto text = readText(root / kTreeFile);
    if (!text) {
        errors.push_back(std::string(kTreeFile) + ": missing or unreadable");
        return {};
    }
    return parseGradeTree(*text, (root / "grades" / "info").string(), errors);
}

// The tree is loaded on the first call and kept until the program ends, so the content directory
// must be set by then and later changes to the files are not seen. Problems are only logged: the
// tree may lack nodes or be empty, and callers must cope with that.
const GradeTreeDef& gameTree() {
    static const GradeTreeDef tree = [] {
        std::vector<std::string> errors;
        GradeTreeDef t = loadGradeTree(platform::contentDirectory(), errors);
        for (const std::string& e : errors) Common::DebugLogError(e);
        return t;
    }();
    return tree;
}

// A missing section gives an empty result, and a section without a name does too, even when it
// holds a description. No other language is tried in its place.
GradeInfo TranslateInfo(const std::string& gradeInfo, const std::string& languageTag) {
    GradeInfo info;
    const auto section = tagRange(gradeInfo, languageTag);
    if (!section) return info;
    const std::string inside = gradeInfo.substr(section->first, section->second - section->first);
    const auto name = tagRange(inside, kNameTag);
    if (!name) return info;
    info.name = inside.substr(name->first, name->second - name->first);
    // The description starts after the name's closing tag and the line break that ends it.
    const std::size_t after = name->second + std::string("</name>").size() + 1;
    // With inside as "<name>Armor</name>\nMore hull\n" the name ends at 11, the closing tag takes
    // 7 and the line break 1, so the description starts at 19; the loop below then strips the
    // final break and leaves "More hull". The size test covers a section that ends right after the
    // name, where substr would throw for a start past the end.
    info.description = after < inside.size() ? inside.substr(after) : std::string();
    while (!info.description.empty() &&
           (info.description.back() == '\n' || info.description.back() == '\r')) {
        info.description.pop_back();
    }
    return info;
}

}  // namespace GradeTree
