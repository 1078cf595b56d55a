#pragma once
// A power shield's death animation: once enabled it swells the dead bubble and fades it out over
// a short time of game time, then asks the shield to remove itself.

#include "platform/behaviour.h"
#include "platform/clone.h"
#include "platform/fresh.h"

struct ShieldBurstDef {
    /// Game seconds from the shield's death to its removal.
    float seconds = 0.35f;
    /// The bubble's size at the end, as a multiple of its size at death.
    float endScale = 1.6f;
};

class ShieldBurst : public platform::Cloneable<ShieldBurst> {
  public:
    std::string_view typeName() const override { return "ShieldBurst"; }

    ShieldBurstDef def;

    void fixedUpdate() override;

  private:
    struct State {
        float elapsed = 0;
        float startAlpha = -1;
    };
    platform::Fresh<State> state_;
};
