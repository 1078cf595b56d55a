/*
 * Copies the live particles' colours, then runs a task that rewrites them in kSteps passes, each
 * worked out from that copy and the game clock.
 */
#include "presentation/background/make_particles_transparent.h"

#include <algorithm>
#include <cmath>

#include "combat/game_clock.h"
#include "platform/engine.h"

namespace {

// Colours of particles are stored in 8 bits a channel.
float to8Bit(float v) {
    // 0.5 becomes 128 / 255, about 0.502. The clamp also absorbs the negative channels that a late
    // pass with t above 1 produces.
    return std::round(std::clamp(v, 0.0f, 1.0f) * 255) / 255;
}

}  // namespace

void MakeParticlesTransparent::MakeTransparent() {
    platform::ParticleSystem* system = particles.get();
    if (!system) return;
    number = system->GetParticles(prtcls);
    startColors.resize(static_cast<std::size_t>(number));
    for (int i = 0; i < number; ++i) {
        startColors[static_cast<std::size_t>(i)] = prtcls[static_cast<std::size_t>(i)].startColor;
    }
    startTime = combat::GameClock();
    startTask(fade());
}

platform::Task MakeParticlesTransparent::fade() {
    for (int x = 0; x < kSteps; ++x) {
        platform::ParticleSystem* system = particles.get();
        if (!system) co_return;
        // Blending from the copied colours keeps passes from compounding: half way through
        // effectTime each channel is at half its start value. An effectTime of 0 gives t = 1 at
        // once.
        const float t = effectTime != 0 ? (combat::GameClock() - startTime) / effectTime : 1;
        // The particle count may have changed since the copy; the smaller count keeps both arrays
        // in range.
        const int live = std::min(system->GetParticles(prtcls), number);
        for (int i = 0; i < live; ++i) {
            const glm::vec4 from = startColors[static_cast<std::size_t>(i)];
            const glm::vec4 c = from + (glm::vec4{0, 0, 0, 0} - from) * t;
            prtcls[static_cast<std::size_t>(i)].startColor = {to8Bit(c.r), to8Bit(c.g), to8Bit(c.b),
                                                              to8Bit(c.a)};
        }
        system->SetParticles(prtcls, system->particleCount());
        co_await platform::wait::seconds(effectTime / kSteps);
    }
}
