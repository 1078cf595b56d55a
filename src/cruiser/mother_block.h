#pragma once
// The core block: marks its footprint 99 on the map, and its death ends the run: death
// screen, the rest of the cruiser destroyed in random order, time slowed down.

#include "cruiser/block.h"
#include "platform/task.h"

class MotherBlock : public platform::Cloneable<MotherBlock, Block> {
  public:
    std::string_view typeName() const override { return "MotherBlock"; }

    void start() override;
    void Kill(bool dummy) override;

    /// Kills every block of AllBlocks in random order, in steps batches over time seconds of
    /// game time; the first batch inside the starting call. Runs on the always-active host,
    /// so it holds nothing of the core block.
    static platform::Task DestroyEverything(float time, int steps);

  private:
    /// The run is ending; a copy is a new core block.
    platform::Fresh<bool> ending_;
};
