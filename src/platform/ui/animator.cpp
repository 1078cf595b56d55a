/*
 * Turns named numeric flags into the look of a UI node. Setters write to params_, and update()
 * feeds the frame time to step(), which gathers the rules in force, moves the progress of each
 * flag and channel pair towards on or off, and merges the results into one VisualState. Fade, tint
 * and flash are handed out through visual(), while scale is written to the node. awake() has to
 * record the node's base scale before the first step, since step() multiplies it.
 */
#include "platform/ui/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/node.h"

namespace platform {
namespace {

const std::vector<TweenRule>& defaults() {
    static const std::vector<TweenRule> rules = {
        {"Visible", TweenChannel::Alpha, 0, 1, 0.25f},
        {"Visible", TweenChannel::Scale, 0.9f, 1, 0.25f},
        {"Active", TweenChannel::Scale, 1, 1.08f, 0.15f},
        {"Active", TweenChannel::Flash, 0, 0.25f, 0.15f},
        {"Go", TweenChannel::Flash, 0, 0.8f, 0.05f},
        {"Go", TweenChannel::Scale, 1, 1.2f, 0.05f},
        {"Lock", TweenChannel::Tint, 1, 0.45f, 0.2f},
        {"Enabled", TweenChannel::Alpha, 0.35f, 1, 0.2f},
        {"Disappear", TweenChannel::Alpha, 1, 0, 0.3f},
        {"Disappear", TweenChannel::Scale, 1, 0.6f, 0.3f},
    };
    return rules;
}

}  // namespace

// A missing or inactive animator gives a default VisualState, so callers need no null check.
VisualState visualStateOf(const Node& node) {
    if (const Animator* a = node.getBehaviour<Animator>(); a && a->isActiveAndEnabled())
        return a->visual();
    return {};
}

void Animator::SetBool(std::string_view name, bool value) {
    SetFloat(name, value ? 1.0f : 0.0f);
}

bool Animator::GetBool(std::string_view name) const {
    return GetFloat(name) != 0;
}

// Even a first value of 0 creates the entry, and that switches on the default rules of the flag:
// SetBool("Visible", false) on a fresh animator leads to alpha 0 rather than to no effect.
void Animator::SetFloat(std::string_view name, float value) {
    auto it = params_.find(name);
    if (it == params_.end()) {
        params_.emplace(std::string(name), value);
    } else {
        it->second = value;
    }
}

float Animator::GetFloat(std::string_view name) const {
    auto it = params_.find(name);
    return it == params_.end() ? 0.0f : it->second;
}

// The flag reads as 1 like a bool; the extra entry in triggers_ is what lets step() switch it off
// again. The search keeps a trigger set twice from being listed twice.
void Animator::SetTrigger(std::string_view name) {
    SetFloat(name, 1);
    if (std::find(triggers_.begin(), triggers_.end(), name) == triggers_.end())
        triggers_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
    SetFloat(name, 0);
    triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), name), triggers_.end());
}

bool Animator::HasParameter(std::string_view name) const {
    return params_.count(name) != 0;
}

void Animator::Play(std::string_view) {
    progress_.clear();
    playFlash_ = 1;
}

// Collects pointers into rules_ and the static defaults, so they hold only until a rule is added.
// An own rule replaces a default of the same flag and channel: one for "Visible" Alpha leaves the
// default "Visible" Scale in force.
void Animator::collectRules(std::vector<const TweenRule*>& out) const {
    out.clear();
    for (const TweenRule& r : rules_) out.push_back(&r);
    if (!defaultRules) return;
    for (const TweenRule& r : defaults()) {
        // Defaults only for flags that were ever set, so untouched animators look authored.
        if (params_.count(r.flag) == 0) continue;
        const bool overridden = std::any_of(
            rules_.begin(), rules_.end(),
            [&](const TweenRule& own) { return own.flag == r.flag && own.channel == r.channel; });
        if (!overridden) out.push_back(&r);
    }
}

void Animator::awake() {
    if (node()) baseScale_ = node()->localScale();
    step(0);
}

// A step of a million seconds drives any tween of ordinary length to its end at once. Triggers
// that finish here are reset in the same call.
void Animator::finishTweens() {
    step(1e6f);
}

void Animator::update() {
    const Time& t = engine().time();
    step(unscaledTime ? t.unscaledDeltaTime() : t.deltaTime());
}

void Animator::step(float dt) {
    static thread_local std::vector<const TweenRule*> rules;
    collectRules(rules);
    VisualState v;
    bool scaleUsed = false;
    static thread_local std::vector<std::string> played;
    played.clear();
    for (const TweenRule* r : rules) {
        const bool on = GetFloat(r->flag) != 0;
        auto it = std::find_if(progress_.begin(), progress_.end(), [r](const Progress& q) {
            return q.channel == r->channel && q.flag == r->flag;
        });
        if (it == progress_.end()) {
            // A pair seen for the first time starts at the end that matches its flag, so a flag
            // set before the first step shows without a transition.
            progress_.push_back({r->flag, r->channel, on ? 1.0f : 0.0f});
            it = progress_.end() - 1;
        }
        float& p = it->value;
        // Progress is linear: a 0.25 s rule with dt 0.05 moves by 0.2. A duration of 0 or less
        // jumps to the end without dividing by it.
        const float speed = r->seconds > 0 ? dt / r->seconds : 1e6f;
        p = on ? std::min(1.0f, p + speed) : std::max(0.0f, p - speed);
        const float value = r->offValue + (r->onValue - r->offValue) * p;
        // Rules sharing a channel combine: alpha, scale and tint multiply, flash takes the
        // strongest. With "Active" and "Go" both fully on, scale is 1.08 * 1.2 = 1.296 and flash
        // is 0.8.
        switch (r->channel) {
            case TweenChannel::Alpha:
                v.alpha *= value;
                break;
            case TweenChannel::Scale:
                v.scale *= value;
                scaleUsed = true;
                break;
            case TweenChannel::Tint:
                v.tint *= value;
                break;
            case TweenChannel::Flash:
                v.flash = std::max(v.flash, value);
                break;
        }
        if (on && p >= 1 &&
            std::find(triggers_.begin(), triggers_.end(), r->flag) != triggers_.end()) {
            played.push_back(r->flag);
        }
    }
    // Resetting waits until the loop is over, so that all rules of a trigger see it on during this
    // step. The first of its rules to reach 1 ends the trigger.
    for (const std::string& f : played) ResetTrigger(f);
    if (playFlash_ > 0) {
        v.flash = std::max(v.flash, playFlash_);
        // Falls by 4 per second, so a full flash from Play() is gone after 0.25 s.
        playFlash_ = std::max(0.0f, playFlash_ - dt * 4);
    }
    visual_ = v;
    // Scale is applied to the node itself, so children and hit tests follow it.
    if (node() && (scaleUsed || scaled_)) {
        node()->setLocalScale(baseScale_ * v.scale);
        scaled_ = scaleUsed;
    }
    // The node already carries the scale; reporting it here too would let a reader apply it twice.
    visual_.scale = 1;
}

}  // namespace platform
