#pragma once
// Fills a particle system once with frames of its 16-frame sprite sheet, each frame at its
// own depth: higher frames lie deeper.

#include <glm/vec2.hpp>

#include "platform/behaviour.h"

class ParticleSorter : public platform::Cloneable<ParticleSorter> {
  public:
    std::string_view typeName() const override { return "ParticleSorter"; }

    /// How many particles: from x up to but not including y.
    glm::ivec2 particleCount{10, 20};
    float zMultiplyer = 1;
    /// Not read: the sheet has 16 frames.
    int frames = 16;

    static constexpr int kSheetFrames = 16;

    void start() override;
};
