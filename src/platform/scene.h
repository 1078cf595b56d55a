#pragma once
// A scene: a tree of nodes under a hidden root, and the physics world of those nodes.

#include <memory>
#include <string>
#include <string_view>

#include "platform/node.h"

namespace platform {

class Engine;
class PhysicsWorld;

class Scene {
  public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Engine& engine() const { return engine_; }
    /// The hidden root; its children are the scene's top-level nodes.
    Node* root() const { return root_.get(); }
    /// Creates an active node at the top of the scene (or under parent).
    Node* createNode(std::string name, Node* parent = nullptr);
    /// Finds a node by path from the top of the scene ("Canvas/Money").
    Node* find(std::string_view path) const { return root_->find(path); }
    /// While a builder fills a scene it is not live: no hooks run until it is started.
    bool isLive() const { return live_; }
    PhysicsWorld& physics() { return *physics_; }

  private:
    friend class Engine;
    void destroyAll();

    Engine& engine_;
    std::string name_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<Node> root_;
    bool live_ = false;
};

}  // namespace platform
