#pragma once
// The camera rig of the battle scene: its node carries this behaviour and has the main camera
// as a child. In shuttle mode the rig follows the shuttle; in cruiser mode the player pans
// (one finger, the left or middle mouse button) and zooms (two fingers, wheel), never further
// than a margin past the cruiser's outer blocks, and the rig can glide to a point (the recentre
// control glides it home to the core block). It also shakes the camera, steps the background
// particles with the physics step and runs the red zone that punishes the shuttle for straying from
// the core block.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "core/services/camera_shake.h"
#include "platform/clone.h"
#include "platform/input.h"
#include "platform/render/particle_system.h"
#include "platform/ui/graphic.h"

/// Provides the camera shake of dying and sold blocks.
class CameraController : public platform::Cloneable<CameraController>, public CameraShake {
  public:
    std::string_view typeName() const override { return "CameraController"; }

    static constexpr glm::vec2 kForbiddenPoint{-9999999.0f, -9999999.0f};

    // --- authored ----------------------------------------------------------------------
    /// Orthographic size change per screen pixel of pinch.
    float pinchZoomSpeed = 0.5f;
    /// Orthographic size change per unit of the wheel axis.
    float mouseZoomSpeed = 2;
    /// Limits of the zoom (orthographic size): (min, max).
    glm::vec2 minMaxOrthoSize{0.5f, 12};
    /// Per-frame easing factor of the zoom.
    float zoomDamping = 0.1f;
    /// Follow the shuttle; the mode switch sets it in shuttle mode and clears it in cruiser
    /// mode.
    bool followLittle = false;
    /// Per-physics-step easing factor of the rig's movement.
    float damping = 0.1f;
    /// Distance term of the red-screen ramp.
    float maxDistanceFromMotherBlock = 10;
    /// Seconds the shuttle may stay in the red zone.
    float maxOutOfDistanceTime = 5;
    std::vector<platform::Ref<platform::ParticleSystem>> backGroundParticles;
    /// Full-screen red overlay.
    platform::Ref<platform::Image> redScreenEffect;
    /// World units a manual pan may take the view past the cruiser's outer blocks.
    float panMargin = 6;

  private:
    glm::vec2 _targetPoint = kForbiddenPoint;

  public:
    float currentOutTime = 0;
    /// World point where the current drag started; (0, 0) means no drag.
    glm::vec2 mouseClickPos{0, 0};
    /// World point under the finger or mouse now.
    glm::vec2 mouseCurrentPos{0, 0};
    /// The value of TargetPoint that means no glide target.
    glm::vec2 forbiddenPoint = kForbiddenPoint;
    glm::vec4 maxRedColor{0, 0, 0, 0};
    glm::vec4 TransparentCol{0, 0, 0, 0};
    /// Manual pan and zoom allowed; set once the rig arrives at a glide target.
    bool canMoveCamera = false;
    int lastTouchId = -1;
    int lastTouchCount = 0;
    /// Most touches seen since the fingers were last all lifted.
    int maxTouchCount = 0;
    float targetZoomValue = 0;
    float shakeAmp = 0;
    float startShakeAmp = 0;
    float shakeDur = 0;
    float shakeStartDur = 0;

  private:
    // Whether a drag is anchored. mouseClickPos alone cannot tell: the world origin is a
    // perfectly good place to start a drag.
    bool dragging_ = false;
    // A drag with the left button, which pans like a finger does.
    bool leftDrag_ = false;
    // The pan area, taken when a drag starts.
    std::optional<std::pair<glm::vec2, glm::vec2>> bounds_;

  public:
    // --- interface ---------------------------------------------------------------------
    glm::vec2 TargetPoint() const { return _targetPoint; }
    void SetTargetPoint(glm::vec2 point) { _targetPoint = point; }
    /// Starts a glide of the rig to a world point.
    void GoToPoint(glm::vec2 point) { SetTargetPoint(point); }
    bool IsMovingToPoint() const { return _targetPoint != forbiddenPoint; }
    /// A weaker or shorter request never cuts a running shake.
    void Shake(float amplitude, float duration) override;
    /// Glides the view back to the core block (to the cruiser's middle without one).
    void Recentre();
    /// The area the view's centre may be panned within: the attached blocks' cells grown by
    /// panMargin; none without blocks.
    std::optional<std::pair<glm::vec2, glm::vec2>> PanBounds() const;

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void update() override;
    void onDestroy() override;
    void remapReferences(const platform::CloneMap& map) override;

  private:
    void redZoneStep(float step);
    void shakeStep(float unscaledStep);
    void movementStep();
    void touchStep(const platform::Input& input);
    void mouseStep(const platform::Input& input);
    glm::vec2 screenToWorld(glm::vec2 screen) const;
    /// Anchors a drag at the world point under a screen point.
    void setAnchor(glm::vec2 screen);
    void clearAnchor();
    /// Moves the rig so the anchored world point comes under the given screen point.
    void dragTo(glm::vec2 screen);
};

namespace Common {

/// The battle scene's camera control; it registers itself when it wakes.
inline platform::Ref<CameraController> cameraController;

}  // namespace Common
