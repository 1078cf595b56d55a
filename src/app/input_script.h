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
// Events of one frame apply in file order, before that frame runs.

#include <string>
#include <vector>

#include "platform/input.h"

namespace app {

struct InputEvent {
    int frame = 0;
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
        MousePresent
    } kind{};
    int id = 0;  // button, finger or key
    float x = 0, y = 0;
};

struct InputScript {
    std::vector<InputEvent> events;  // sorted by frame, file order kept within a frame

    /// Parses the text; on failure returns false with "line N: what" in error.
    static bool parse(const std::string& text, InputScript& out, std::string& error);
    /// Feeds the events of that frame into input; returns how many there were.
    int apply(int frame, platform::Input& input);

  private:
    std::size_t next_ = 0;
};

}  // namespace app
