#pragma once
// Whether a pointer is over an on-screen UI element. The UI layer installs the test.

#include <functional>

namespace platform::ui {

/// Pointer ids: a touch's finger id, or -1 for the mouse.
using PointerOverTest = std::function<bool(int pointerId)>;

inline PointerOverTest& pointerOverTest() {
    static PointerOverTest test;
    return test;
}

inline bool isPointerOverUI(int pointerId) {
    const PointerOverTest& test = pointerOverTest();
    return test && test(pointerId);
}

}  // namespace platform::ui
