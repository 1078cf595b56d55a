#pragma once
// HUD controls: UI that follows a scene node on screen, the build rotation arrows, a
// direction arrow, a toggle group, a press-and-hold button, label animation hooks, button
// and hold sounds, and one-line helpers.

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/behaviour.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/ui/button.h"
#include "platform/ui/events.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

/// Keeps a UI element over a scene node: anchored position = the node's screen point +
/// offset - half the screen.
class GuiTransformFollower : public platform::Cloneable<GuiTransformFollower> {
  public:
    std::string_view typeName() const override { return "GuiTransformFollower"; }
    platform::Ref<platform::Node> followObject;
    glm::vec2 offset{0, 0};
    platform::Ref<platform::RectTransform> rectTransform;
    platform::Ref<platform::Camera> cam;

    void awake() override;
    void update() override;
};

/// The build menu's rotation arrows. The build menu gives them its preview parent and a way
/// to change its rotation counter. The arrows (the node's children) show only while there is
/// a preview to turn, so they come and go with the placement grid around it.
class RotateArrows : public platform::Cloneable<RotateArrows, GuiTransformFollower> {
  public:
    std::string_view typeName() const override { return "RotateArrows"; }
    bool RotateChild = false;
    platform::Ref<platform::Node> previewParent;
    std::function<void(int)> addRotation;
    /// World offset from the followed node to the lower right corner of the grid around it;
    /// when set, the first arrow stands just outside the lower left corner and the second
    /// just outside the lower right one, at any zoom, so that neither covers a cell of it.
    glm::vec2 gridCorner{0, 0};

    void RotateRight();
    void RotateLeft();
    /// Whether a preview is shown, which the arrows would turn.
    bool HasPreview() const;
    void update() override;

  private:
    void standBesideGrid();
    void turn(float degrees, int step);
};

/// Points its node at a target: z rotation = the direction's angle + AngularOffset.
class ArrowPointer : public platform::Cloneable<ArrowPointer> {
  public:
    std::string_view typeName() const override { return "ArrowPointer"; }
    platform::Ref<platform::Node> target;
    float AngularOffset = 0;
    void update() override;
};

/// At most one of its toggles is selected; selecting the selected one again deselects all.
class ToggleGroup : public platform::Cloneable<ToggleGroup> {
  public:
    std::string_view typeName() const override { return "ToggleGroup"; }
    std::vector<platform::Ref<platform::Image>> toggles;
    glm::vec4 selectedColor{1, 1, 1, 1};
    glm::vec4 deselectedColor{0.5f, 0.5f, 0.5f, 1};
    bool deselectAllOnDoubleSelect = true;
    bool deselectAllOnActivate = true;
    platform::EventList onDeselectEverything;
    platform::EventList onSelectAnything;
    std::vector<platform::EventList> onSelect;
    std::vector<platform::EventList> onDeselect;
    int lastSelectedIndex = -1;

    void Select(int index);
    void DeselectAll();
    void onEnable() override;
};

/// A button that also reacts to being held: the fill shows the hold, and `action` runs once
/// the hold lasts holdTime (real time); a completed hold suppresses the click.
class UIHolder : public platform::Cloneable<UIHolder>,
                 public platform::IPointerDownHandler,
                 public platform::IPointerUpHandler,
                 public platform::IPointerClickHandler,
                 public platform::IPointerExitHandler {
  public:
    std::string_view typeName() const override { return "UIHolder"; }

    platform::EventList buttonAction;
    platform::EventList action;
    bool pressed = false;
    float holdTime = 1;
    bool SimulateButtonOnHoldBegin = false;
    bool ReplaceButton = false;
    float tintTime = 0.1f;
    platform::Ref<platform::Image> targetGraphic;
    glm::vec4 pressedColor{0.5f, 0.5f, 0.5f, 1};
    platform::EventList onClick;
    platform::Ref<platform::Image> fillImage;
    float fillStartTimePercent = 0.1f;
    float maxFill = 1;
    float tintBackTime = 0.4f;
    bool ignoreClickAfterHold = true;
    float currentTintBackTime = 0;
    float fillAmount = 0;
    float holdStartTime = -1;
    float currentTintValue = 0;
    platform::EventList onBeginHold;
    platform::EventList onStopHold;
    glm::vec4 startClr{1, 1, 1, 1};
    glm::vec4 clr{1, 1, 1, 1};

    void OnPointerDown(platform::PointerEventData& e) override;
    void OnPointerUp(platform::PointerEventData& e) override;
    void OnPointerExit(platform::PointerEventData& e) override;
    void OnPointerClick(platform::PointerEventData& e) override;
    void awake() override;
    void onEnable() override;
    void fixedUpdate() override;

    UIHolder() = default;
    UIHolder(const UIHolder& o);

  private:
    void released();
    static float now();
};

/// Lets an animation drive a label's size settings; optionally copies another label's text
/// one frame after being enabled.
class AnimatableText : public platform::Cloneable<AnimatableText> {
  public:
    std::string_view typeName() const override { return "AnimatableText"; }
    platform::Ref<platform::TextLabel> connectedText;
    bool ActiveSelf = true;
    int fontSize = 14;
    int minTextSize = 10;
    int maxTextSize = 40;
    bool bestFit = false;
    bool CopyOtherTextOnEnable = false;
    platform::Ref<platform::TextLabel> otherText;

    void update() override;
    void onEnable() override;
};

/// Press and release sounds of a button, on the shared effects source.
class ButtonSound : public platform::Cloneable<ButtonSound>,
                    public platform::IPointerDownHandler,
                    public platform::IPointerUpHandler {
  public:
    std::string_view typeName() const override { return "ButtonSound"; }
    std::shared_ptr<const platform::AudioClip> buttonPressSound;
    std::shared_ptr<const platform::AudioClip> buttonLeaveSound;
    platform::Ref<platform::Button> btn;
    platform::Ref<platform::AudioSource> audSrc;

    void PlayPressSound();
    void PlayLeaveSound();
    void awake() override;
    void OnPointerDown(platform::PointerEventData&) override { PlayPressSound(); }
    void OnPointerUp(platform::PointerEventData&) override { PlayLeaveSound(); }

    ButtonSound() = default;
    ButtonSound(const ButtonSound& o)
        : Cloneable<ButtonSound>(o),
          IPointerDownHandler(),
          IPointerUpHandler(),
          buttonPressSound(o.buttonPressSound),
          buttonLeaveSound(o.buttonLeaveSound) {}

  private:
    void play(const std::shared_ptr<const platform::AudioClip>& clip);
};

/// Sounds at the start and the end of a hold.
class HolderSound : public platform::Cloneable<HolderSound> {
  public:
    std::string_view typeName() const override { return "HolderSound"; }
    std::shared_ptr<const platform::AudioClip> beginHoldSound;
    std::shared_ptr<const platform::AudioClip> stopHoldSound;
    platform::Ref<platform::AudioSource> audSrc;
    platform::Ref<UIHolder> holder;
    void awake() override;
};

/// Plays its source's clip after a delay, unless muted.
class PlayCurrentClip : public platform::Cloneable<PlayCurrentClip> {
  public:
    std::string_view typeName() const override { return "PlayCurrentClip"; }
    platform::Ref<platform::AudioSource> thisSource;
    bool Muted = false;
    void PlaySound(float delay);
    void awake() override;
};

class ThisDisabler : public platform::Cloneable<ThisDisabler> {
  public:
    std::string_view typeName() const override { return "ThisDisabler"; }
    /// Flips its node's active state.
    void DisableEnable();
};

class OnActivate : public platform::Cloneable<OnActivate> {
  public:
    std::string_view typeName() const override { return "OnActivate"; }
    platform::EventList events;
    void onEnable() override { events.Invoke(); }
};

class Destroyer : public platform::Cloneable<Destroyer> {
  public:
    std::string_view typeName() const override { return "Destroyer"; }
    void Destroy(float time);
};

/// Writes the image's colour into its own material's "_COLOR" every frame.
class DeathScreenAnim : public platform::Cloneable<DeathScreenAnim> {
  public:
    std::string_view typeName() const override { return "DeathScreenAnim"; }
    platform::Material* thisMaterial = nullptr;
    platform::Ref<platform::Image> img;
    void awake() override;
    void update() override;
    DeathScreenAnim() = default;
    DeathScreenAnim(const DeathScreenAnim& o) : Cloneable<DeathScreenAnim>(o) {}
};

/// Moves thisTr onto followTransform each frame while moveIgnoreTransform keeps its world
/// position.
class UiRectStabiliser : public platform::Cloneable<UiRectStabiliser> {
  public:
    std::string_view typeName() const override { return "UiRectStabiliser"; }
    platform::Ref<platform::RectTransform> thisTr;
    platform::Ref<platform::RectTransform> followTransform;
    platform::Ref<platform::RectTransform> moveIgnoreTransform;
    platform::Ref<platform::Node> parent;
    glm::vec3 positionBuffer{0, 0, 0};
    void update() override;
};
