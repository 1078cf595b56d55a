#pragma once
// The level's dangerous controls (the build, pause and mode buttons) as a window sees them: it
// hides them while it is open and brings back those that were shown when it closes. The
// level's bootstrap provides them.

#include <string_view>

class DangerousControls {
  public:
    static constexpr std::string_view kServiceName = "DangerousControls";
    virtual ~DangerousControls() = default;
    /// Hides the controls when they are shown; shows again those that were shown when they
    /// are hidden.
    virtual void ToggleDangerousControls() {}
};
