#pragma once
// What the build menu asks of the tools that sit above it: the wire tool, the sell tool and the
// help box.

#include <string>
#include <string_view>

#include "core/common_grid.h"

namespace platform {
class LineRenderer;
class Node;
}  // namespace platform

class WireTool {
  public:
    static constexpr std::string_view kServiceName = "WireTool";
    virtual ~WireTool() = default;

    /// Whether one of the wire tools (cutters, reverse, magnifier) is chosen.
    virtual bool WireToolSelected() const { return false; }
    virtual void DeselectWireTools() {}
    /// Whether a wire may end on that cell; without a wire tool nothing may.
    virtual bool IsPointGood(Vector2Int /*cell*/) const { return false; }
    /// Takes the marker's cell as the next end of the wire being laid.
    virtual void SelectWirePoint() {}
    /// The selected item's line renderer, or null when it is not a wire item.
    virtual void SetWire(platform::LineRenderer* /*wire*/) {}
    /// Wire animations run this many times faster (100 on opening, 0.01 on closing).
    virtual void ScaleWireAnimations(float /*factor*/) {}
};

class SellTool {
  public:
    static constexpr std::string_view kServiceName = "SellTool";
    virtual ~SellTool() = default;

    virtual bool SellToolOn() const { return false; }
    virtual void ToggleSellTool(bool /*on*/) {}
};

class HelpDisplay {
  public:
    static constexpr std::string_view kServiceName = "HelpDisplay";
    virtual ~HelpDisplay() = default;

    /// The help of a template's wire (isWire) or entity.
    virtual void ShowItemHelp(const platform::Node& /*prefabRoot*/, bool /*isWire*/) {}
    virtual void ShowHelpText(const std::string& /*text*/) {}
};
