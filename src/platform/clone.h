#pragma once
// Copies of node trees: object templates and instantiate().

#include <glm/vec3.hpp>
#include <memory>
#include <unordered_map>

#include "platform/node.h"

namespace platform {

/// Maps the objects of an original tree to their copies while a copy is being made.
class CloneMap {
  public:
    void add(const Object* original, Object* copy) { map_[original] = copy; }
    Object* find(const Object* original) const {
        auto it = map_.find(original);
        return it == map_.end() ? nullptr : it->second;
    }
    /// Points ref at the copy when it refers into the original tree; leaves it otherwise.
    template <class T>
    void remap(Ref<T>& ref) const {
        if (T* original = ref.get()) {
            if (Object* copy = find(original)) ref = static_cast<T*>(copy);
        }
    }

  private:
    std::unordered_map<const Object*, Object*> map_;
};

/// Copies a node tree (live or a template's prototype) under parent at a world position and
/// rotation. Behaviours are copied through Behaviour::clone; the copy's hooks run at once when
/// parent is in a running scene and the copy is active. A null parent puts it at the top of
/// the active scene.
Node* instantiate(const Node& original, Node* parent, glm::vec3 position, float rotation);
/// The same, keeping the original's local placement.
Node* instantiate(const Node& original, Node* parent);

/// A recipe for a node tree: a prototype that lives in no scene and is copied on demand.
class Template {
  public:
    Template();
    explicit Template(std::unique_ptr<Node> prototype);
    /// The prototype, for building the recipe. Its hooks never run.
    Node& prototype() const { return *prototype_; }
    Node* instantiate(Node* parent, glm::vec3 position, float rotation) const {
        return platform::instantiate(*prototype_, parent, position, rotation);
    }

  private:
    std::shared_ptr<Node> prototype_;
};

}  // namespace platform
