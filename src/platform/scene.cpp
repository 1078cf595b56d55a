/*
 * Sets up a scene's hidden root and its physics world, adds nodes under the root or a given
 * parent, and tears everything down.
 */
#include "platform/scene.h"

#include "platform/engine.h"
#include "platform/physics/physics_world.h"

namespace platform {

Scene::Scene(Engine& engine, std::string name)
    : engine_(engine),
      name_(std::move(name)),
      physics_(std::make_unique<PhysicsWorld>(*this)),
      root_(std::make_unique<Node>(name_)) {
    root_->isSceneRoot_ = true;
    root_->scene_ = this;
}

Scene::~Scene() {
    // Nodes are destroyed while the physics world still exists.
    root_.reset();
    physics_.reset();
}

Node* Scene::createNode(std::string name, Node* parent) {
    return (parent ? parent : root_.get())->createChild(std::move(name));
}

void Scene::destroyAll() {
    while (!root_->children_.empty()) engine_.destroyNow(root_->children_.back().get());
}

}  // namespace platform
