#include "platform/input.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform {

KeyCode keyFromName(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, KeyCode>, 17> names{{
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
    for (const auto& [n, k] : names) {
        if (n == name) return k;
    }
    return KeyCode::None;
}

bool Input::getMouseButton(int b) const {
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

Touch* Input::findTouch(int fingerId) {
    for (Touch& t : touches_) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

void Input::touchBegin(int fingerId, glm::vec2 position) {
    if (Touch* t = findTouch(fingerId)) {
        *t = Touch{fingerId, position, {0, 0}, TouchPhase::Began};
        return;
    }
    touches_.push_back(Touch{fingerId, position, {0, 0}, TouchPhase::Began});
}

void Input::touchMove(int fingerId, glm::vec2 position) {
    Touch* t = findTouch(fingerId);
    if (!t) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::touchEnd(int fingerId, glm::vec2 position) {
    Touch* t = findTouch(fingerId);
    if (!t) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    t->phase = TouchPhase::Ended;
}

void Input::touchCancel(int fingerId) {
    if (Touch* t = findTouch(fingerId)) t->phase = TouchPhase::Canceled;
}

void Input::mouseButton(int b, bool down) {
    if (b < 0 || b >= 3) return;
    if (down && !buttons_[b]) buttonsDown_[b] = true;
    if (!down && buttons_[b]) buttonsUp_[b] = true;
    buttons_[b] = down;
    if (b == 2) key(KeyCode::Mouse2, down);
}

void Input::key(KeyCode k, bool down) {
    const std::size_t i = index(k);
    if (down && !keys_[i]) keysDown_[i] = true;
    if (!down && keys_[i]) keysUp_[i] = true;
    keys_[i] = down;
}

}  // namespace platform
