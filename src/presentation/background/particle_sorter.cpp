/*
 * Emits a random number of particles one by one at the start, with the sheet frame and the depth
 * both derived from the same random index.
 */
#include "presentation/background/particle_sorter.h"

#include "platform/engine.h"
#include "platform/node.h"
#include "platform/render/particle_system.h"

void ParticleSorter::start() {
    auto* system = node()->getBehaviour<platform::ParticleSystem>();
    if (!system) return;
    platform::Random& random = platform::engine().random();
    // Equal or reversed bounds skip the draw and give exactly x particles.
    const int n = particleCount.y > particleCount.x ? random.Range(particleCount.x, particleCount.y)
                                                    : particleCount.x;
    // The emitter's extent: the shape's radius either way from the centre.
    const float half = system->shapeRadius;
    for (int k = 0; k < n; ++k) {
        const int f = random.Range(0, kSheetFrames);
        const float frame = static_cast<float>(f) / kSheetFrames;
        // Equal ends pin the frame, and must be set before Emit. Index 4 gives frame 0.25 and,
        // with zMultiplyer 1, depth 4.
        system->sheetFrameOverTime = {frame, frame};
        const glm::vec3 at = glm::vec3{0, 0, 1} * zMultiplyer * static_cast<float>(f) +
                             glm::vec3{random.Range(-half, half), random.Range(-half, half), 0};
        system->Emit(at, 1);
    }
    system->sheetFrameOverTime = {0, 1};  // any frame again
}
