#pragma once
// A cruiser block: an entity of the player's side that sits on the cell grid, connects to the
// cells around it through its neighbour pattern, and on leaving the structure splits the rest
// into islands, every one but the heaviest drifting away to explode.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "combat/entity.h"
#include "core/common_grid.h"
#include "core/neighbour_matrices.h"
#include "platform/fresh.h"
#include "platform/render/sprite_renderer.h"

class Block;

/// What a block is: authored on its template and copied whole into every instance.
struct BlockDef {
    /// Footprint in cells (1..3 on each axis).
    Vector2Int size{1, 1};
    Common::SearchTypes howToSearchTouchingBlocks = Common::SearchTypes::Cross3x3;
    /// Build item ID; the core block's is 99.
    std::int32_t ID = 0;
    bool ShakeCameraOnDeath = true;
    /// Health taken from each touching block when this one dies; 0 = none.
    float damageTouchingOnDeath = 0;
    float damageTouchingDelay = 0.1f;
    /// Extra sprites the dissolve fades.
    std::vector<platform::Ref<platform::SpriteRenderer>> adiditionalSprites;
};

/// Where a placed block stands and what it touches; a template copy starts off the grid.
struct BlockState {
    /// Left-down cell, taken from the node position when the block starts.
    Vector2Int coordinate;
    /// The neighbour pattern turned to the block's orientation; none until the block starts.
    std::optional<core::BoolMatrix> connectionMatrix;
    bool isFloating = false;
    /// The latest touching blocks; refilled by every query.
    std::vector<Block*> blocks;
    /// Once the death steps have run, further kills of the doomed object do nothing.
    bool detached = false;
};

class Block : public platform::Cloneable<Block, Entity> {
  public:
    std::string_view typeName() const override { return "Block"; }
    Block() = default;
    Block(const Block&) = default;
    ~Block() override;

    /// The coordinate of a block that has left the grid to float.
    static constexpr Vector2Int FloatingCoordinate{-1000, -1000};

    BlockDef def;
    platform::Fresh<BlockState> state;

    // --- Entity overrides --------------------------------------------------------------
    /// Entity's explosion, then moved to the centre of the footprint.
    void PlaceExplosion(bool reusable, bool instantiateAsChild) override;
    /// Entity's creation step, then the pattern, the cell and the registration.
    void start() override;
    /// The flag tells whether the rest of the structure is split into islands.
    void Kill(bool CreateIslands) override;

    // --- added by Block, in order ------------------------------------------------------
    virtual void DamageTouchingOnDeath();
    /// Takes the block out without a death: no loot, not killed. Used by selling.
    virtual void Uninstall(bool CreateIslands, bool PlaceExplosion, bool shakeCamera,
                           bool invokeOnDeath);
    /// Whether taking this block away would cut some other block off.
    virtual bool IsBasicStructure();
    /// Splits what is left after this block has gone out of AllBlocks.
    virtual void ProcessIslands();

    bool isPointInsideBlock(Vector2Int point) const {
        const Vector2Int c = state->coordinate;
        return point.x >= c.x && point.x < c.x + def.size.x && point.y >= c.y &&
               point.y < c.y + def.size.y;
    }
    /// Whether this block's pattern reaches otherBlock's footprint and, unless one-way
    /// connections are allowed, otherBlock's pattern reaches back.
    bool IsTouching(const Block* otherBlock, bool allowOneWayConnections) const;
    /// Refills blocks with the blocks of AllBlocks that touch this one, in list order.
    std::vector<Block*>& GetTouchingBlocks(bool allowOneWayConnections);
    /// Moves the blocks of UncollectedBlocks that touch this one to CollectedBlocks.
    void GetTouchingBlocks(std::vector<Block*>& CollectedBlocks,
                           std::vector<Block*>& UncollectedBlocks, bool allowOneWayConnections);
    /// Leaves the grid, the map and the energy network; dies 2 to 5 s later.
    void MakeFloating();
    /// Takes the energy node out of the network, with its wires.
    void KillPowerNode();

    int cellCount() const { return def.size.x * def.size.y; }

    void remapReferences(const platform::CloneMap& map) override;

  private:
    void clearFootprint();
};

namespace cruiser {

/// The neighbour pattern of a search type for a block size, turned by a node rotation in
/// degrees (counterclockwise positive): one turn per -90 degrees, halves to even.
std::optional<core::BoolMatrix> OrientedMatrix(Common::SearchTypes type, int blockSize,
                                               float degrees);

}  // namespace cruiser
