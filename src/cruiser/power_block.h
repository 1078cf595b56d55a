#pragma once
// The battery block: its stored energy soaks damage before health does, and its sprite shows
// the fill by colour.

#include <span>

#include "cruiser/block.h"

/// What a battery adds to a block's definition.
struct PowerBlockDef {
    bool UseColorTint = false;
    platform::Ref<platform::SpriteRenderer> spriteRenderer;
    glm::vec4 FullColor{1, 0, 0, 1};
    glm::vec4 EmptyColor{1, 1, 1, 1};
};

class PowerBlock : public platform::Cloneable<PowerBlock, Block> {
  public:
    std::string_view typeName() const override { return "PowerBlock"; }

    PowerBlockDef powerDef;

    using Entity::GetDamage;
    /// Resists and armor first, then stored energy takes what it can, type by type.
    void GetDamage(std::span<const float> damage) override;
    void fixedUpdate() override;

    void remapReferences(const platform::CloneMap& map) override;
};
