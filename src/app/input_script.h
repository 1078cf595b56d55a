#pragma once
// Scripted input for headless runs. One event per line: the frame it happens in, then what.
//
//   # comments and blank lines are ignored
//   10 mouse move 640 360      (pixels, y up)
//   10 mouse down 0            (button 0 primary, 1 secondary, 2 middle)
//   12 mouse up 0
//   15 wheel -1
//   20 key down Escape         (Escape, F, Space, Return, Backspace, Tab, Left, Right, Up, Down)
//   21 key up Escape
//   30 touch begin 0 100 200   (finger id, x, y)
//   31 touch move 0 120 200
//   32 touch end 0 120 200
//   33 touch cancel 1
//   40 mouse present 0         (0: a touch-only device)
//
// Controls are addressed by node path from the top of the scene, so a redesign that moves a
// button does not break the script. The point is the centre of the control's rect on screen,
// looked up when the event is due; a path that matches nothing then stops the run.
//
//   50 tap Canvas/ChangeMode           press, release two frames later at the same point
//   60 press Canvas/Joystick           press and hold
//   70 release Canvas/Joystick         release over the control, wherever it is by then
//   80 drag Canvas/Slider 200 0        press, move 200 px right over 4 frames, release a
//                                      frame later
//   90 drag Canvas/Item to Canvas/Slot  the same towards the other control's centre, looked up
//                                      at every step
//   100 tap cell 101 100               a cruiser grid cell, through the main camera; any
//                                      target above may be a cell
//   110 touch tap Canvas/ChangeMode    finger 0 in place of the mouse's primary button
//                                      (`mouse tap` is the default spelled out; after
//                                      `mouse present 0` the UI hears only touches)
//   120 tap Canvas/DialogueBox/Tap if shown   a tap that is left out, press and release,
//                                      when its control is hidden or missing then (a
//                                      dialogue the player may have seen before)
//
// Events of one frame apply in file order, before that frame runs.

#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/input.h"

namespace app {

/// What a pointer line aims at: a control by its node path, or a cruiser grid cell.
struct ScriptTarget {
    std::string path;  // empty for a cell
    int cellX = 0;
    int cellY = 0;
};

/// Finds script targets on screen at the moment their event is due.
class ScreenLocator {
  public:
    virtual ~ScreenLocator() = default;
    /// The target's centre in screen pixels (y up), or nothing with the reason in why.
    virtual std::optional<glm::vec2> locate(const ScriptTarget& target, std::string& why) const = 0;
};

struct InputEvent {
    int frame = 0;
    int line = 0;  // in the script, for messages at run time
    enum class Kind {
        MouseMove,
        MouseDown,
        MouseUp,
        Wheel,
        KeyDown,
        KeyUp,
        TouchBegin,
        TouchMove,
        TouchEnd,
        TouchCancel,
        MousePresent,
        PointerDown,
        PointerMove,
        PointerUp
    } kind{};
    int id = 0;  // button, finger or key
    float x = 0, y = 0;
    // Pointer events. Without a target an up stays where the pointer is and a move goes by
    // (x, y) from the press point; a move covers the share `along` of its way.
    bool touch = false;
    std::optional<ScriptTarget> target;
    float along = 0;
    /// A tap "if shown": left out, with its release, when the target cannot be found.
    bool ifShown = false;
};

struct InputScript {
    std::vector<InputEvent> events;  // sorted by frame, file order kept within a frame

    /// Parses the text; on failure returns false with "line N: what" in error.
    static bool parse(const std::string& text, InputScript& out, std::string& error);
    /// Feeds the events due by that frame into input. Returns false, with "line N: why" in
    /// error, at a target the locator cannot find; the events before it are applied.
    bool apply(int frame, platform::Input& input, const ScreenLocator& locator, std::string& error);

  private:
    bool applyPointer(const InputEvent& e, platform::Input& input, const ScreenLocator& locator,
                      std::string& error);

    std::size_t next_ = 0;
    // Per pointer (mouse, finger 0): where it went down and where it is now.
    glm::vec2 pressedAt_[2] = {};
    glm::vec2 at_[2] = {};
    // Per pointer: the press of a tap "if shown" was left out, so its release is too.
    bool skippedPress_[2] = {};
};

}  // namespace app
