/*
 * Keeps a tree of nodes in which each node owns its children and behaviours and points back at its
 * parent. Placement is stored relative to the parent, with rotation about z only, and world values
 * are computed by walking up on every call. The active state in the hierarchy is cached instead,
 * so changes of parent or of a node's own flag must refresh the subtree. The engine is told last,
 * once the tree is consistent, and only for a live scene. The scene's root node is hidden from
 * parent() and left out of the transforms.
 */
#include "platform/node.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/scene.h"

namespace platform {
namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Turns x towards y: (1, 0) by 90 degrees becomes (0, 1). Zero returns early, so unrotated points
// stay exact.
glm::vec3 rotateZ(glm::vec3 p, float degrees) {
    if (degrees == 0) return p;
    const float r = degrees * kDegToRad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

bool liveScene(const Scene* scene) {
    return scene && scene->isLive();
}

}  // namespace

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
    // Clearing by hand fixes the order, children before this node's own behaviours, whatever the
    // order of the members.
    children_.clear();
    behaviours_.clear();
}

Node* Node::parent() const {
    return (parent_ && !parent_->isSceneRoot_) ? parent_ : nullptr;
}

Node* Node::createChild(std::string name) {
    auto child = std::make_unique<Node>(std::move(name));
    Node* raw = child.get();
    adoptChild(std::move(child));
    return raw;
}

void Node::adoptChild(std::unique_ptr<Node> child) {
    Node* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    // The parent link and scene come first because the refresh reads the parent's state and the
    // engine call needs both. The engine is handed only the top of the subtree.
    raw->setSceneRecursive(scene_);
    raw->refreshActiveInHierarchy();
    if (liveScene(scene_) && raw->activeInHierarchy_) scene_->engine().nodeActivated(raw);
}

// Walks one path segment per round: "a/b" finds child "a", then looks for "b" in it. The first
// child of a name wins and there is no backtracking, so a second "a" holding the "b" is not tried.
// An empty path gives this node, a missing segment null; inactive nodes are found too.
Node* Node::find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty() && current) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (const auto& c : current->children_) {
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(current);
}

// Needs a parent; callers check parent_ first.
std::vector<std::unique_ptr<Node>>& Node::siblings() const {
    return parent_->children_;
}

std::size_t Node::siblingCount() const {
    return parent_ ? parent_->children_.size() : 1;
}

int Node::siblingIndex() const {
    if (!parent_) return 0;
    const auto& s = siblings();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

void Node::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = siblings();
    const int from = siblingIndex();
    // The target is the index after the move: in A B C D, moving A to 2 gives B C A D.
    // Out-of-range values go to the nearest end.
    const int to = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
    if (from == to) return;
    auto owned = std::move(s[static_cast<std::size_t>(from)]);
    s.erase(s.begin() + from);
    s.insert(s.begin() + to, std::move(owned));
}

bool Node::isChildOf(const Node* ancestor) const {
    // Follows parent_ rather than parent(), so the scene root counts as an ancestor too. A node is
    // not its own child.
    for (const Node* n = parent_; n; n = n->parent_) {
        if (n == ancestor) return true;
    }
    return false;
}

std::unique_ptr<Node> Node::detach() {
    if (!parent_) return nullptr;
    auto& s = parent_->children_;
    auto it = std::find_if(s.begin(), s.end(), [this](const auto& p) { return p.get() == this; });
    // Ownership is taken out before the erase, which would otherwise destroy this node. Scene and
    // active state keep their old values, for the caller to update.
    std::unique_ptr<Node> owned = std::move(*it);
    s.erase(it);
    parent_ = nullptr;
    return owned;
}

void Node::setParent(Node* newParent, bool worldPositionStays) {
    if (!newParent) {
        if (!scene_) return;  // a detached node stays detached
        newParent = scene_->root();
    }
    // Moving a node under itself or a descendant would make a cycle of owners, so it is ignored.
    if (newParent == parent_ || newParent == this || newParent->isChildOf(this)) return;
    // World values depend on the chain of parents and must be read before the node is detached.
    const glm::vec3 worldPosition = position();
    const float worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();
    const bool wasActive = activeInHierarchy_;
    Scene* const oldScene = scene_;

    std::unique_ptr<Node> owned = detach();
    if (!owned) return;  // only detached roots have no parent, and those were handled above
    parent_ = newParent;
    newParent->children_.push_back(std::move(owned));
    setSceneRecursive(newParent->scene_);
    if (worldPositionStays) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        const glm::vec3 parentScale =
            newParent->isSceneRoot_ ? glm::vec3(1) : newParent->lossyScale();
        // Dividing by the parent's scale keeps the size: world scale 6 under a parent of 2 gives
        // 3. A parent axis of 0 cannot be divided by, so the world value is stored as it is.
        localScale_ = {parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                       parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                       parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z};
    }
    // Counted even when the local values stay the same, because the new parent changes where they
    // lead.
    ++transformVersion_;
    refreshActiveInHierarchy();
    // A deactivation goes to the scene the node left, an activation to the one it joined. A move
    // that keeps the active state tells neither.
    if (wasActive && !activeInHierarchy_ && liveScene(oldScene)) {
        oldScene->engine().nodeDeactivated(this);
    } else if (!wasActive && activeInHierarchy_ && liveScene(scene_)) {
        scene_->engine().nodeActivated(this);
    }
}

void Node::setSceneRecursive(Scene* scene) {
    // Stopping here relies on a subtree sharing the scene of its top node.
    if (scene_ == scene) return;
    scene_ = scene;
    for (auto& c : children_) c->setSceneRecursive(scene);
}

void Node::refreshActiveInHierarchy() {
    const bool parentActive = !parent_ || parent_->activeInHierarchy_;
    activeInHierarchy_ = activeSelf_ && parentActive;
    for (auto& c : children_) c->refreshActiveInHierarchy();
}

void Node::setActive(bool active) {
    if (activeSelf_ == active) return;
    const bool wasActive = activeInHierarchy_;
    activeSelf_ = active;
    refreshActiveInHierarchy();
    // Switching on a node under an inactive parent changes only its own flag, so the engine hears
    // nothing yet.
    if (!liveScene(scene_) || wasActive == activeInHierarchy_) return;
    if (activeInHierarchy_) {
        scene_->engine().nodeActivated(this);
    } else {
        scene_->engine().nodeDeactivated(this);
    }
}

void Node::attachBehaviour(std::unique_ptr<Behaviour> behaviour) {
    Behaviour* raw = behaviour.get();
    raw->node_ = this;
    behaviours_.push_back(std::move(behaviour));
    if (liveScene(scene_) && activeInHierarchy_) scene_->engine().behaviourAdded(raw);
}

void Node::sendMessageUpwards(std::string_view message) const {
    for (const Node* n = this; n; n = n->parent()) {
        // An inactive node is skipped, but the walk goes on to its parents.
        if (!n->activeInHierarchy_) continue;
        // The index and the re-read size keep the loop valid if a handler attaches another
        // behaviour to this node.
        for (std::size_t i = 0; i < n->behaviours_.size(); ++i) {
            n->behaviours_[i]->handleMessage(message);
        }
    }
}

// --- transform ------------------------------------------------------------------------

void Node::setLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    ++transformVersion_;
}

void Node::setLocalRotation(float degrees) {
    localRotation_ = degrees;
    ++transformVersion_;
}

void Node::setLocalScale(glm::vec3 s) {
    localScale_ = s;
    ++transformVersion_;
}

// Each level scales, then rotates, then moves. With scale 2, rotation 90 and position (5, 0), the
// point (1, 0) goes to (2, 0), (0, 2) and at last (5, 2).
glm::vec3 Node::transformPoint(glm::vec3 local) const {
    glm::vec3 p = local;
    for (const Node* n = this; n && !n->isSceneRoot_; n = n->parent_) {
        p = rotateZ(p * n->localScale_, n->localRotation_) + n->localPosition_;
    }
    return p;
}

glm::vec3 Node::position() const {
    const Node* p = parent();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

glm::vec3 Node::inverseTransformPoint(glm::vec3 world) const {
    // Undo the parents' placement first, then this node's own.
    const Node* p = parent();
    // The steps of transformPoint in reverse: (5, 2) loses the position to give (0, 2), turns back
    // to (2, 0) and is divided to (1, 0). An axis scaled by 0 stays undivided, since its original
    // value is lost.
    glm::vec3 local =
        rotateZ((p ? p->inverseTransformPoint(world) : world) - localPosition_, -localRotation_);
    const glm::vec3 s = localScale_;
    return {s.x != 0 ? local.x / s.x : local.x, s.y != 0 ? local.y / s.y : local.y,
            s.z != 0 ? local.z / s.z : local.z};
}

void Node::setPosition(glm::vec3 world) {
    const Node* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

float Node::rotation() const {
    float r = 0;
    // Angles simply add, as all turn about z. The sum is not wrapped: 270 and 180 give 450.
    for (const Node* n = this; n && !n->isSceneRoot_; n = n->parent_) r += n->localRotation_;
    return r;
}

void Node::setRotation(float degrees) {
    const Node* p = parent();
    setLocalRotation(p ? degrees - p->rotation() : degrees);
}

// Multiplies axis by axis and ignores rotation, so under a rotated parent with unequal scales it
// is only an approximation.
glm::vec3 Node::lossyScale() const {
    glm::vec3 s{1, 1, 1};
    for (const Node* n = this; n && !n->isSceneRoot_; n = n->parent_) s *= n->localScale_;
    return s;
}

glm::vec3 Node::transformDirection(glm::vec3 local) const {
    // Position and scale are left out, so the length of the vector is kept.
    return rotateZ(local, rotation());
}

}  // namespace platform
