/*
 * Builds a walled box and fills it with drones copied from one template. The Spawner owns the
 * template and makes the copies, from a timed task and from clicks, and the Launcher on each copy
 * gives it its first push. After that the physics alone moves the drones, without drag or friction
 * of their own to slow them.
 */
#include "scenes/sandbox/sandbox_scene.h"

#include "core/common_input.h"
#include "core/common_state.h"
#include "platform/clone.h"
#include "platform/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "telemetry/bug_logger.h"

namespace scenes {
namespace {

constexpr float kHalfWidth = 16;
constexpr float kHalfHeight = 9;
constexpr int kMaxDrones = 40;

// Sets its body off in a random direction when it appears.
class Launcher : public platform::Cloneable<Launcher> {
  public:
    std::string_view typeName() const override { return "Launcher"; }
    float speed = 4;

    // The random point lies within the unit circle, so speed is the upper limit and not the speed
    // of every drone: a point 0.5 from the centre gives 2 units per second.
    void start() override {
        if (auto* body = node()->getBehaviour<platform::RigidBody2D>()) {
            body->setVelocity(platform::engine().random().insideUnitCircle() * speed);
            body->setAngularVelocity(platform::engine().random().Range(-180.0f, 180.0f));
        }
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
    // The first drone comes before the first wait. At the limit the loop keeps waiting without
    // spawning. Clicks skip the limit but count towards it: after 38 timed drones and 2 clicked
    // ones the loop adds no more, while another click still makes Drone41.
    platform::Task spawnLoop() {
        platform::Random& random = platform::engine().random();
        for (;;) {
            if (count_ < kMaxDrones) {
                // Keeps one unit clear of the walls. An unturned drone reaches 1.0 to the right,
                // the wing's offset of 0.7 plus half its width of 0.6, so at x = 15 it just meets
                // the wall's face at 16.
                spawn({random.Range(-kHalfWidth + 1, kHalfWidth - 1),
                       random.Range(-kHalfHeight + 1, kHalfHeight - 1), 0});
            }
            co_await platform::wait::seconds(0.5);
        }
    }
    // The count only grows, so the names do not repeat.
    void spawn(glm::vec3 at) {
        ++count_;
        drone->instantiate(node(), at, 0)->setName("Drone" + std::to_string(count_));
    }
    int count_ = 0;
};

std::shared_ptr<platform::Template> makeDrone() {
    auto drone = std::make_shared<platform::Template>();
    platform::Node& root = drone->prototype();
    root.setName("Drone");
    auto* body = root.addBehaviour<platform::RigidBody2D>();
    body->setDrag(0);
    body->setAngularDrag(0);
    auto* hull = root.addBehaviour<platform::CircleCollider2D>(0.6f);
    hull->setBounciness(1);
    hull->setFriction(0);
    // A box on a child: colliders of children move with the body of their parent.
    platform::Node* wing = root.createChild("Wing");
    wing->setLocalPosition({0.7f, 0, 0});
    auto* wingShape = wing->addBehaviour<platform::BoxCollider2D>(glm::vec2(0.6f, 0.3f));
    wingShape->setBounciness(1);
    wingShape->setFriction(0);
    root.addBehaviour<Launcher>();
    return drone;
}

void addWall(platform::Scene& scene, const char* name, glm::vec3 at, glm::vec2 size) {
    platform::Node* wall = scene.createNode(name);
    wall->setPosition(at);
    wall->addBehaviour<platform::BoxCollider2D>(size)->setBounciness(1);
}

void build(platform::Scene& scene) {
    // First, so the start's log file holds everything the scene reports as it is built.
    scene.createNode("BugLogger")->addBehaviour<BugLogger>();
    platform::Node* cameraNode = scene.createNode("Main Camera");
    cameraNode->setLocalPosition({0, 0, -10});
    auto* camera = cameraNode->addBehaviour<platform::Camera>();
    camera->orthographicSize = 10;
    Common::mainCamera = camera;

    // Each wall is 1 thick and centred half a unit outside the play area, which puts the floor's
    // top face at -9. The extra 2 in length makes the walls overlap at the corners, so no gap is
    // left there.
    addWall(scene, "Floor", {0, -kHalfHeight - 0.5f, 0}, {2 * kHalfWidth + 2, 1});
    addWall(scene, "Ceiling", {0, kHalfHeight + 0.5f, 0}, {2 * kHalfWidth + 2, 1});
    addWall(scene, "Left", {-kHalfWidth - 0.5f, 0, 0}, {1, 2 * kHalfHeight + 2});
    addWall(scene, "Right", {kHalfWidth + 0.5f, 0, 0}, {1, 2 * kHalfHeight + 2});

    // spawn uses the template without a check, so it has to be set before the spawner starts.
    scene.createNode("Drones")->addBehaviour<Spawner>()->drone = makeDrone();
}

}  // namespace

void registerSandboxScene(platform::Engine& engine) {
    engine.registerScene("Sandbox", build);
}

}  // namespace scenes
