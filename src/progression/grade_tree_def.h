#pragma once
// The grade tree as authored in content/grades/: its nodes with their grade, prerequisites,
// price and value growth, colours, place on the screen and two-language info text. Read once;
// the tree screen shows it and the battle reads the value functions from it.

#include <cstddef>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <vector>

#include "progression/grade_function.h"
#include "progression/grade_types.h"

namespace GradeTree {

struct RequiredTreeNode {
    /// Index of the prerequisite in the tree's nodes.
    std::size_t node = 0;
    RequirementTypes requirementType = RequirementTypes::Level1;
};

/// The state colours of a node's image.
struct NodeColors {
    glm::vec4 lockedColor{0.3f, 0.3f, 0.3f, 1};
    glm::vec4 notAffordableColor{0.6f, 0.3f, 0.3f, 1};
    /// All zeros: a bought node shows its availability colour instead.
    glm::vec4 boughtColor{0.3f, 0.7f, 0.4f, 1};
    glm::vec4 affordableColor{0.9f, 0.8f, 0.3f, 1};
};

struct GradeNodeDef {
    std::string id;
    /// The root: always level 1, never bought, raises no grade.
    bool isCore = false;
    /// None (0) for the core node.
    GradeTypes gradeType{};
    /// "cruiser", "turrets" or "shuttle": how the screen groups it.
    std::string branch;
    /// Highest level; 0 means no limit.
    int maxLevel = 0;
    bool showMaxLevelInLevelText = true;
    std::vector<RequiredTreeNode> requiredNodes;
    GradeFunction priceFunction;
    GradeFunction valueFunction;
    NodeColors colors;
    /// Centre on the tree screen, in canvas units.
    glm::vec2 position{0, 0};
    /// The info text: one section per language, each holding the name tag and the
    /// description after it.
    std::string gradeInfo;
    /// Where the node is written, for messages.
    int line = 0;
};

struct GradeTreeDef {
    std::vector<GradeNodeDef> nodes;

    std::optional<std::size_t> indexOf(std::string_view id) const;
    /// The non-core node raising that grade, or null.
    const GradeNodeDef* nodeOf(GradeTypes type) const;
};

inline constexpr const char* kTreeFile = "grades/tree.json";

/// Reads grades/tree.json and the info texts it names under the content folder. Problems are
/// appended as "grades/FILE:LINE: message"; a node with a problem is left out.
GradeTreeDef loadGradeTree(const std::string& contentDirectory, std::vector<std::string>& errors);
/// The same from the tree file's text; info texts are read from infoFolder.
GradeTreeDef parseGradeTree(const std::string& text, const std::string& infoFolder,
                            std::vector<std::string>& errors);

/// The tree of the game's content folder, read on first use (problems go to the log).
const GradeTreeDef& gameTree();

/// A node's name and description in one language ("ru" or "en"), from its info text.
struct GradeInfo {
    std::string name;
    std::string description;
};
/// Empty parts when the section or its name tag is missing.
GradeInfo TranslateInfo(const std::string& gradeInfo, const std::string& languageTag);

}  // namespace GradeTree
