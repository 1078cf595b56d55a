#include "app/input_script.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace app {
namespace {

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

template <class T>
bool number(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Parses everything after the frame number into event; returns an error text or "".
std::string parseEvent(const std::vector<std::string>& w, InputEvent& e) {
    using K = InputEvent::Kind;
    const std::string what = w.size() > 2 ? w[1] + " " + w[2] : (w.size() > 1 ? w[1] : "");
    auto needs = [&](std::size_t n) { return w.size() == n; };
    auto xy = [&](std::size_t at) { return number(w[at], e.x) && number(w[at + 1], e.y); };
    if (what == "mouse move") {
        e.kind = K::MouseMove;
        if (!needs(5) || !xy(3)) return "mouse move needs x and y";
    } else if (what == "mouse down" || what == "mouse up") {
        e.kind = what == "mouse down" ? K::MouseDown : K::MouseUp;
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

}  // namespace

bool InputScript::parse(const std::string& text, InputScript& out, std::string& error) {
    out = {};
    std::istringstream in(text);
    std::string line;
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        const auto w = words(line);
        if (w.empty()) continue;
        InputEvent e;
        if (!number(w[0], e.frame) || e.frame < 0) {
            error = "line " + std::to_string(lineNumber) + ": '" + w[0] + "' is not a frame number";
            return false;
        }
        if (std::string problem = parseEvent(w, e); !problem.empty()) {
            error = "line " + std::to_string(lineNumber) + ": " + problem;
            return false;
        }
        out.events.push_back(e);
    }
    std::stable_sort(out.events.begin(), out.events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return true;
}

int InputScript::apply(int frame, platform::Input& input) {
    using K = InputEvent::Kind;
    int applied = 0;
    while (next_ < events.size() && events[next_].frame <= frame) {
        const InputEvent& e = events[next_++];
        ++applied;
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
        }
    }
    return applied;
}

}  // namespace app
