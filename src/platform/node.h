#pragma once
// A scene node: name, activation, physics layer, 2D transform (rotation about z, in degrees),
// ordered children and behaviours. Nodes own their children and behaviours; everyone else
// holds Ref<Node>.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object.h"

namespace platform {

class Scene;

class Node final : public Object {
  public:
    explicit Node(std::string name = "Node");
    ~Node() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // --- hierarchy -------------------------------------------------------------------
    /// The parent, or null for a node at the top of its scene (or a detached node).
    Node* parent() const;
    std::size_t childCount() const { return children_.size(); }
    Node* child(std::size_t index) const { return children_[index].get(); }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    /// Creates an active child at the local origin, as the last sibling.
    Node* createChild(std::string name);
    /// Finds a descendant by a path of names separated by "/" ("Turret/Barrel").
    Node* find(std::string_view path) const;
    /// Re-parents; null moves the node to the top of its scene. With worldPositionStays the
    /// world placement is kept, otherwise the local one.
    void setParent(Node* parent, bool worldPositionStays = true);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling() { setSiblingIndex(static_cast<int>(siblingCount()) - 1); }
    void setAsFirstSibling() { setSiblingIndex(0); }
    bool isChildOf(const Node* ancestor) const;
    Scene* scene() const { return scene_; }
    /// Attaches a detached tree as the last child; its hooks run when it becomes active in a
    /// running scene.
    void adoptChild(std::unique_ptr<Node> child);

    // --- activation and layer --------------------------------------------------------
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }
    bool destroyRequested() const { return destroyRequested_; }

    // --- transform -------------------------------------------------------------------
    glm::vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(glm::vec3 p);
    float localRotation() const { return localRotation_; }
    void setLocalRotation(float degrees);
    glm::vec3 localScale() const { return localScale_; }
    void setLocalScale(glm::vec3 s);
    glm::vec3 position() const;
    void setPosition(glm::vec3 world);
    float rotation() const;
    void setRotation(float degrees);
    glm::vec3 lossyScale() const;
    glm::vec3 transformPoint(glm::vec3 local) const;
    glm::vec3 inverseTransformPoint(glm::vec3 world) const;
    glm::vec3 transformDirection(glm::vec3 local) const;
    glm::vec3 right() const { return transformDirection({1, 0, 0}); }
    glm::vec3 up() const { return transformDirection({0, 1, 0}); }
    /// Changes on every transform write of this node; physics uses it to notice teleports.
    std::uint32_t transformVersion() const { return transformVersion_; }

    // --- behaviours ------------------------------------------------------------------
    template <class T, class... Args>
    T* addBehaviour(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        attachBehaviour(std::move(owned));
        return raw;
    }
    void attachBehaviour(std::unique_ptr<Behaviour> behaviour);
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

    template <class T>
    T* getBehaviour() const {
        for (const auto& b : behaviours_) {
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getBehaviours() const {
        std::vector<T*> out;
        for (const auto& b : behaviours_) {
            if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
        }
        return out;
    }
    /// Depth first, this node included; inactive subtrees are skipped unless asked for.
    template <class T>
    T* getBehaviourInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getBehaviour<T>()) return t;
        for (const auto& c : children_) {
            if (T* t = c->getBehaviourInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void getBehavioursInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& b : behaviours_) {
            if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
        }
        for (const auto& c : children_) c->getBehavioursInChildren<T>(out, includeInactive);
    }
    /// This node first, then its ancestors.
    template <class T>
    T* getBehaviourInParent() const {
        for (const Node* n = this; n; n = n->parent()) {
            if (T* t = n->getBehaviour<T>()) return t;
        }
        return nullptr;
    }

    /// Calls the handlers of that name on this node and every ancestor, nearest first.
    void sendMessageUpwards(std::string_view message) const;

  private:
    friend class Scene;
    friend class Lifecycle;
    friend class Engine;

    std::size_t siblingCount() const;
    std::vector<std::unique_ptr<Node>>& siblings() const;
    void setSceneRecursive(Scene* scene);
    void refreshActiveInHierarchy();
    std::unique_ptr<Node> detach();

    std::string name_;
    Node* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    glm::vec3 localPosition_{0, 0, 0};
    float localRotation_ = 0;
    glm::vec3 localScale_{1, 1, 1};
    std::uint32_t transformVersion_ = 0;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool isSceneRoot_ = false;
    bool destroyRequested_ = false;
};

}  // namespace platform
