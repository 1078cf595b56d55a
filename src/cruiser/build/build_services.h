#pragma once
// What the build menu asks of the tools that sit above it: the wire tool, the sell tool and the
// help box; and what the build, wire and sell tools ask of the refusal display and of the undo
// history above them all.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/common_grid.h"

namespace platform {
class LineRenderer;
class Node;
}  // namespace platform
class Block;
class WireConnection;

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

/// Why the game turned down what the player asked for.
enum class Refusal {
    CellTaken,
    NothingToTouch,
    NeighbourMissing,
    TooLittleMoney,
    CoreNotForSale,
    NoEnergyNode,
    WireSameBlock,
    WireAlreadyJoined,
    WireTooLong,
};

class RefusalDisplay {
  public:
    static constexpr std::string_view kServiceName = "RefusalDisplay";
    virtual ~RefusalDisplay() = default;

    /// Tells the player why, and marks the cell where it happened.
    virtual void Refuse(Refusal /*why*/, Vector2Int /*cell*/) {}
    /// The same for a refusal about money: price is what it would have cost.
    virtual void RefuseMoney(std::int64_t /*price*/, Vector2Int /*cell*/) {}
};

/// The player's builds, wires and sales, so that they can be taken back one by one.
class BuildHistory {
  public:
    static constexpr std::string_view kServiceName = "BuildHistory";
    virtual ~BuildHistory() = default;

    /// A block was built for price; it starts (and registers) at the next frame.
    virtual void BlockBuilt(Block& /*block*/, std::int64_t /*price*/) {}
    /// A wire was laid for price.
    virtual void WireLaid(const std::shared_ptr<WireConnection>& /*wire*/, std::int64_t /*price*/) {
    }
    /// Called just before a block or wire is sold, while it is still whole.
    virtual void BeforeBlockSale(Block& /*block*/) {}
    virtual void BeforeWireSale(const std::shared_ptr<WireConnection>& /*wire*/) {}
    /// The sale prepared last went through and paid this much.
    virtual void Sold(std::int64_t /*paid*/) {}
};
