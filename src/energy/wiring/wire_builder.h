#pragma once
// The wire tool, used while the build menu is open: lays a wire with two presses of the build
// button (source, then target), and with a tool from its toggle group picks an existing wire
// by a short tap near it to cut it (through the sell offer) or to reverse it. It also scales
// the animation of every wire when the menu opens and closes.

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "core/common_grid.h"
#include "core/number_enumeration.h"
#include "cruiser/build/build_services.h"
#include "energy/power_node.h"
#include "energy/wire.h"
#include "platform/behaviour.h"
#include "platform/clone.h"
#include "platform/render/line_renderer.h"
#include "presentation/hud_controls.h"

class WireConnection;

class WireBuilder : public platform::Cloneable<WireBuilder>, public WireTool {
  public:
    std::string_view typeName() const override { return "WireBuilder"; }

    enum class Tools : std::int32_t { None = 0, WireCutters = 1, Reverse = 2, MagnifyingGlass = 3 };

    /// Toggle k selects tool k + 1; deselecting everything gives the cell selection back.
    platform::Ref<ToggleGroup> toolGroup;
    /// Line renderer of the selected wire item's template (set by the build menu).
    platform::Ref<platform::LineRenderer> wire;
    /// z of every wire point.
    float wiresZ = 0;
    /// Marker shown at the first point.
    platform::Ref<platform::Node> Selection;
    glm::vec3 firstPoint = NoPoint;
    /// Cell-map codes on which a wire may end.
    NumberEnumeration GoodAnchors;
    Tools selectedTool = Tools::None;
    float maxWireSelectionDist = 0.5f;
    /// Longest wire the tool lays, in cells between its two ends; 0 = no limit.
    float maxWireLength = 0;
    platform::Ref<platform::Node> reverseWireOffer;
    /// Wire animation value while the build menu is open, and in normal play.
    glm::vec4 slowTimeWireGlitch{-200, 0, 0, 0};
    glm::vec4 normalTimeWireGlitch{-2, 0, 0, 0};
    std::string wireAnimSpeedParamName = "_GlitchSpeed";
    platform::Ref<PowerNode> source;
    platform::Ref<PowerNode> target;
    /// World point of the last short tap.
    glm::vec2 point{0, 0};
    /// Wire picked by the last tap of a wire tool.
    platform::Ref<Wire> selectedWire;

    /// "No first point": the forward axis times 1000.
    static constexpr glm::vec3 NoPoint{0, 0, 1000};

    bool HasFirstPoint() const;

    // --- laying (wire_laying.cpp) ------------------------------------------------------
    /// The build button while a wire item is selected: fixes the source, or lays the wire.
    void SelectPoint();
    void Clear();
    /// Whether the occupancy map's code at cell is one a wire may end on.
    bool isPointGood(Vector2Int cell) const;

    // --- tools (wire_builder.cpp) ------------------------------------------------------
    void SelectTool(int tool) { SelectTool(static_cast<Tools>(tool)); }
    void SelectTool(Tools tool);
    void DisableTools();
    /// Deselects every toggle of the group (the build menu and the sell mode call it).
    void DeselectAllTools();
    void HideReverseSelectedOffer();
    void ReverseSelectedWire();

    // --- picking (wire_picking.cpp) ----------------------------------------------------
    /// The work of a short tap at a world point for the selected tool.
    void OnTap(glm::vec2 worldPoint);
    /// The wire nearest to a world point within maxDistance, or null; ties keep the earlier.
    static Wire* GetClosestWire(glm::vec2 worldPoint, float maxDistance);

    // --- animation (wire_animation.cpp) ------------------------------------------------
    void SpeedUpWireAnimations(float modifier) const;
    void SlowDownWireAnimations(float modifier) const;
    void ChangeWireAnimationSpeed(const WireConnection& wc, float modifier) const;

    void awake() override;
    void update() override;
    void onDestroy() override;

    // The wire tool as the build menu sees it.
    bool WireToolSelected() const override;
    void DeselectWireTools() override;
    bool IsPointGood(Vector2Int cell) const override;
    void SelectWirePoint() override;
    void SetWire(platform::LineRenderer* line) override;
    void ScaleWireAnimations(float factor) override;

  private:
    void bindToolGroup();
};

namespace Common {
/// The wire tool of the running level; registered when it is created.
inline platform::Ref<WireBuilder> wireBuilder;

}  // namespace Common

namespace energy {

/// Squared distance from a point to the segment a-b (to a itself when a and b coincide).
float SqrDistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b);

}  // namespace energy
