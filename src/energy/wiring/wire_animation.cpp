// The wires' animation speed: the build menu runs in slowed time, so while it is open every
// wire's "_GlitchSpeed" is scaled up by the slowdown, and back down when it closes.

#include "core/common_render.h"
#include "energy/energy_manager.h"
#include "energy/wire_connection.h"
#include "energy/wiring/wire_builder.h"

void WireBuilder::SpeedUpWireAnimations(float modifier) const {
    for (const auto& connection : EnergyManager::wireConnections) {
        if (connection) ChangeWireAnimationSpeed(*connection, modifier);
    }
}

void WireBuilder::SlowDownWireAnimations(float modifier) const {
    for (const auto& connection : EnergyManager::wireConnections) {
        if (connection) ChangeWireAnimationSpeed(*connection, 1 / modifier);
    }
}

void WireBuilder::ChangeWireAnimationSpeed(const WireConnection& wc, float modifier) const {
    platform::LineRenderer* line = wc.lineRend.get();
    if (!line) return;
    const glm::vec4 value = Common::GetVectorFromBlock(*line, wireAnimSpeedParamName);
    Common::SetVectorInBlock(*line, wireAnimSpeedParamName, value * modifier);
}
