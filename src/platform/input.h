#pragma once
// The input service: touches, mouse and keys, in screen pixels with y growing upwards.
// The window runner feeds it from SDL events, the headless runner from an input script.

#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0, 0};
    glm::vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
    None,
    Escape,
    F,
    Space,
    Return,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    Mouse2,
    W,
    A,
    S,
    D,
    Z,
    /// Either Ctrl key.
    Control,
    Count
};

/// "Escape", "F", "Space", ... ; None for an unknown name.
KeyCode keyFromName(std::string_view name);

class Input {
  public:
    // --- queries -----------------------------------------------------------------------
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& getTouch(int index) const { return touches_[static_cast<std::size_t>(index)]; }
    bool touchSupported() const { return touchSupported_; }
    bool mousePresent() const { return mousePresent_; }
    glm::vec2 mousePosition() const { return mousePosition_; }
    /// Buttons: 0 primary, 1 secondary, 2 middle.
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;
    /// "Mouse ScrollWheel": the wheel movement of this frame; other axes read 0.
    float getAxis(std::string_view name) const;
    bool getKey(KeyCode key) const { return keys_[index(key)]; }
    bool getKeyDown(KeyCode key) const { return keysDown_[index(key)]; }
    bool getKeyUp(KeyCode key) const { return keysUp_[index(key)]; }

    // --- feeding -----------------------------------------------------------------------
    /// Starts a new frame: clears this frame's presses and wheel, retires ended touches and
    /// turns the rest stationary until they move.
    void beginFrame();
    void touchBegin(int fingerId, glm::vec2 position);
    void touchMove(int fingerId, glm::vec2 position);
    void touchEnd(int fingerId, glm::vec2 position);
    void touchCancel(int fingerId);
    void setTouchSupported(bool supported) { touchSupported_ = supported; }
    void setMousePresent(bool present) { mousePresent_ = present; }
    void mouseMove(glm::vec2 position) { mousePosition_ = position; }
    void mouseButton(int button, bool down);
    void mouseWheel(float delta) { wheel_ += delta; }
    void key(KeyCode key, bool down);

  private:
    static std::size_t index(KeyCode k) { return static_cast<std::size_t>(k); }
    Touch* findTouch(int fingerId);

    std::vector<Touch> touches_;
    bool touchSupported_ = false;
    bool mousePresent_ = true;
    glm::vec2 mousePosition_{0, 0};
    bool buttons_[3] = {};
    bool buttonsDown_[3] = {};
    bool buttonsUp_[3] = {};
    float wheel_ = 0;
    bool keys_[static_cast<int>(KeyCode::Count)] = {};
    bool keysDown_[static_cast<int>(KeyCode::Count)] = {};
    bool keysUp_[static_cast<int>(KeyCode::Count)] = {};
};

}  // namespace platform
