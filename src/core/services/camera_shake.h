#pragma once
// What a dying block asks of the camera.

#include <string_view>

class CameraShake {
  public:
    static constexpr std::string_view kServiceName = "CameraShake";
    virtual ~CameraShake() = default;

    /// Shakes with an amplitude for a duration in seconds.
    virtual void Shake(float /*amplitude*/, float /*duration*/) {}
};
