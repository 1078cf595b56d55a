/*
 * Gives a scene depth by moving its objects as a tracked rect moves, by less the farther away they
 * are. Starting up records the rect's position and gathers the objects; each late update then
 * turns the rect's movement since the last one into a shift for nodes and, if enabled, single
 * particles. Fixed updates add short-lived meteors at random, which join the same shift through
 * their own list until they are destroyed.
 */
#include "presentation/background/fake_perspective.h"

#include <algorithm>

#include "combat/projectiles/constant_velocity.h"
#include "platform/clone.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace {

// Depth first, parents before their children. With leavesOnly, inner nodes are walked through but
// not added.
void descendants(platform::Node* node, std::vector<platform::Node*>& out, bool leavesOnly) {
    for (const auto& child : node->children()) {
        if (!leavesOnly || child->childCount() == 0) out.push_back(child.get());
        descendants(child.get(), out, leavesOnly);
    }
}

/// Moves a node in its own axes by a world-plane shift divided by its depth.
void shiftByDepth(platform::Node* node, glm::vec2 d, float zWeight) {
    // A greater depth means a smaller step: a shift of 10 with zWeight 2 and z 5 moves the node by
    // 1.
    const float z = node->position().z;
    const glm::vec3 step = glm::vec3{d.x, d.y, 0} / (zWeight * z);
    node->setPosition(node->position() + node->transformDirection(step));
}

}  // namespace

void FakePerspective::start() {
    // Taken before the first shift, so that the anchor's starting offset does not count as
    // movement.
    if (platform::RectTransform* anchor = attachTo.get()) lastPos = anchor->anchoredPosition();
    collect();
}

void FakePerspective::collect() {
    platform::Node* root = worldParent.get();
    if (!root) return;
    std::vector<platform::Node*> found;
    // The leaf mode wins when both flags are set, and it clears the other flag for good.
    if (onlyLastGenChildren) {
        onlyFirstGenChildren = false;
        descendants(root, found, true);
    } else if (onlyFirstGenChildren) {
        for (const auto& child : root->children()) found.push_back(child.get());
    } else {
        descendants(root, found, false);
    }
    allObjects.clear();
    for (platform::Node* n : found) {
        // Particle systems are picked up before the filter, so a node that ObjectFilter rejects
        // can still have its particles shifted.
        if (WorkWithParticles) {
            if (auto* p = n->getBehaviour<platform::ParticleSystem>()) partSys.emplace_back(p);
        }
        const bool keep =
            ObjectFilter == Filters::All ||
            (ObjectFilter == Filters::OnlySprites && n->getBehaviour<platform::SpriteRenderer>()) ||
            (ObjectFilter == Filters::OnlyImages && n->getBehaviour<platform::Image>());
        if (keep) allObjects.emplace_back(n);
    }
}

void FakePerspective::lateUpdate() {
    platform::RectTransform* anchor = attachTo.get();
    if (!anchor) return;
    const glm::vec2 now = anchor->anchoredPosition();
    Shift(now - lastPos);
    lastPos = now;
}

void FakePerspective::Shift(glm::vec2 d) {
    if (d == glm::vec2{0, 0}) return;
    for (const auto& ref : allObjects) {
        if (platform::Node* n = ref.get()) shiftByDepth(n, d, zWeight);
    }
    // Destroyed meteors must go first, because the loop below uses each reference without a null
    // test. The fixed list above keeps its dead entries and skips them instead.
    std::erase_if(temporaryObjects, [](const auto& ref) { return !ref; });
    for (const auto& ref : temporaryObjects) shiftByDepth(ref.get(), d, zWeight);
    if (!WorkWithParticles) return;
    for (const auto& ref : partSys) {
        platform::ParticleSystem* system = ref.get();
        if (!system) continue;
        // The particles are edited in a shared buffer and take effect through SetParticles. With
        // the flag set, the system's own z is added to each particle's z to get the depth: shift
        // 10, particlesMulti 2, zWeight 1 and depth 4 move a particle by 5.
        const int count = system->GetParticles(buffer_);
        const float systemZ = forceParticlesToWorldSpace ? system->node()->position().z : 0;
        for (int i = 0; i < count; ++i) {
            platform::Particle& p = buffer_[static_cast<std::size_t>(i)];
            p.position +=
                glm::vec3{d.x, d.y, 0} * particlesMulti / (zWeight * (p.position.z + systemZ));
        }
        system->SetParticles(buffer_, count);
    }
}

void FakePerspective::fixedUpdate() {
    platform::Engine& engine = platform::engine();
    // Scaling by the step length keeps the average rate independent of it: 0.5 per second at a
    // step of 0.02 is a chance of 0.01 per step. At most one meteor appears per step.
    if (engine.random().value() < meteorChancePerSec * engine.time().fixedDeltaTime()) {
        SpawnMeteor();
    }
}

platform::Node* FakePerspective::SpawnMeteor() {
    platform::Node* root = worldParent.get();
    if (!root || meteorPrefabs.empty() || randomBetween2Positions.size() < 2) return nullptr;
    platform::Engine& engine = platform::engine();
    const auto pick =
        static_cast<std::size_t>(engine.random().Range(0, static_cast<int>(meteorPrefabs.size())));
    const std::shared_ptr<const platform::Template>& prefab = meteorPrefabs[pick];
    if (!prefab) return nullptr;
    const glm::vec3 a = randomBetween2Positions[0];
    const glm::vec3 b = randomBetween2Positions[1];
    // The first two positions are opposite corners of a box. Sorting each axis lets them be given
    // in any order, and the random z also decides how strongly the meteor is shifted.
    const glm::vec3 at{engine.random().Range(std::min(a.x, b.x), std::max(a.x, b.x)),
                       engine.random().Range(std::min(a.y, b.y), std::max(a.y, b.y)),
                       engine.random().Range(std::min(a.z, b.z), std::max(a.z, b.z))};
    platform::Node* meteor = prefab->instantiate(root, at, node()->rotation());
    // Half of the meteors are mirrored. Scale and velocity flip together so that the picture still
    // faces its way of travel: velocity (3, -1) becomes (-3, -1).
    if (engine.random().value() < 0.5f) {
        glm::vec3 scale = meteor->localScale();
        scale.x = -scale.x;
        meteor->setLocalScale(scale);
        if (auto* mover = meteor->getBehaviourInChildren<ConstantVelocity>(true)) {
            mover->velocity.x = -mover->velocity.x;
        }
    }
    // The meteor is destroyed after kMeteorSeconds, so callers must not keep the returned pointer
    // longer; the list entry is cleared out by a later Shift.
    temporaryObjects.emplace_back(meteor);
    engine.destroy(meteor, kMeteorSeconds);
    return meteor;
}
