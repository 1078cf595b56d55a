#pragma once
// Undo in cruiser mode: the player's last builds, wires and sales, taken back one at a time
// (the undo button, Ctrl+Z). Each step restores what the action changed: the block or wire
// with its place in every list the rules walk in order, the money it cost or paid, and the
// charge of every energy node as it was just before. The history ends when the mode switches
// back to shuttle mode or a block is lost in battle (shot down or broken away): the cruiser it
// remembers is no longer the one on screen.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "cruiser/build/build_services.h"
#include "cruiser/layout/ship_layout.h"
#include "platform/behaviour.h"
#include "platform/clone.h"
#include "platform/ui/button.h"

class PowerNode;

namespace undo {

/// A wire as it stood: its ends, its look and its place in the network's lists.
struct WireRecord {
    Vector2Int from;
    Vector2Int to;
    std::int32_t id = 0;
    float rate = 0;
    std::vector<glm::vec3> points;
    std::optional<glm::vec4> glitch;
    /// The build menu speeds wire animations up while it is open: the value is for that state.
    bool menuWasOpen = false;
    std::size_t listIndex = 0;
    std::size_t sourceIndex = 0;
    std::size_t receiverIndex = 0;
};

/// A sold block as it stood: what the stored layout keeps, plus its wear, its orientation
/// inside and its place in the registries.
struct BlockRecord {
    ShipLayout::SaveBlock saved;
    std::optional<float> childRotation;
    float health = 0;
    std::size_t blockIndex = 0;
    std::optional<std::size_t> entityIndex;
    std::optional<std::size_t> nodeIndex;
    std::optional<std::size_t> stationIndex;
    std::optional<std::size_t> boxIndex;
};

struct NodeCharge {
    Vector2Int cell;
    float energy = 0;
};

struct Step {
    enum class Kind { Build, Wire, SellBlock, SellWire };
    Kind kind = Kind::Build;
    /// What the action cost (builds, wires) or paid (sales).
    std::int64_t money = 0;
    platform::Ref<Block> built;
    /// Where the block was built: a sale of it undone later brings back another object.
    Vector2Int builtCell{0, 0};
    std::weak_ptr<WireConnection> laid;
    BlockRecord block;
    /// The sold wires, or the laid one (to know it again when a sale of it is undone).
    std::vector<WireRecord> wires;
    /// Every node's charge just before the action, in network order.
    std::vector<NodeCharge> charges;
};

}  // namespace undo

class UndoHistory : public platform::Cloneable<UndoHistory>, public BuildHistory {
  public:
    std::string_view typeName() const override { return "UndoHistory"; }

    /// Steps kept; the oldest goes when a new one would exceed it.
    int maxSteps = 20;
    /// Enabled while there is something to undo.
    platform::Ref<platform::Button> undoButton;

    std::size_t size() const { return steps_.size(); }
    bool busy() const { return restoring_.has_value(); }
    /// Takes the last step back. A sold block comes back at once but settles (its wires, its
    /// place in the lists, the charges) at the next frame, when it has started.
    void Undo();
    void Clear();
    /// Real time spent restoring since the last reset (the benchmark reads it).
    double workMilliseconds = 0;

    void BlockBuilt(Block& block, std::int64_t price) override;
    void WireLaid(const std::shared_ptr<WireConnection>& wire, std::int64_t price) override;
    void BeforeBlockSale(Block& block) override;
    void BeforeWireSale(const std::shared_ptr<WireConnection>& wire) override;
    void Sold(std::int64_t paid) override;

    void awake() override;
    void update() override;
    void onDestroy() override;

  private:
    std::deque<undo::Step> steps_;
    /// A sale being recorded: filled before it, kept by Sold().
    std::optional<undo::Step> pendingSale_;
    std::size_t blocksBeforeSale_ = 0;
    /// A sold block brought back, waiting for its start.
    struct Restoring {
        undo::Step step;
        platform::Ref<platform::Node> node;
        int framesLeft = 0;
    };
    std::optional<Restoring> restoring_;
    int undoRequests_ = 0;
    /// The attached blocks when the history last changed; one of them gone means a loss.
    std::vector<platform::Ref<Block>> watched_;

    void push(undo::Step step);
    void watchCruiser();
    bool blockLost() const;
    void undoNow();
    void finishRestoring();
    void relink(
        const std::vector<std::pair<std::shared_ptr<WireConnection>, undo::WireRecord>>& wires);
};

namespace undo {

/// Every node's charge, in network order.
std::vector<NodeCharge> Charges();
/// Puts the charges back, node by node, found by cell.
void RestoreCharges(const std::vector<NodeCharge>& charges);
WireRecord RecordWire(const WireConnection& wire);
/// Lays a recorded wire again (its list places are restored by RestoreWireOrder).
std::shared_ptr<WireConnection> RestoreWire(const WireRecord& record);
/// Moves restored wires back to their recorded places in the lists they were appended to.
void RestoreWireOrder(
    const std::vector<std::pair<std::shared_ptr<WireConnection>, WireRecord>>& wires);

}  // namespace undo
