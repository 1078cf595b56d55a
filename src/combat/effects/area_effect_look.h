#pragma once
// How an area effect shows itself: its particle bursts start again every time the effect is
// shown (pooled explosions are shown many times), its disc pulses and fades out over the
// effect's life, and its arcs reach from its centre to points of its rim. It only draws: what
// the effect does is the business of the behaviours beside it.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "energy/lightning.h"
#include "platform/clone.h"
#include "platform/fresh.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"

struct AreaEffectLookDef {
    /// Restarted each time the effect is shown.
    std::vector<platform::Ref<platform::ParticleSystem>> bursts;
    /// The effect's area; may be empty.
    platform::Ref<platform::SpriteRenderer> disc;
    glm::vec4 discColor{1, 1, 1, 0.5f};
    /// Share of the disc's alpha that swings (0..1), and swings per second.
    float pulse = 0.3f;
    float pulseRate = 5;
    /// Seconds the effect stays shown; the disc fades out over the last quarter of them.
    float lifeTime = 1;
    /// Arcs from the centre to the rim, each towards a new random point every showing.
    std::vector<platform::Ref<Lightning>> arcs;
    float radius = 1;
};

struct AreaEffectLookState {
    float shownAt = 0;
    /// One unit direction per arc, drawn when the effect is shown.
    std::vector<glm::vec2> arcDirections;
};

class AreaEffectLook : public platform::Cloneable<AreaEffectLook> {
  public:
    std::string_view typeName() const override { return "AreaEffectLook"; }

    AreaEffectLookDef def;
    platform::Fresh<AreaEffectLookState> state;

    void awake() override;
    void onEnable() override;
    void lateUpdate() override;
    void remapReferences(const platform::CloneMap& map) override;

  private:
    /// The disc's alpha this long after the effect was shown.
    float discAlphaAt(float elapsed) const;
    void placeArcs();
};
