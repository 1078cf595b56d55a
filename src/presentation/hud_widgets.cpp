/*
 * Animates three HUD elements frame by frame and resizes a fourth, the health bar, on demand. A
 * setter stores the goal and marks the widget as moving; update then advances it from the engine's
 * clock and, once the goal is reached, clears the mark so that later frames return at once. The
 * held flash and the ghost button also wait on a delayed task, which only writes fields and leaves
 * the drawing to update. Graphics and labels are looked up at each use, so an absent one doesn't
 * stop the timing.
 */
#include "presentation/hud_widgets.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "core/common_log.h"
#include "core/common_time.h"
#include "core/services/service.h"
#include "core/services/shuttle_state.h"
#include "platform/engine.h"

namespace {

// Whole text as a 32-bit integer, with surrounding spaces and a sign allowed.
bool parseInt(std::string_view s, long long& out) {
    std::size_t i = 0, end = s.size();
    while (i < end && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    while (end > i && std::isspace(static_cast<unsigned char>(s[end - 1]))) --end;
    if (i == end) return false;
    bool negative = false;
    if (s[i] == '+' || s[i] == '-') {
        negative = s[i] == '-';
        ++i;
    }
    // A lone sign is no number.
    if (i == end) return false;
    long long v = 0;
    for (; i < end; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        v = v * 10 + (s[i] - '0');
        // Checked after each digit, so v is at most 2147483648 before the next multiplication and
        // can't overflow. The bound is one above the largest int to let -2147483648 through; a
        // positive 2147483648 is turned down once the sign is known.
        if (v > 2147483648LL) return false;
    }
    v = negative ? -v : v;
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) return false;
    out = v;
    return true;
}

// The number, and its suffix when the text is a number followed by one character.
bool parseCount(const std::string& s, long long& value, std::string& suffix) {
    suffix.clear();
    if (parseInt(s, value)) return true;
    if (s.empty()) return false;
    // One character is one UTF-8 sequence.
    std::size_t last = s.size() - 1;
    while (last > 0 && (static_cast<unsigned char>(s[last]) & 0xc0) == 0x80) --last;
    // For "12K" last is 2, so "12" is parsed and "K" becomes the suffix. A lone "K" leaves nothing
    // to parse and fails, and so does "12KB", because "12K" is no integer.
    if (!parseInt(std::string_view(s).substr(0, last), value)) return false;
    suffix = s.substr(last);
    return true;
}

}  // namespace

// --- MoneyLerp --------------------------------------------------------------------------

void MoneyLerp::awake() {
    UIText = node()->getBehaviour<platform::TextLabel>();
}

std::string MoneyLerp::CurrentText() const {
    const platform::TextLabel* label = UIText.get();
    return label ? label->text() : std::string();
}

void MoneyLerp::SetText(const std::string& value) {
    // Starting from what the label shows lets a call made during a running count go on from the
    // number on screen, with a full transitionTime ahead of it again.
    previousText = CurrentText();
    targetText = value;
    processing = true;
    startTime = static_cast<float>(platform::engine().time().time());
}

void MoneyLerp::update() {
    if (!processing) return;
    platform::TextLabel* label = UIText.get();
    curTime = static_cast<float>(platform::engine().time().time()) - startTime;
    if (curTime > transitionTime) {
        // The target is written as it came, not rebuilt from a number, so text that LerpText can't
        // parse still ends up on the label.
        if (label) label->setText(targetText);
        processing = false;
        return;
    }
    if (label) label->setText(LerpText(previousText, targetText, curTime / transitionTime));
}

std::string MoneyLerp::LerpText(const std::string& source, const std::string& target, float t) {
    long long from = 0, to = 0;
    std::string fromSuffix, toSuffix;
    if (!parseCount(source, from, fromSuffix)) {
        Common::DebugLogError("LERP TEXT ERROR: source text is not a valid number");
        return target;
    }
    if (!parseCount(target, to, toSuffix)) {
        Common::DebugLogError("LERP TEXT ERROR: target text is not a valid number");
        return target;
    }
    // The difference is taken as long long, so it stays exact even between the two ends of the int
    // range. "5" to "8" at t 0.5 gives 6.5 and is shown as 6.
    const double exact = static_cast<double>(from) + static_cast<double>(to - from) * t;
    const long long n = static_cast<long long>(std::nearbyint(exact));  // halves to even
    // The source's form up to half time, the target's after; a plain source shows the
    // target's suffix from half time on.
    const std::string& suffix = fromSuffix.empty() ? (t < 0.5f ? fromSuffix : toSuffix)
                                                   : (t <= 0.5f ? fromSuffix : toSuffix);
    // At t 0.5 both "10K" to "20" and "10" to "20K" give "15K".
    return std::to_string(n) + suffix;
}

// --- UIColorTint --------------------------------------------------------------------------

void UIColorTint::awake() {
    if (!thisElement) thisElement = node()->getBehaviour<platform::Graphic>();
}

// currentValue is measured against InTintDuration on the way in and OutTintDuration on the way
// out, so turning round in mid-tint rescales it to keep the same share of the colour. With 0.5 in
// and 2 out, a tint out at 1 is half way, and turning in makes it 0.25, half of 0.5. Both
// durations must be above 0. An unchanged value returns first, since a second rescale would make
// the colour jump.
void UIColorTint::SetSecondState(bool value) {
    if (value == secondState) return;
    secondState = value;
    isDirty = true;
    const float ratio = InTintDuration / OutTintDuration;
    currentValue = value ? currentValue * ratio : currentValue / ratio;
}

void UIColorTint::Flash(float stopAt2ndDuration) {
    secondState = true;
    stopDuration = stopAt2ndDuration;
    isDirty = true;
    returnToFirst = true;
}

void UIColorTint::update() {
    if (!isDirty) return;
    const platform::Time& time = platform::engine().time();
    float dt = useUnscaledTime ? time.unscaledDeltaTime() : time.deltaTime();
    // A long frame moves the tint in by 0.05 seconds at most: one of 0.3 counts as 0.05, so a
    // stall can't swallow the whole tint.
    if (useUnscaledTime && secondState && dt > 0.05f) dt = 0.05f;
    platform::Graphic* g = thisElement.get();
    if (!secondState) {
        currentValue -= dt;
        if (g)
            g->color = firstColor + (secondColor - firstColor) * (currentValue / OutTintDuration);
        if (currentValue < 0) {
            currentValue = 0;
            isDirty = false;
        }
        return;
    }
    currentValue += dt;
    if (g) g->color = firstColor + (secondColor - firstColor) * (currentValue / InTintDuration);
    if (currentValue <= InTintDuration) return;
    currentValue = OutTintDuration;
    if (!returnToFirst) {
        isDirty = false;
    } else if (stopDuration != 0) {
        isDirty = false;
        // Without this, the timer of an earlier Flash could still fire and cut the new hold short.
        flashStopper.stop();
        flashStopper = Common::doSmthLater(
            [this] {
                secondState = false;
                currentValue /= InTintDuration / OutTintDuration;
                isDirty = true;
                returnToFirst = false;
            },
            stopDuration, this, useUnscaledTime);
    } else {
        secondState = false;
        currentValue = OutTintDuration / (InTintDuration / OutTintDuration);
        returnToFirst = false;
    }
}

// --- MyHealthBar --------------------------------------------------------------------------

void MyHealthBar::Init() {
    // Set before the call to SetValue, which would otherwise call Init again without end.
    init = true;
    // This width stands for a full bar, so it has to be read before SetValue scales it.
    if (platform::RectTransform* f = fill.get()) startWidth = f->width();
    SetValue(StartValue);
}

void MyHealthBar::SetValue(float v) {
    if (!init) Init();
    if (platform::RectTransform* f = fill.get()) {
        // With a start width of 200 and a range.y of 100, a value of 25 gives 50. Values aren't
        // clamped here; a range.y of 0 empties the bar instead of dividing by zero.
        f->setWidth(range.y != 0 ? startWidth * v / range.y : 0);
    }
    _value = StartValue = v;
}

// --- GhostButton --------------------------------------------------------------------------

void GhostButton::SetGhost() {
    services::service<ShuttleState>().SetGhost(ghostTime);
    if (platform::Image* image = thisImage.get()) image->setFillAmount(0);
    // The refill waits until the ghost time is over: writing 0 is what lets update run, and until
    // then an idle button stays at -1.
    Common::doSmthLater([this] { currentRecoverTime = 0; }, ghostTime, this, false);
}

void GhostButton::update() {
    if (currentRecoverTime <= -1) return;
    currentRecoverTime += platform::engine().time().deltaTime();
    const float fill = recoverTime > 0 ? currentRecoverTime / recoverTime : 1;
    platform::Image* image = thisImage.get();
    if (image) image->setFillAmount(fill);
    // Just short of 1 counts as full. Going back to -1 ends the recharge, so the button is enabled
    // once and not on each frame.
    if (fill > 0.999f) {
        if (image) image->setFillAmount(1);
        if (platform::Button* b = thisButton.get()) b->setInteractable(true);
        currentRecoverTime = -1;
    }
}
