#include "energy/lightning.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "combat/game_clock.h"
#include "core/common_log.h"
#include "platform/engine.h"
#include "platform/node.h"

namespace {

// The unit vector of v, or zero for a vector too short to have a direction (an arc whose ends
// coincide has nowhere to jitter towards).
glm::vec3 unitOrZero(glm::vec3 v) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : glm::vec3(0);
}

}  // namespace

void Lightning::CalculateLine(platform::LineRenderer& line, glm::vec3 source,
                              glm::vec3 target) const {
    const int count = std::max(0, steps);
    line.setPositionCount(count);
    if (count == 0) return;
    const glm::vec3 delta = target - source;
    const glm::vec3 stride = delta / static_cast<float>(count);
    const float stepLength = glm::length(delta) / static_cast<float>(count);
    const glm::vec3 along = unitOrZero(delta);
    const glm::vec3 side = unitOrZero({-delta.y, delta.x, 0});
    platform::Random& random = platform::engine().random();
    for (int k = 0; k < count; ++k) {
        // The last point lies one step short of the target.
        const glm::vec3 base = source + stride * static_cast<float>(k);
        const glm::vec3 alongOffset = along * alignDisplacement * random.Range(-1.0f, 1.0f);
        const glm::vec3 sideOffset = side * normalDisplacement * random.Range(-1.0f, 1.0f);
        const float ends = (k == 0 || k == count - 1) ? maxEndsOffset : 1.0f;
        glm::vec3 point = base + (alongOffset + sideOffset) * stepLength * ends;
        point.z = ZPos;
        line.SetPosition(k, point);
    }
}

void Lightning::awake() {
    // A copy of a live arc brings its polylines along (remapped to the copies); keep those
    // and make up the rest.
    std::erase_if(lightnings, [this](const platform::Ref<platform::LineRenderer>& ref) {
        const platform::LineRenderer* line = ref.get();
        return !line || !line->node()->isChildOf(node());
    });
    if (static_cast<int>(lightnings.size()) < LineCount && !lightningPrefab) {
        Common::DebugLogError("The arc " + node()->name() + " has no polyline template");
        return;
    }
    while (static_cast<int>(lightnings.size()) < LineCount) {
        platform::Node* instance = platform::instantiate(lightningPrefab->prototype(), node());
        platform::LineRenderer* line =
            instance->getBehaviourInChildren<platform::LineRenderer>(true);
        if (!line) {
            Common::DebugLogError("The polyline template of " + node()->name() +
                                  " has no line renderer");
            platform::engine().destroy(instance);
            return;
        }
        lightnings.emplace_back(line);
    }
}

void Lightning::onEnable() {
    // The box re-aims its arcs while they are hidden and shows them from its energy step, after
    // this frame's updates: without a redraw now the arc would flash once at its old receiver.
    if (drawn_ && (drawnSource_ != Source || drawnTarget_ != Target)) {
        lastUpdateTime = combat::GameClock();
        redraw();
    }
}

void Lightning::update() {
    const float now = combat::GameClock();
    if (now - lastUpdateTime < recalcTime) return;
    lastUpdateTime = now;
    redraw();
}

void Lightning::redraw() {
    for (const auto& ref : lightnings) {
        if (platform::LineRenderer* line = ref.get()) CalculateLine(*line, Source, Target);
    }
    drawnSource_ = Source;
    drawnTarget_ = Target;
    drawn_ = true;
}

void Lightning::remapReferences(const platform::CloneMap& map) {
    WirelessArc::remapReferences(map);
    for (auto& line : lightnings) map.remap(line);
}
