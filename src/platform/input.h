#pragma once
// The input service: touches, mouse and keys, in screen pixels with y growing upwards.
// The window runner feeds it from SDL events, the headless runner from an input script.

#include <cstdint>
#include <functional>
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
/// The name keyFromName reads; "" for None.
std::string_view keyName(KeyCode key);

/// One call that fed the input, as a replay stores it: the feeding call of its kind with these
/// arguments (id: finger, button or key; down: pressed, present or supported; at: the position,
/// or the wheel's amount in x).
struct FedInput {
    enum class Kind : std::uint8_t {
        TouchBegin,
        TouchMove,
        TouchEnd,
        TouchCancel,
        TouchSupported,
        MousePresent,
        MouseMove,
        MouseButton,
        Wheel,
        Key
    };
    Kind kind = Kind::MouseMove;
    int id = 0;
    bool down = false;
    glm::vec2 at{0, 0};
    bool operator==(const FedInput&) const = default;
};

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
    void setTouchSupported(bool supported);
    void setMousePresent(bool present);
    void mouseMove(glm::vec2 position);
    void mouseButton(int button, bool down);
    void mouseWheel(float delta);
    void key(KeyCode key, bool down);
    /// Makes the feeding call that `fed` describes.
    void feed(const FedInput& fed);

    /// Hears every feeding call above as it is made (a replay being recorded); empty: none.
    void setObserver(std::function<void(const FedInput&)> observer) {
        observer_ = std::move(observer);
    }

  private:
    static std::size_t index(KeyCode k) { return static_cast<std::size_t>(k); }
    Touch* findTouch(int fingerId);
    void setKey(KeyCode key, bool down);
    void tell(FedInput::Kind kind, int id, bool down, glm::vec2 at) {
        if (observer_) observer_(FedInput{kind, id, down, at});
    }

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
    std::function<void(const FedInput&)> observer_;
};

}  // namespace platform
