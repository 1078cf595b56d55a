#pragma once
// What turrets and the HUD ask of the shuttle.

#include <string_view>

class ShuttleState {
  public:
    static constexpr std::string_view kServiceName = "ShuttleState";
    virtual ~ShuttleState() = default;

    /// Whether the shuttle is a ghost right now (its own gun holds fire then).
    virtual bool IsGhost() const { return false; }
    /// Makes the shuttle a ghost for that many seconds (the ghost button's press).
    virtual void SetGhost(float /*seconds*/) {}
};
