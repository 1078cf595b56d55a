/*
 * Collects the particle systems under particleParent once at the start, then turns the tracked
 * node's movement into particle offsets after each frame's updates. Each system's particles are
 * read into a shared buffer, shifted there and written back. Particles out of the main camera's
 * view keep their position.
 */
#include "presentation/background/particle_parallax.h"

#include <algorithm>

#include "core/common_input.h"
#include "platform/node.h"

platform::Node* ParticleParallax::tracked() const {
    return deltaCounting == DeltaCountingTypes::particleParentMovement ? particleParent.get()
                                                                       : origin.get();
}

void ParticleParallax::start() {
    // Cleared first so that a repeated start doesn't list a system twice and shift its particles
    // double.
    partSys.clear();
    if (platform::Node* parent = particleParent.get()) {
        std::vector<platform::ParticleSystem*> found;
        parent->getBehavioursInChildren(found, true);
        for (platform::ParticleSystem* p : found) partSys.emplace_back(p);
    }
    if (const platform::Node* t = tracked()) lastPos = {t->position().x, t->position().y};
}

void ParticleParallax::lateUpdate() {
    const platform::Node* t = tracked();
    if (!t) return;
    const glm::vec2 now{t->position().x, t->position().y};
    delta = now - lastPos;
    // Stored before the Disabled check, so that switching movement back on doesn't apply the whole
    // distance covered meanwhile in one jump.
    lastPos = now;
    if (moveType == ParallaxMovementTypes::Disabled) return;
    const glm::vec3 offset = moveType == ParallaxMovementTypes::OnlyY   ? glm::vec3{0, delta.y, 0}
                             : moveType == ParallaxMovementTypes::OnlyX ? glm::vec3{delta.x, 0, 0}
                                                                        : glm::vec3{delta, 0};
    const float span = zRange.y - zRange.x;
    for (const auto& ref : partSys) {
        platform::ParticleSystem* system = ref.get();
        if (!system) continue;
        const int count = system->GetParticles(buffer_);
        for (int i = 0; i < count; ++i) {
            platform::Particle& p = buffer_[static_cast<std::size_t>(i)];
            if (!Common::IsVisibleByMainCam(p.position, 0.1f)) continue;
            const float z = zSource == ParallaxZSource::LifeTime ? p.startLifetime
                            : zSource == ParallaxZSource::Size   ? system->GetCurrentSize(p)
                                                                 : p.position.z;
            // With zRange (0, 10) a depth of 2.5 gets 7.5 / 10 = 0.75 of the offset, and depths
            // outside the range are clamped to 1 or 0. A zero span would divide by zero, so it
            // becomes a hard step at zRange.x.
            const float share = span != 0 ? std::clamp((zRange.y - z) / span, 0.0f, 1.0f)
                                          : (z <= zRange.x ? 1.0f : 0.0f);
            p.position += offset * share;
        }
        system->SetParticles(buffer_, count);
    }
}
