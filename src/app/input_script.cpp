/*
 * Turns the text of an input script into frame-stamped events and later plays them into
 * platform::Input. Parsing strips comments, splits each line into words and sends pointer verbs
 * one way, where a line can grow into several events, and plain mouse, key and touch events
 * another. The result is sorted by frame, and apply walks it once with the cursor next_, so frames
 * have to be passed in rising order. Pointer targets stay unresolved until their event is due,
 * when the locator turns them into pixels. The pointer's press point and last point are kept
 * between events for drags and releases.
 */
#include "app/input_script.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <glm/common.hpp>
#include <sstream>

namespace app {
namespace {

// A tap holds as long as the pixel taps of the authored scripts, so converting a script from
// pixels to paths keeps its timing.
constexpr int kTapHoldFrames = 2;
// A drag spreads over this many moves, one a frame: a drag at frame 80 presses at 80, moves at 81
// to 84 and releases at 85.
constexpr int kDragSteps = 4;

// Splits on runs of whitespace, which includes the carriage return of a CRLF file. A word is never
// empty, and parseTarget relies on that when it looks at a path's first and last character.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// True only if the whole word is a number that fits T: "12px", "+5" and an empty word fail. out
// may already have changed on failure, as "12px" stores 12 before the end check refuses it.
template <class T>
bool number(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Parses everything after the frame number into event; returns an error text or "".
std::string parseEvent(const std::vector<std::string>& w, InputEvent& e) {
    using K = InputEvent::Kind;
    // Joins the two words after the frame number, so "10 mouse down 0" gives "mouse down". For "15
    // wheel -1" the amount ends up in it, which is why wheel is matched on w[1] alone.
    const std::string what = w.size() > 2 ? w[1] + " " + w[2] : (w.size() > 1 ? w[1] : "");
    auto needs = [&](std::size_t n) { return w.size() == n; };
    // Reads w without a bounds check, so the word count has to be tested first; the || in the
    // callers does that.
    auto xy = [&](std::size_t at) { return number(w[at], e.x) && number(w[at + 1], e.y); };
    if (what == "mouse move") {
        e.kind = K::MouseMove;
        if (!needs(5) || !xy(3)) return "mouse move needs x and y";
    } else if (what == "mouse down" || what == "mouse up") {
        e.kind = what == "mouse down" ? K::MouseDown : K::MouseUp;
        // The exact count comes first: it makes w[3] exist and also refuses extra words at the end
        // of the line.
        if (!needs(4) || !number(w[3], e.id) || e.id < 0 || e.id > 2) {
            return what + " needs a button 0, 1 or 2";
        }
    } else if (what == "mouse present") {
        e.kind = K::MousePresent;
        if (!needs(4) || !number(w[3], e.id) || (e.id != 0 && e.id != 1)) {
            return "mouse present needs 0 or 1";
        }
    } else if (w.size() >= 2 && w[1] == "wheel") {
        e.kind = K::Wheel;
        if (w.size() != 3 || !number(w[2], e.x)) return "wheel needs an amount";
    } else if (what == "key down" || what == "key up") {
        e.kind = what == "key down" ? K::KeyDown : K::KeyUp;
        if (!needs(4)) return what + " needs a key name";
        // The key code travels as an int in id, and apply casts it back. KeyCode::None is the
        // answer for a name that is not known, so it cannot be scripted itself.
        e.id = static_cast<int>(platform::keyFromName(w[3]));
        if (e.id == static_cast<int>(platform::KeyCode::None)) return "unknown key '" + w[3] + "'";
    } else if (what == "touch begin" || what == "touch move" || what == "touch end") {
        e.kind = what == "touch begin"  ? K::TouchBegin
                 : what == "touch move" ? K::TouchMove
                                        : K::TouchEnd;
        if (!needs(6) || !number(w[3], e.id) || !xy(4)) return what + " needs a finger, x and y";
    } else if (what == "touch cancel") {
        e.kind = K::TouchCancel;
        if (!needs(4) || !number(w[3], e.id)) return "touch cancel needs a finger";
    } else {
        return "unknown event '" + what + "'";
    }
    return {};
}

bool isPointerVerb(const std::string& word) {
    return word == "tap" || word == "press" || word == "release" || word == "drag";
}

// Reads a target at w[at], one path or "cell X Y"; returns the words it took, or 0 with the
// problem.
std::size_t parseTarget(const std::vector<std::string>& w, std::size_t at, const std::string& verb,
                        ScriptTarget& target, std::string& problem) {
    if (at >= w.size()) {
        problem = verb + " needs a control path or cell x y";
        return 0;
    }
    // The word "cell" is taken before paths are considered, so a control whose whole path is
    // "cell" cannot be addressed this way.
    if (w[at] == "cell") {
        if (at + 2 >= w.size() || !number(w[at + 1], target.cellX) ||
            !number(w[at + 2], target.cellY)) {
            problem = "cell needs whole numbers x and y";
            return 0;
        }
        // Counts the word "cell" and both numbers, so the caller can find what follows the target.
        return 3;
    }
    const std::string& path = w[at];
    // Refuses empty path segments: "/Canvas", "Canvas/" and "Canvas//Tap" all fail here, while
    // parsing, instead of at the frame they are due.
    if (path.front() == '/' || path.back() == '/' || path.find("//") != std::string::npos) {
        problem = "'" + path + "' is not a node path";
        return 0;
    }
    target.path = path;
    return 1;
}

// Turns a tap, press, release or drag into its pointer events; returns an error text or "".
std::string parsePointer(const std::vector<std::string>& w, std::size_t verbAt, InputEvent base,
                         std::vector<InputEvent>& out) {
    using K = InputEvent::Kind;
    const std::string& verb = w[verbAt];
    // The latest event a line can make is a drag's release, 5 frames after its base. Checking that
    // once for every verb keeps the addition in add from overflowing an int.
    if (base.frame > INT_MAX - (kDragSteps + 1)) return "frame " + w[0] + " is too late";
    ScriptTarget start;
    std::string problem;
    const std::size_t took = parseTarget(w, verbAt + 1, verb, start, problem);
    if (took == 0) return problem;
    const std::size_t rest = verbAt + 1 + took;  // the first word after the target
    // Every check comes before the first add: a bad line leaves out as it was.
    auto add = [&](K kind, int later, std::optional<ScriptTarget> target, float along = 0) {
        // Each event starts as a copy of base and so carries the script line and the touch flag.
        // base is captured by reference, so the x and y a drag reads into it further down reach
        // its moves too.
        InputEvent e = base;
        e.kind = kind;
        e.frame += later;
        e.target = std::move(target);
        e.along = along;
        out.push_back(std::move(e));
    };
    if (verb != "drag") {
        // Only a tap may end in "if shown", with exactly these two words after its target. For
        // "press A if shown" this stays false and the line is refused.
        const bool ifShown =
            verb == "tap" && rest + 2 == w.size() && w[rest] == "if" && w[rest + 1] == "shown";
        if (rest != w.size() && !ifShown) return verb + " takes one target";
        if (verb == "tap") {
            add(K::PointerDown, 0, start);
            add(K::PointerUp, kTapHoldFrames, std::nullopt);
            // Both halves carry the flag: the press to allow a missing target, the release to know
            // it may have to be left out with it.
            out[out.size() - 2].ifShown = out.back().ifShown = ifShown;
        } else {
            add(verb == "press" ? K::PointerDown : K::PointerUp, 0, start);
        }
    } else {
        std::optional<ScriptTarget> end;  // none: by (x, y) from the press point
        // "to" right after the start target selects a second target; otherwise exactly two numbers
        // must follow, an offset in pixels.
        if (rest < w.size() && w[rest] == "to") {
            ScriptTarget to;
            const std::size_t tookTo = parseTarget(w, rest + 1, "drag to", to, problem);
            if (tookTo == 0) return problem;
            if (rest + 1 + tookTo != w.size()) return "drag to takes one target";
            end = std::move(to);
        } else if (w.size() != rest + 2 || !number(w[rest], base.x) ||
                   !number(w[rest + 1], base.y)) {
            return "drag needs x and y, or to and a target";
        }
        add(K::PointerDown, 0, start);
        for (int step = 1; step <= kDragSteps; ++step) {
            // The shares are 0.25, 0.5, 0.75 and 1, so the last move lands on the end point.
            // Without the cast the integer division would give 0 for the first three steps.
            add(K::PointerMove, step, end, static_cast<float>(step) / kDragSteps);
        }
        add(K::PointerUp, kDragSteps + 1, std::nullopt);
    }
    return {};
}

// Parses everything after the frame number into out; returns an error text or "".
std::string parseLine(const std::vector<std::string>& w, InputEvent base,
                      std::vector<InputEvent>& out) {
    std::size_t verbAt = 1;
    // Both "touch tap A" and "touch begin 0 1 2" start with "touch"; only a pointer verb in second
    // place makes the first word a prefix. The others keep verbAt at 1 and fall through to
    // parseEvent.
    if (w.size() > 2 && (w[1] == "touch" || w[1] == "mouse") && isPointerVerb(w[2])) {
        base.touch = w[1] == "touch";
        verbAt = 2;
    }
    if (w.size() > verbAt && isPointerVerb(w[verbAt])) return parsePointer(w, verbAt, base, out);
    std::string problem = parseEvent(w, base);
    if (problem.empty()) out.push_back(std::move(base));
    return problem;
}

}  // namespace

bool InputScript::parse(const std::string& text, InputScript& out, std::string& error) {
    // Also resets the cursor and the pointer state, so an object that has already played can be
    // parsed into again. After a failure out holds the events of the lines before the bad one.
    out = {};
    std::istringstream in(text);
    std::string line;
    // Counts blank and comment lines as well, so the number in a message matches the script as
    // written.
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        const auto w = words(line);
        if (w.empty()) continue;
        InputEvent e;
        e.line = lineNumber;
        if (!number(w[0], e.frame) || e.frame < 0) {
            error = "line " + std::to_string(lineNumber) + ": '" + w[0] + "' is not a frame number";
            return false;
        }
        if (std::string problem = parseLine(w, std::move(e), out.events); !problem.empty()) {
            error = "line " + std::to_string(lineNumber) + ": " + problem;
            return false;
        }
    }
    // Needed even for a script written in frame order: a tap at 10 followed by a key at 11 is
    // stored as 10, 12, 11. Stability keeps events of one frame in the order they were added.
    std::stable_sort(out.events.begin(), out.events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return true;
}

bool InputScript::applyPointer(const InputEvent& e, platform::Input& input,
                               const ScreenLocator& locator, std::string& error) {
    using K = InputEvent::Kind;
    // Mouse and finger have separate slots, so a mouse press and a finger drag can overlap without
    // sharing points.
    const std::size_t pointer = e.touch ? 1 : 0;
    glm::vec2 point = at_[pointer];
    // Comes first because a tap's release has no target and would otherwise be sent at the
    // pointer's old point, without a press before it. Clearing the flag readies the slot for the
    // next tap.
    if (e.ifShown && e.kind == K::PointerUp && skippedPress_[pointer]) {
        skippedPress_[pointer] = false;
        return true;
    }
    if (e.target) {
        std::string why;
        const std::optional<glm::vec2> found = locator.locate(*e.target, why);
        // Any lookup that finds nothing skips an optional tap; the reason in why is dropped, and
        // neither input nor the stored points change.
        if (!found && e.ifShown) {
            skippedPress_[pointer] = true;
            return true;
        }
        if (!found) {
            error = "line " + std::to_string(e.line) + ": " + why;
            return false;
        }
        point = *found;
    }
    if (e.kind == K::PointerDown) pressedAt_[pointer] = point;
    if (e.kind == K::PointerMove) {
        // With a target, point was looked up just now, so the drag follows a control that moves.
        // With an offset the end is fixed: pressed at (100, 50) with "200 0", the moves go to x =
        // 150, 200, 250 and 300.
        const glm::vec2 end = e.target ? point : pressedAt_[pointer] + glm::vec2(e.x, e.y);
        point = glm::mix(pressedAt_[pointer], end, e.along);
    }
    // Plain mouse and touch events do not update this, so a tap releases at its own point even if
    // a "mouse move" came in between.
    at_[pointer] = point;
    if (e.touch) {
        if (e.kind == K::PointerDown) input.touchBegin(0, point);
        if (e.kind == K::PointerMove) input.touchMove(0, point);
        if (e.kind == K::PointerUp) input.touchEnd(0, point);
    } else {
        // The button call carries no position, so the mouse has to be moved to the point first for
        // the press or release to happen there.
        input.mouseMove(point);
        if (e.kind != K::PointerMove) input.mouseButton(0, e.kind == K::PointerDown);
    }
    return true;
}

bool InputScript::apply(int frame, platform::Input& input, const ScreenLocator& locator,
                        std::string& error) {
    using K = InputEvent::Kind;
    // Takes everything up to this frame, so events of frames that were passed over are caught up,
    // and a second call with the same frame adds nothing.
    while (next_ < events.size() && events[next_].frame <= frame) {
        // The cursor moves on before the event is applied, so an event that fails is not tried
        // again by a later call.
        const InputEvent& e = events[next_++];
        switch (e.kind) {
            case K::MouseMove:
                input.mouseMove({e.x, e.y});
                break;
            case K::MouseDown:
                input.mouseButton(e.id, true);
                break;
            case K::MouseUp:
                input.mouseButton(e.id, false);
                break;
            case K::Wheel:
                input.mouseWheel(e.x);
                break;
            case K::KeyDown:
                input.key(static_cast<platform::KeyCode>(e.id), true);
                break;
            case K::KeyUp:
                input.key(static_cast<platform::KeyCode>(e.id), false);
                break;
            case K::TouchBegin:
                input.touchBegin(e.id, {e.x, e.y});
                break;
            case K::TouchMove:
                input.touchMove(e.id, {e.x, e.y});
                break;
            case K::TouchEnd:
                input.touchEnd(e.id, {e.x, e.y});
                break;
            case K::TouchCancel:
                input.touchCancel(e.id);
                break;
            case K::MousePresent:
                input.setMousePresent(e.id != 0);
                break;
            case K::PointerDown:
            case K::PointerMove:
            case K::PointerUp:
                // Only these events need the locator and can fail, which ends the call with the
                // rest of the frame's events not applied.
                if (!applyPointer(e, input, locator, error)) return false;
                break;
        }
    }
    return true;
}

}  // namespace app
