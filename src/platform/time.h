#pragma once
// The game clock (scaled) and the real clock, advanced once per frame by the engine.

#include <cstdint>

namespace platform {

class Time {
  public:
    /// Game clock in seconds; stands still while the time scale is 0.
    double time() const { return time_; }
    /// Real seconds since the engine started.
    double realTime() const { return realTime_; }
    /// Game seconds of the current frame (inside a physics step: the step length).
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    /// Frames per second the window runner aims at; -1 = the platform default.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    std::uint64_t frameCount() const { return frameCount_; }
    /// The longest game step one frame may take, so a stall does not explode physics.
    float maximumDeltaTime() const { return maximumDeltaTime_; }

    /// Advances both clocks by one frame of realSeconds.
    void beginFrame(float realSeconds);
    void setInFixedStep(bool inside) { inFixedStep_ = inside; }

  private:
    double time_ = 0;
    double realTime_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float fixedDeltaTime_ = 1.0f / 60.0f;
    float timeScale_ = 1;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    int targetFrameRate_ = -1;
    std::uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

inline void Time::beginFrame(float realSeconds) {
    if (realSeconds < 0) realSeconds = 0;
    ++frameCount_;
    unscaledDeltaTime_ = realSeconds;
    realTime_ += realSeconds;
    const float capped = realSeconds > maximumDeltaTime_ ? maximumDeltaTime_ : realSeconds;
    deltaTime_ = capped * timeScale_;
    time_ += deltaTime_;
}

}  // namespace platform
