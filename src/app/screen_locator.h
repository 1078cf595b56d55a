#pragma once
// Finds input-script targets in the running game: controls by node path through their canvas
// rect, cruiser grid cells through the main camera.

#include "app/input_script.h"

namespace platform {
class Engine;
}

namespace app {

class EngineLocator final : public ScreenLocator {
  public:
    explicit EngineLocator(platform::Engine& engine) : engine_(engine) {}
    std::optional<glm::vec2> locate(const ScriptTarget& target, std::string& why) const override;

  private:
    std::optional<glm::vec2> control(const std::string& path, std::string& why) const;
    std::optional<glm::vec2> cell(int x, int y, std::string& why) const;

    platform::Engine& engine_;
};

}  // namespace app
