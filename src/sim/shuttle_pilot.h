#pragma once
// Flies the shuttle of a balance run with the keys a player would press: round the cruiser,
// turning off towards money lying near it so that the collector pulls it in and towards ships
// that come near it, and, once every wave is out, after ships that keep out of the turrets'
// reach.

#include <glm/vec2.hpp>
#include <optional>
#include <vector>

#include "sim/strategy.h"

namespace platform {
class Input;
class Scene;
}  // namespace platform

class Cog;

namespace sim {

class ShuttlePilot {
  public:
    explicit ShuttlePilot(const PilotDef& def) : def_(def) {}

    /// Each frame before the engine's: sets the steering and fire keys. With allShown (every
    /// wave of the level is out) ships standing off beyond huntRadius are chased.
    void steer(platform::Input& input, platform::Scene& scene, double gameTime, bool allShown);

  private:
    void press(platform::Input& input, int key, bool down);

    PilotDef def_;
    double nextLook_ = 0;
    std::optional<glm::vec2> money_;
    /// A ship beyond the turrets' reach to chase, and a ship near the cruiser to fight.
    std::optional<glm::vec2> quarry_;
    std::optional<glm::vec2> attack_;
    bool held_[5] = {};
    /// The money of the latest look, kept so a look allocates nothing.
    std::vector<Cog*> cogs_;
};

}  // namespace sim
