#include "scenes/sandbox/sandbox_scene.h"

#include <glm/geometric.hpp>

#include "core/common_input.h"
#include "core/common_state.h"
#include "platform/clone.h"
#include "platform/engine.h"

namespace scenes {
namespace {

constexpr float kHalfWidth = 16;
constexpr float kHalfHeight = 9;
constexpr int kMaxDrones = 40;

// Moves its node at a constant speed and bounces off the edges of the view.
class Drifter : public platform::Cloneable<Drifter> {
  public:
    std::string_view typeName() const override { return "Drifter"; }
    glm::vec2 velocity{0, 0};

    void awake() override {
        const glm::vec2 dir = platform::engine().random().insideUnitCircle();
        velocity = dir * 4.0f;
    }
    void update() override {
        platform::Node* n = node();
        glm::vec3 p = n->position();
        const float dt = platform::engine().time().deltaTime();
        p.x += velocity.x * dt;
        p.y += velocity.y * dt;
        if (p.x < -kHalfWidth || p.x > kHalfWidth) velocity.x = -velocity.x;
        if (p.y < -kHalfHeight || p.y > kHalfHeight) velocity.y = -velocity.y;
        n->setPosition(p);
        n->setRotation(n->rotation() + 90 * dt);
    }
};

// Adds a drone every half second of game time, and one wherever the player clicks.
class Spawner : public platform::Cloneable<Spawner> {
  public:
    std::string_view typeName() const override { return "Spawner"; }
    std::shared_ptr<platform::Template> drone;

    void start() override { startTask(spawnLoop()); }
    void update() override {
        glm::vec2 point;
        if (Common::OnClick(point)) spawn({point.x, point.y, 0});
    }

  private:
    platform::Task spawnLoop() {
        platform::Random& random = platform::engine().random();
        for (;;) {
            if (count_ < kMaxDrones) {
                spawn({random.Range(-kHalfWidth, kHalfWidth),
                       random.Range(-kHalfHeight, kHalfHeight), 0});
            }
            co_await platform::wait::seconds(0.5);
        }
    }
    void spawn(glm::vec3 at) {
        ++count_;
        drone->instantiate(node(), at, 0)->setName("Drone" + std::to_string(count_));
    }
    int count_ = 0;
};

void build(platform::Scene& scene) {
    platform::Node* cameraNode = scene.createNode("Main Camera");
    cameraNode->setLocalPosition({0, 0, -10});
    auto* camera = cameraNode->addBehaviour<platform::Camera>();
    camera->orthographicSize = 10;
    Common::mainCamera = camera;

    auto drone = std::make_shared<platform::Template>();
    drone->prototype().setName("Drone");
    drone->prototype().addBehaviour<Drifter>();
    drone->prototype().createChild("Light")->setLocalPosition({0.5f, 0, 0});

    scene.createNode("Drones")->addBehaviour<Spawner>()->drone = drone;
}

}  // namespace

void registerSandboxScene(platform::Engine& engine) {
    engine.registerScene("Sandbox", build);
}

}  // namespace scenes
