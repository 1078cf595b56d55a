#pragma once
// The jagged electric arc a junction box shows towards a wireless receiver: one or more
// polylines whose inner points jitter around the straight line from Source to Target and are
// redrawn every recalcTime seconds of game time.

#include <memory>
#include <vector>

#include "energy/wireless_arc.h"
#include "platform/clone.h"
#include "platform/render/line_renderer.h"

class Lightning : public platform::Cloneable<Lightning, WirelessArc> {
  public:
    std::string_view typeName() const override { return "Lightning"; }

    /// Template of one polyline; its line renderer gives the arc its look.
    std::shared_ptr<const platform::Template> lightningPrefab;
    /// Sideways jitter, as a fraction of one step length.
    float normalDisplacement = 0.5f;
    /// Jitter along the arc, as a fraction of one step length.
    float alignDisplacement = 0.5f;
    /// Factor on the jitter of the first and the last point.
    float maxEndsOffset = 0.3f;
    /// Points per polyline.
    int steps = 8;
    /// Polylines per arc.
    int LineCount = 1;
    /// Seconds of game time between redraws.
    float recalcTime = 0.1f;
    std::vector<platform::Ref<platform::LineRenderer>> lightnings;
    /// Game clock of the last redraw.
    float lastUpdateTime = -1;

    /// Redraws one polyline from source towards target.
    void CalculateLine(platform::LineRenderer& line, glm::vec3 source, glm::vec3 target) const;

    void awake() override;
    void onEnable() override;
    void update() override;
    void remapReferences(const platform::CloneMap& map) override;

  private:
    void redraw();

    // Where the polylines were last aimed, to notice a box re-aiming a hidden arc.
    glm::vec3 drawnSource_{0, 0, 0};
    glm::vec3 drawnTarget_{0, 0, 0};
    bool drawn_ = false;
};
