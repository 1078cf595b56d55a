/*
 * Checks the input script from text to pointer and key state. A script is parsed into a list of
 * events sorted by frame, and one apply call per frame feeds those due into the platform input,
 * asking a locator where a named control or board cell is. Most tests walk a script through its
 * frames with a locator whose places they change between calls; others print the parsed events as
 * text or compare parse errors. The input object carries held buttons and touches from one frame
 * to the next, so frames have to be run in rising order.
 */
#include "app/input_script.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

// Finds the targets a test places by hand; moving them between frames shows when the script
// looks them up.
class FakeLocator : public app::ScreenLocator {
  public:
    // Keyed by control path, or by "cell x,y" for a cell. A name without an entry counts as a
    // control that is not there.
    std::map<std::string, glm::vec2> places;
    std::optional<glm::vec2> locate(const app::ScriptTarget& target,
                                    std::string& why) const override {
        // An empty path is what marks a cell target, so the script's "cell 3 4" is looked up as
        // "cell 3,4".
        const std::string name = target.path.empty() ? "cell " + std::to_string(target.cellX) +
                                                           "," + std::to_string(target.cellY)
                                                     : target.path;
        if (auto it = places.find(name); it != places.end()) return it->second;
        why = "no " + name;
        return std::nullopt;
    }
};

// Parses a text that has to be valid. A failed parse is recorded as a test failure but does not
// end the test, because the fatal ASSERT macros cannot be used in a function that returns a value.
app::InputScript parsed(const std::string& text) {
    app::InputScript script;
    std::string error;
    EXPECT_TRUE(app::InputScript::parse(text, script, error)) << text << ": " << error;
    return script;
}

// One frame as the headless runner runs it; the error, or "" when the events applied.
std::string frame(app::InputScript& script, int number, platform::Input& input,
                  const FakeLocator& locator) {
    // Has to come before apply, so that the events land in the new frame and their "went down" and
    // "went up" states can be read after the call.
    input.beginFrame();
    std::string error;
    // Since "" means success to the callers, a failure that left no message is turned into
    // "failed" instead of passing unnoticed.
    if (!script.apply(number, input, locator, error)) return error.empty() ? "failed" : error;
    return {};
}

// The lines are deliberately out of frame order: the move of frame 1 is written after the touch of
// frame 2 and must still apply first.
TEST(InputScript, EventsApplyOnTheirFrameInFileOrder) {
    app::InputScript script = parsed(
        "# a tap and a key\n"
        "2 touch begin 0 10 20\n"
        "1 mouse move 5 6   # before the touch\n"
        "2 touch move 0 15 20\n"
        "3 key down Escape\n");
    platform::Input input;
    const FakeLocator none;
    EXPECT_EQ(frame(script, 0, input, none), "");
    EXPECT_EQ(input.mousePosition(), glm::vec2(0, 0));
    EXPECT_EQ(frame(script, 1, input, none), "");
    EXPECT_EQ(input.mousePosition(), glm::vec2(5, 6));
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_EQ(frame(script, 2, input, none), "");
    ASSERT_EQ(input.touchCount(), 1);
    // Begin and move share frame 2: the touch still reports Began, but already at the later
    // position 15,20.
    EXPECT_EQ(input.getTouch(0).phase, platform::TouchPhase::Began);
    EXPECT_EQ(input.getTouch(0).position, glm::vec2(15, 20));
    EXPECT_EQ(frame(script, 3, input, none), "");
    EXPECT_TRUE(input.getKeyDown(platform::KeyCode::Escape));
}

// Writes the events as one line for comparison, such as "5 down mouse Canvas/Mode; 7 up mouse -".
// The "-" stands for a press or release without a target, and the number after x is how much of
// the way a move has covered.
std::string describe(const app::InputScript& script) {
    using K = app::InputEvent::Kind;
    std::ostringstream out;
    for (const app::InputEvent& e : script.events) {
        if (out.tellp() > 0) out << "; ";
        out << e.frame
            << (e.kind == K::PointerDown ? " down "
                : e.kind == K::PointerUp ? " up "
                                         : " move ")
            << (e.touch ? "touch " : "mouse ");
        // A move without a target carries an offset from the press, so it prints "by" and the
        // whole offset; the share covered follows separately.
        if (!e.target && e.kind == K::PointerMove) out << "by " << e.x << "," << e.y;
        if (!e.target && e.kind != K::PointerMove) out << "-";
        if (e.target && e.target->path.empty()) {
            out << "cell " << e.target->cellX << "," << e.target->cellY;
        }
        if (e.target) out << e.target->path;
        if (e.kind == K::PointerMove) out << " x" << e.along;
    }
    return out.str();
}

TEST(InputScript, PointerLinesTurnIntoTimedPressesMovesAndReleases) {
    // A tap on frame 5 releases two frames later, on 7. A drag presses on 5, moves by quarters on
    // 6 to 9 and releases on 10. Releases have no target, so they happen wherever the pointer then
    // is.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"5 tap Canvas/Mode", "5 down mouse Canvas/Mode; 7 up mouse -"},
        {"5 mouse tap cell 101 100", "5 down mouse cell 101,100; 7 up mouse -"},
        {"5 touch press Canvas/Stick", "5 down touch Canvas/Stick"},
        {"5 touch release Canvas/Stick", "5 up touch Canvas/Stick"},
        {"5 drag Canvas/Item 40 -8",
         "5 down mouse Canvas/Item; 6 move mouse by 40,-8 x0.25; 7 move mouse by 40,-8 x0.5; "
         "8 move mouse by 40,-8 x0.75; 9 move mouse by 40,-8 x1; 10 up mouse -"},
        {"5 touch drag cell 3 4 to Canvas/Bin",
         "5 down touch cell 3,4; 6 move touch Canvas/Bin x0.25; 7 move touch Canvas/Bin x0.5; "
         "8 move touch Canvas/Bin x0.75; 9 move touch Canvas/Bin x1; 10 up touch -"},
    };
    for (const auto& [line, events] : cases) {
        EXPECT_EQ(describe(parsed(line)), events) << line;
    }
    // The release of a tap sorts among the lines of its frame as if written where the tap is.
    app::InputScript script = parsed("3 tap Canvas/A\n5 tap Canvas/B\n");
    // Frame 5 holds both the first tap's release and the second tap's press. The release must come
    // first, or it would let go of the press just made.
    EXPECT_EQ(describe(script),
              "3 down mouse Canvas/A; 5 up mouse -; 5 down mouse Canvas/B; "
              "7 up mouse -");
}

TEST(InputScript, ErrorsNameTheLine) {
    // Blank lines count towards the line number. The last case is the largest 32-bit int: the
    // tap's release, two frames later, would no longer fit.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"x mouse move 1 2", "line 1: 'x' is not a frame number"},
        {"\n4 mouse move 1", "line 2: mouse move needs x and y"},
        {"1 mouse down 7", "line 1: mouse down needs a button 0, 1 or 2"},
        {"1 key down Hyper", "line 1: unknown key 'Hyper'"},
        {"1 jump", "line 1: unknown event 'jump'"},
        {"1 touch jump Canvas/A", "line 1: unknown event 'touch jump'"},
        {"1 tap", "line 1: tap needs a control path or cell x y"},
        {"1 touch press", "line 1: press needs a control path or cell x y"},
        {"1 tap Canvas//Mode", "line 1: 'Canvas//Mode' is not a node path"},
        {"1 release /Canvas/Mode", "line 1: '/Canvas/Mode' is not a node path"},
        {"1 tap Canvas/Mode/", "line 1: 'Canvas/Mode/' is not a node path"},
        {"1 tap cell 3", "line 1: cell needs whole numbers x and y"},
        {"1 tap cell 3 y", "line 1: cell needs whole numbers x and y"},
        {"1 tap Canvas/A Canvas/B", "line 1: tap takes one target"},
        {"1 press cell 1 2 3", "line 1: press takes one target"},
        {"1 drag Canvas/A", "line 1: drag needs x and y, or to and a target"},
        {"1 drag Canvas/A 10", "line 1: drag needs x and y, or to and a target"},
        {"1 drag Canvas/A to", "line 1: drag to needs a control path or cell x y"},
        {"1 drag Canvas/A to Canvas/B 3", "line 1: drag to takes one target"},
        {"2147483647 tap Canvas/A", "line 1: frame 2147483647 is too late"},
    };
    for (const auto& [text, message] : cases) {
        app::InputScript script;
        std::string error;
        EXPECT_FALSE(app::InputScript::parse(text, script, error)) << text;
        EXPECT_EQ(error, message);
    }
}

TEST(InputScript, TargetsAreLookedUpWhenTheirEventIsDue) {
    app::InputScript script = parsed("1 tap Canvas/A\n");
    FakeLocator locator;
    locator.places["Canvas/A"] = {10, 10};
    platform::Input input;
    EXPECT_EQ(frame(script, 0, input, locator), "");
    locator.places["Canvas/A"] = {300, 40};  // the control moved after the script was read
    EXPECT_EQ(frame(script, 1, input, locator), "");
    EXPECT_EQ(input.mousePosition(), glm::vec2(300, 40));
    EXPECT_TRUE(input.getMouseButtonDown(0));
    // A tap is one gesture: it lets go where it pressed, even when the control moves on.
    locator.places["Canvas/A"] = {500, 500};
    // Nothing is due between the press and the release, so the button just stays held.
    EXPECT_EQ(frame(script, 2, input, locator), "");
    EXPECT_TRUE(input.getMouseButton(0));
    EXPECT_EQ(frame(script, 3, input, locator), "");
    EXPECT_TRUE(input.getMouseButtonUp(0));
    EXPECT_EQ(input.mousePosition(), glm::vec2(300, 40));
}

TEST(InputScript, DragsStepTowardsWhereTheirEndIsAtEachStep) {
    // The touch drag takes frames 0 to 5 and the mouse drag frames 10 to 15, so the two never
    // overlap.
    app::InputScript script = parsed("0 touch drag Canvas/A to Canvas/B\n10 drag Canvas/A 40 8\n");
    FakeLocator locator;
    locator.places = {{"Canvas/A", {0, 0}}, {"Canvas/B", {100, 0}}};
    platform::Input input;
    EXPECT_EQ(frame(script, 0, input, locator), "");
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, platform::TouchPhase::Began);
    EXPECT_EQ(frame(script, 1, input, locator), "");
    EXPECT_EQ(input.getTouch(0).position, glm::vec2(25, 0));
    locator.places["Canvas/B"] = {100, 100};
    EXPECT_EQ(frame(script, 2, input, locator), "");
    // Half of the way from the press at 0,0 to the new end 100,100. Each step is measured from the
    // press point, not from the previous position 25,0.
    EXPECT_EQ(input.getTouch(0).position, glm::vec2(50, 50));
    EXPECT_EQ(input.getTouch(0).phase, platform::TouchPhase::Moved);
    // Frames 3 and 4 finish the moves and 5 releases. The ended touch is still listed during the
    // frame of its release.
    for (int f = 3; f <= 5; ++f) EXPECT_EQ(frame(script, f, input, locator), "");
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, platform::TouchPhase::Ended);
    EXPECT_EQ(input.getTouch(0).position, glm::vec2(100, 100));
    EXPECT_EQ(input.mousePosition(), glm::vec2(0, 0));  // the mouse kept out of it

    locator.places["Canvas/A"] = {200, 200};
    for (int f = 6; f <= 12; ++f) EXPECT_EQ(frame(script, f, input, locator), "");
    // The press on frame 10 finds the control at 200,200; by frame 12 half of the offset 40,8 is
    // covered, which adds 20,4.
    EXPECT_EQ(input.mousePosition(), glm::vec2(220, 204));
    EXPECT_TRUE(input.getMouseButton(0));
    for (int f = 13; f <= 15; ++f) EXPECT_EQ(frame(script, f, input, locator), "");
    EXPECT_EQ(input.mousePosition(), glm::vec2(240, 208));
    EXPECT_FALSE(input.getMouseButton(0));
}

TEST(InputScript, ATargetThatCannotBeFoundStopsAtItsLine) {
    app::InputScript script = parsed("1 mouse move 5 5\n\n1 tap Canvas/Gone\n1 mouse move 9 9\n");
    platform::Input input;
    // All three events are due on frame 1. The move before the failing tap has taken effect, while
    // the one after it has not.
    EXPECT_EQ(frame(script, 1, input, FakeLocator{}), "line 3: no Canvas/Gone");
    EXPECT_EQ(input.mousePosition(), glm::vec2(5, 5));
    EXPECT_FALSE(input.getMouseButton(0));
}

// A tap "if shown" is left out whole, press and release, while its control is not there, and
// is an ordinary tap once it is.
TEST(InputScript, ATapIfShownIsLeftOutWhileItsControlIsMissing) {
    app::InputScript script =
        parsed("1 tap Canvas/Box if shown\n1 mouse move 5 5\n10 tap Canvas/Box if shown\n");
    FakeLocator locator;
    platform::Input input;
    // Four frames reach past frame 3, where the release of the skipped tap would have been due.
    for (int f = 1; f <= 4; ++f) {
        EXPECT_EQ(frame(script, f, input, locator), "") << f;
        EXPECT_FALSE(input.getMouseButton(0) || input.getMouseButtonUp(0)) << f;
    }
    // The skipped tap does not hold up the next line of the same frame.
    EXPECT_EQ(input.mousePosition(), glm::vec2(5, 5));
    locator.places["Canvas/Box"] = {70, 80};
    EXPECT_EQ(frame(script, 10, input, locator), "");
    EXPECT_TRUE(input.getMouseButtonDown(0));
    EXPECT_EQ(frame(script, 11, input, locator), "");
    EXPECT_EQ(frame(script, 12, input, locator), "");
    EXPECT_TRUE(input.getMouseButtonUp(0));
    EXPECT_EQ(input.mousePosition(), glm::vec2(70, 80));
    std::string error;
    app::InputScript bad;
    // The suffix belongs to tap alone: after a press, its words are refused as a further target.
    EXPECT_FALSE(app::InputScript::parse("1 press Canvas/Box if shown\n", bad, error));
    EXPECT_EQ(error, "line 1: press takes one target");
}

}  // namespace
