#pragma once
// What turrets, pickups and the HUD ask of the shuttle.

#include <string_view>

namespace platform {
class Node;
}

class ShuttleState {
  public:
    static constexpr std::string_view kServiceName = "ShuttleState";
    virtual ~ShuttleState() = default;

    /// Whether the shuttle is a ghost right now (its own gun holds fire then).
    virtual bool IsGhost() const { return false; }
    /// Makes the shuttle a ghost for that many seconds (the ghost button's press).
    virtual void SetGhost(float /*seconds*/) {}
    /// The point pickups fly to; null when there is none.
    virtual const platform::Node* CollectorNode() const { return nullptr; }
    /// Pickups nearer than this to the collector are pulled towards it.
    virtual float CogMagnetDist() const { return 0; }
    /// Pickups nearer than this to the collector are collected.
    virtual float CogCollectDist() const { return 0; }
};
