/*
 * Checks the grade tree from its text to a purchase. parseGradeTree turns JSON and a folder of
 * info texts into a GradeTreeDef and collects messages about faulty nodes, which it leaves out.
 * GradeTreeLevels then puts current levels on that definition and answers what a grade costs,
 * whether it can be bought and how its node looks. Most cases run on a small tree of four nodes,
 * addressed by index: 0 is the core, 1 is a, 2 is b and 3 is c. The levels travel in a plain
 * vector whose index is the grade type's number.
 */
#include "progression/grade_tree.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/render/sprite.h"
#include "progression/grade_tree_def.h"

namespace {

using namespace GradeTree;

/// A folder of info texts for the nodes the fixtures name.
class InfoFolder {
  public:
    InfoFolder() {
        // One folder per test process: ctest runs the cases side by side.
        path_ = std::filesystem::path(::testing::TempDir()) /
                ("gc-grade-info-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path_);
        // The four nodes of the small tree and "s", the node that most fault cases add. The id "z"
        // has no text on purpose, for the case that reports it.
        for (const char* id : {"core", "a", "b", "c", "s"}) {
            std::ofstream(path_ / (std::string(id) + ".txt"))
                << "<ru>\n<name>Имя " << id << "</name>\nОписание\n</ru>\n<en>\n<name>Name " << id
                << "</name>\nFirst line\nsecond line\n</en>\n";
        }
    }
    // Removes the folder at the end of the test that owns it, so the next test in this process
    // starts with a new one.
    ~InfoFolder() { std::filesystem::remove_all(path_); }
    std::string path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

/// A core and three nodes: a (Level1 on core), b (HalfLevel on a), c (GreaterLevel on a).
/// The grades the fixture leaves out are reported, so tests look only for their own message.
std::string smallTree(const std::string& extraNode = "") {
    return R"({"nodes": [
  {"id": "core", "core": true, "position": [0, 0]},
  {"id": "a", "grade": "CruiserDamage", "branch": "turrets", "maxLevel": 5,
   "requires": [{"node": "core"}],
   "price": {"type": "Linear", "baseValue": 10, "Multiplyer": 5},
   "value": {"baseValue": 1, "Multiplyer": 0.1}, "position": [0, 1]},
  {"id": "b", "grade": "CruiserArmor", "branch": "cruiser",
   "requires": [{"node": "a", "type": "HalfLevel"}],
   "price": {"baseValue": 12.5, "Multiplyer": 1}, "value": {}, "position": [0, 2]},
  {"id": "c", "grade": "CruiserGunShootDistance", "branch": "turrets",
   "requires": [{"node": "a", "type": "GreaterLevel"}],
   "price": {"baseValue": 13.5, "Multiplyer": 0}, "value": {}, "position": [0, 3]})" +
           extraNode + "\n]}";
}

// Looks for a part of a message in the whole list, since the small tree also produces messages
// about missing grades.
bool mentions(const std::vector<std::string>& errors, const std::string& part) {
    for (const std::string& e : errors) {
        if (e.find(part) != std::string::npos) return true;
    }
    return false;
}

TEST(GradeTreeContent, TheGameTreeIsCompleteOverThreeBranches) {
    std::vector<std::string> errors;
    const GradeTreeDef tree = loadGradeTree(platform::contentDirectory(), errors);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    std::set<std::string> branches;
    for (const GradeNodeDef& n : tree.nodes) {
        if (!n.isCore) branches.insert(n.branch);
    }
    EXPECT_EQ(branches, (std::set<std::string>{"cruiser", "shuttle", "turrets"}));
    // Grade types are numbered from 1, so the loop includes the count itself. Slot 0 belongs to no
    // grade.
    for (int t = 1; t <= kGradeTypeCount; ++t) EXPECT_NE(tree.nodeOf(GradeTypes(t)), nullptr);
}

TEST(GradeTreeContent, BadNodesAreReportedAtTheirLine) {
    const InfoFolder info;
    struct Case {
        const char* what;
        std::string node;
        std::string message;
        int line;
    };
    // The expected line is that of the faulty member where there is one, 14 for a second line, and
    // otherwise the node's first line, 13. For the negative price, 1 - level gives 1, 0 and then
    // -1, so level 2 is the first one reported.
    const std::vector<Case> cases = {
        {"a shuttle ratio divides by level 0",
         R"({"id": "s", "grade": "ShuttleSpeed", "branch": "shuttle", "price": {},
             "value": {"baseValue": 0, "Multiplyer": 1}, "position": [1, 1]})",
         "\"value\" is 0 at level 0", 14},
        {"a second node of one grade type",
         R"({"id": "s", "grade": "CruiserDamage", "branch": "turrets", "price": {}, "value": {},
             "position": [1, 1]})",
         "Grade type occures twice! Grade type: CruiserDamage", 13},
        {"a prerequisite that is no node",
         R"({"id": "s", "grade": "ShuttleHealth", "branch": "shuttle", "price": {}, "value": {},
             "requires": [{"node": "nowhere"}], "position": [1, 1]})",
         "requires \"nowhere\"", 14},
        {"a price that pays the player",
         R"({"id": "s", "grade": "ShuttleHealth", "branch": "shuttle", "maxLevel": 3,
             "price": {"baseValue": 1, "Multiplyer": -1}, "value": {}, "position": [1, 1]})",
         "level 2 gives", 14},
        {"an unknown grade", R"({"id": "s", "grade": "Luck", "branch": "shuttle", "price": {},
             "value": {}, "position": [1, 1]})",
         "\"grade\" must name a grade type", 13},
        {"a node without info text",
         R"({"id": "z", "grade": "ShuttleHealth", "branch": "shuttle", "price": {}, "value": {},
             "position": [1, 1]})",
         "no info text grades/info/z.txt", 13},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        const GradeTreeDef tree = parseGradeTree(smallTree(",\n  " + c.node), info.path(), errors);
        const std::string at = "grades/tree.json:" + std::to_string(c.line) + ": node \"";
        // Place and text are searched separately, so a change of the wording between them does not
        // break the test.
        EXPECT_TRUE(mentions(errors, at) && mentions(errors, c.message))
            << c.what << ": " << ::testing::PrintToString(errors);
        // The four sound nodes survive: one faulty node does not discard the tree.
        EXPECT_EQ(tree.nodes.size(), 4u) << c.what << ": the faulty node is left out";
    }
}

TEST(GradeTreeContent, PrerequisitesThatLeadBackAreRejected) {
    const InfoFolder info;
    std::string text = smallTree();
    // The text being replaced is 18 characters long, and its first match is a's requirement. Now a
    // requires c while c still requires a, which closes the loop.
    text.replace(text.find(R"([{"node": "core"}])"), 18, R"([{"node": "c"}])");
    std::vector<std::string> errors;
    parseGradeTree(text, info.path(), errors);
    EXPECT_TRUE(mentions(errors, "its prerequisites lead back to it"))
        << ::testing::PrintToString(errors);
}

TEST(GradeTreeContent, InfoTextGivesNameAndDescriptionPerLanguage) {
    const std::string text =
        "<ru>\n<name>Урон</name>\nБьёт сильнее\n</ru>\n<en>\n<name>Damage</name>\n"
        "Hits harder\nstill\n</en>\n";
    EXPECT_EQ(TranslateInfo(text, "ru").name, "Урон");
    EXPECT_EQ(TranslateInfo(text, "ru").description, "Бьёт сильнее");
    // The line break inside the description stays, those around it are trimmed.
    EXPECT_EQ(TranslateInfo(text, "en").description, "Hits harder\nstill");
    // A language without a block gives empty texts and no error.
    EXPECT_TRUE(TranslateInfo(text, "de").name.empty());
}

class GradeTreeLevelsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::vector<std::string> errors;
        tree = parseGradeTree(smallTree(), info.path(), errors);
        // Asserts the node count and not an empty error list, because the small tree reports the
        // grades it lacks. The tests index nodes 0 to 3, so all four must be there.
        ASSERT_EQ(tree.nodes.size(), 4u) << ::testing::PrintToString(errors);
    }
    /// levels[type] for the fixture's types: a = CruiserDamage, b = CruiserArmor,
    /// c = CruiserGunShootDistance.
    GradeTreeLevels at(int a, int b, int c) {
        GradeTreeLevels levels(tree);
        // Twelve slots as in the saved record; 8, 9 and 11 are the type numbers of a, b and c.
        std::vector<std::int32_t> slots(12, 0);
        slots[8] = a;
        slots[9] = b;
        slots[11] = c;
        levels.LoadFrom(slots);
        return levels;
    }
    InfoFolder info;
    GradeTreeDef tree;
};

TEST_F(GradeTreeLevelsTest, BuyingSpendsThePriceOfTheOldLevel) {
    GradeTreeLevels levels = at(2, 0, 0);
    // The price belongs to the level held now: 10 + 5 * 2 = 20. Of 45 points 25 remain, and at
    // level 3 the next step costs 10 + 5 * 3 = 25.
    EXPECT_EQ(levels.GradePrice(1), 20);
    std::int64_t points = 45;
    ASSERT_TRUE(levels.BuyGrade(1, points));
    EXPECT_EQ(points, 25);
    EXPECT_EQ(levels.currentLevel(1), 3);
    EXPECT_EQ(levels.GradePrice(1), 25);
}

TEST_F(GradeTreeLevelsTest, TooFewPointsOrNoPrerequisiteBuysNothing) {
    GradeTreeLevels levels = at(0, 0, 0);
    // One short of a's price of 10 at level 0. Its requirement, the core, is met, so the look is
    // NotAffordable and not Locked.
    std::int64_t points = 9;
    EXPECT_FALSE(levels.BuyGrade(1, points));
    EXPECT_EQ(levels.Look(1, points), NodeLook::NotAffordable);
    points = 1000;
    // c needs a above its own level; a is at 0.
    EXPECT_FALSE(levels.BuyGrade(3, points));
    EXPECT_EQ(levels.Look(3, points), NodeLook::Locked);
    // The core is never bought.
    EXPECT_FALSE(levels.BuyGrade(0, points));
    // The refused purchases must leave the points and the levels as they were.
    EXPECT_EQ(points, 1000);
    EXPECT_EQ(levels.currentLevel(3), 0);
}

TEST_F(GradeTreeLevelsTest, RequirementTypesAndTheLastLevel) {
    struct Case {
        int a, b, c;
        std::size_t node;
        bool available;
    };
    // With HalfLevel the node's own level may reach twice the level of its requirement: with a at
    // 1, b may still be bought at 2 but not at 3. With GreaterLevel a has to stand above the node:
    // 2 over 1 is enough, 2 over 2 is not.
    const Case cases[] = {
        {1, 0, 0, 2, true}, {1, 2, 0, 2, true},  {1, 3, 0, 2, false},  // HalfLevel of a at 1
        {2, 0, 1, 3, true}, {2, 0, 2, 3, false},                       // GreaterLevel of a at 2
        {4, 0, 0, 1, true}, {5, 0, 0, 1, false},                       // a's maxLevel is 5
    };
    for (const Case& c : cases) {
        EXPECT_EQ(at(c.a, c.b, c.c).Available(c.node), c.available)
            << "a=" << c.a << " b=" << c.b << " c=" << c.c << " node " << c.node;
    }
    // At its last level a shows it was bought; with no bought colour, that it is locked.
    EXPECT_EQ(at(5, 0, 0).Look(1, 1000), NodeLook::Bought);
    // A colour of all zeros counts as not set, and the look then falls back to Locked.
    tree.nodes[1].colors.boughtColor = glm::vec4(0);
    EXPECT_EQ(at(5, 0, 0).Look(1, 1000), NodeLook::Locked);
}

TEST_F(GradeTreeLevelsTest, PricesRoundHalvesToEven) {
    const GradeTreeLevels levels = at(0, 0, 0);
    // Both fractions are exact halves in a float, so the results show the rule: 12.5 goes down to
    // the even 12 and 13.5 up to the even 14.
    EXPECT_EQ(levels.GradePrice(2), 12);  // 12.5
    EXPECT_EQ(levels.GradePrice(3), 14);  // 13.5
}

TEST_F(GradeTreeLevelsTest, CollectWritesEachTypeSlotAndPadsAShortRecord) {
    const GradeTreeLevels levels = at(3, 1, 2);
    // Shorter than the twelve slots and filled with 7, so the test sees both that the vector grows
    // and which old entries survive.
    std::vector<std::int32_t> slots(3, 7);
    levels.CollectInto(slots);
    ASSERT_EQ(slots.size(), 12u);
    EXPECT_EQ(slots[0], 7) << "the core writes nothing";
    EXPECT_EQ(slots[8], 3);
    EXPECT_EQ(slots[9], 1);
    EXPECT_EQ(slots[11], 2);
}

}  // namespace
