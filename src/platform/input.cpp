/*
 * Turns a stream of event calls into state that can be polled: what is held, what went down or up
 * in this frame, the touches and the wheel. beginFrame belongs before a frame's events, because it
 * clears the one-frame marks that those events then set. The event calls report themselves to the
 * observer before they change anything, and feed turns such a record back into the same call.
 * beginFrame is not reported, so frame boundaries are no part of the record.
 */
#include "platform/input.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform {

namespace {

// Both lookups scan this table, so a key without a row can be neither parsed nor named. The size
// must grow with the rows.
constexpr std::array<std::pair<std::string_view, KeyCode>, 17> kKeyNames{{
    {"Escape", KeyCode::Escape},
    {"F", KeyCode::F},
    {"Space", KeyCode::Space},
    {"Return", KeyCode::Return},
    {"Backspace", KeyCode::Backspace},
    {"Tab", KeyCode::Tab},
    {"Left", KeyCode::Left},
    {"Right", KeyCode::Right},
    {"Up", KeyCode::Up},
    {"Down", KeyCode::Down},
    {"Mouse2", KeyCode::Mouse2},
    {"W", KeyCode::W},
    {"A", KeyCode::A},
    {"S", KeyCode::S},
    {"D", KeyCode::D},
    {"Z", KeyCode::Z},
    {"Control", KeyCode::Control},
}};

}  // namespace

KeyCode keyFromName(std::string_view name) {
    for (const auto& [n, k] : kKeyNames) {
        // The match is exact and case-sensitive: "escape" gives None.
        if (n == name) return k;
    }
    return KeyCode::None;
}

std::string_view keyName(KeyCode key) {
    for (const auto& [n, k] : kKeyNames) {
        if (k == key) return n;
    }
    return {};
}

bool Input::getMouseButton(int b) const {
    // The range test comes first, so button 3 or -1 reads as not pressed instead of indexing past
    // the array.
    return b >= 0 && b < 3 && buttons_[b];
}
bool Input::getMouseButtonDown(int b) const {
    return b >= 0 && b < 3 && buttonsDown_[b];
}
bool Input::getMouseButtonUp(int b) const {
    return b >= 0 && b < 3 && buttonsUp_[b];
}

float Input::getAxis(std::string_view name) const {
    return name == "Mouse ScrollWheel" ? wheel_ : 0.0f;
}

void Input::beginFrame() {
    // Ended touches stay until here so that the frame in which a finger lifts can still see them.
    // This must precede the loop below, which would turn them Stationary and keep them for good.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    std::fill(std::begin(buttonsDown_), std::end(buttonsDown_), false);
    std::fill(std::begin(buttonsUp_), std::end(buttonsUp_), false);
    std::fill(std::begin(keysDown_), std::end(keysDown_), false);
    std::fill(std::begin(keysUp_), std::end(keysUp_), false);
    wheel_ = 0;
}

// The pointer goes into the vector and is good only until a touch is added or erased.
Touch* Input::findTouch(int fingerId) {
    for (Touch& t : touches_) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

void Input::touchBegin(int fingerId, glm::vec2 position) {
    tell(FedInput::Kind::TouchBegin, fingerId, false, position);
    // A finger already listed restarts in its own slot, which keeps one entry per id.
    if (Touch* t = findTouch(fingerId)) {
        *t = Touch{fingerId, position, {0, 0}, TouchPhase::Began};
        return;
    }
    touches_.push_back(Touch{fingerId, position, {0, 0}, TouchPhase::Began});
}

void Input::touchMove(int fingerId, glm::vec2 position) {
    tell(FedInput::Kind::TouchMove, fingerId, false, position);
    Touch* t = findTouch(fingerId);
    if (!t) return;
    // Several moves in one frame add up: x going 10, 14, 20 leaves a delta of 10.
    t->deltaPosition += position - t->position;
    t->position = position;
    // A touch keeps Began for its whole first frame, so a quick move cannot hide its start.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::touchEnd(int fingerId, glm::vec2 position) {
    tell(FedInput::Kind::TouchEnd, fingerId, false, position);
    Touch* t = findTouch(fingerId);
    if (!t) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    t->phase = TouchPhase::Ended;
}

void Input::touchCancel(int fingerId) {
    tell(FedInput::Kind::TouchCancel, fingerId, false, {0, 0});
    if (Touch* t = findTouch(fingerId)) t->phase = TouchPhase::Canceled;
}

// The window runner says so at every finger event: only a change is worth telling.
void Input::setTouchSupported(bool supported) {
    if (supported != touchSupported_) tell(FedInput::Kind::TouchSupported, 0, supported, {0, 0});
    touchSupported_ = supported;
}

void Input::setMousePresent(bool present) {
    if (present != mousePresent_) tell(FedInput::Kind::MousePresent, 0, present, {0, 0});
    mousePresent_ = present;
}

void Input::mouseMove(glm::vec2 position) {
    tell(FedInput::Kind::MouseMove, 0, false, position);
    mousePosition_ = position;
}

void Input::mouseWheel(float delta) {
    tell(FedInput::Kind::Wheel, 0, false, {delta, 0});
    wheel_ += delta;
}

void Input::mouseButton(int b, bool down) {
    if (b < 0 || b >= 3) return;
    tell(FedInput::Kind::MouseButton, b, down, {0, 0});
    // Only a change marks an edge, so a repeated press adds none. Press and release within one
    // frame leave both marks set and the button not held.
    if (down && !buttons_[b]) buttonsDown_[b] = true;
    if (!down && buttons_[b]) buttonsUp_[b] = true;
    buttons_[b] = down;
    // The middle button doubles as a key; the observer has heard the button already.
    if (b == 2) setKey(KeyCode::Mouse2, down);
}

void Input::key(KeyCode k, bool down) {
    // Keys the game does not know change nothing, and a replay could not name them.
    if (k == KeyCode::None) return;
    tell(FedInput::Kind::Key, static_cast<int>(k), down, {0, 0});
    setKey(k, down);
}

void Input::setKey(KeyCode k, bool down) {
    const std::size_t i = index(k);
    if (down && !keys_[i]) keysDown_[i] = true;
    if (!down && keys_[i]) keysUp_[i] = true;
    keys_[i] = down;
}

}  // namespace platform

namespace platform {

void Input::feed(const FedInput& f) {
    using K = FedInput::Kind;
    switch (f.kind) {
        case K::TouchBegin:
            return touchBegin(f.id, f.at);
        case K::TouchMove:
            return touchMove(f.id, f.at);
        case K::TouchEnd:
            return touchEnd(f.id, f.at);
        case K::TouchCancel:
            return touchCancel(f.id);
        case K::TouchSupported:
            return setTouchSupported(f.down);
        case K::MousePresent:
            return setMousePresent(f.down);
        case K::MouseMove:
            return mouseMove(f.at);
        case K::MouseButton:
            return mouseButton(f.id, f.down);
        case K::Wheel:
            return mouseWheel(f.at.x);
        case K::Key:
            // The id is checked before the cast because it becomes an array index; 0 is None, and
            // Count lies one past the last key.
            if (f.id > 0 && f.id < static_cast<int>(KeyCode::Count))
                key(static_cast<KeyCode>(f.id), f.down);
            return;
    }
}

}  // namespace platform
