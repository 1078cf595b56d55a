#pragma once
// Animation flags by name (bools, triggers, numbers) that drive simple tweens of the node's
// look: fade, scale, grey tint and flash. Each flag name has a default tween ("Visible" fades
// in, "Active" brightens and grows a little, "Go" flashes and grows, "Lock" greys, "Enabled"
// fades to half, "Disappear" fades and shrinks); more can be added per animator.

#include <glm/vec3.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/behaviour.h"
#include "platform/render/visual_state.h"

namespace platform {

enum class TweenChannel { Alpha, Scale, Tint, Flash };

struct TweenRule {
    std::string flag;
    TweenChannel channel;
    float offValue;
    float onValue;
    float seconds;
};

class Animator : public Cloneable<Animator> {
  public:
    std::string_view typeName() const override { return "Animator"; }

    /// Tweens run on real time unless told otherwise (UI keeps moving in slowed modes).
    bool unscaledTime = true;
    /// Use the default tween of each flag name as well as the added rules.
    bool defaultRules = true;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    int GetInteger(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    /// A trigger is on until a tween has played it once.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;
    /// Restarts from the flags' "off" look and a short flash (the look of a restarted clip).
    void Play(std::string_view stateName = {});
    void Rebind() { Play(); }
    void addRule(TweenRule rule) { rules_.push_back(std::move(rule)); }

    /// The look now (fade, scale, grey, flash).
    VisualState visual() const { return visual_; }
    /// Jumps every tween to its end (tests, scene building).
    void finishTweens();

    void awake() override;
    void update() override;

  private:
    struct Channel {
        float value = 1;
        bool used = false;
    };
    void collectRules(std::vector<const TweenRule*>& out) const;
    void step(float dt);

    std::map<std::string, float, std::less<>> params_;
    std::vector<std::string> triggers_;
    std::vector<TweenRule> rules_;
    struct Progress {
        std::string flag;
        TweenChannel channel;
        float value;  // 0 off .. 1 on
    };
    std::vector<Progress> progress_;
    VisualState visual_;
    glm::vec3 baseScale_{1, 1, 1};
    float playFlash_ = 0;
    bool scaled_ = false;
};

}  // namespace platform
