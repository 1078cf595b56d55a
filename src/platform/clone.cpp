/*
 * Copies node trees in two passes. copyTree first builds a detached duplicate and notes in a
 * CloneMap which copy stands for which original; then each copied behaviour gets remapReferences,
 * which must wait for the whole tree because a reference may point at something copied later. Only
 * after that is the tree adopted by its target, where hooks can run.
 */
#include "platform/clone.h"

#include "platform/engine.h"
#include "platform/log.h"

namespace platform {
namespace {

std::unique_ptr<Node> copyTree(const Node& original, CloneMap& map,
                               std::vector<Behaviour*>& copies) {
    auto copy = std::make_unique<Node>(original.name());
    map.add(&original, copy.get());
    copy->setLocalPosition(original.localPosition());
    copy->setLocalRotation(original.localRotation());
    copy->setLocalScale(original.localScale());
    copy->setLayer(original.layer());
    copy->setActive(original.activeSelf());  // detached: no hooks run yet
    for (const auto& behaviour : original.behaviours()) {
        std::unique_ptr<Behaviour> c = behaviour->clone();
        // A behaviour without a clone is left out and the rest of the tree is still copied. It
        // gets no map entry, so CloneMap::remap leaves references to it on the original.
        if (!c) {
            Log::error("Cannot copy the " + std::string(behaviour->typeName()) + " of " +
                       original.name() + ": it has no clone()");
            continue;
        }
        map.add(behaviour.get(), c.get());
        copies.push_back(c.get());
        copy->attachBehaviour(std::move(c));
    }
    for (const auto& child : original.children()) {
        copy->adoptChild(copyTree(*child, map, copies));
    }
    return copy;
}

}  // namespace

Node* instantiate(const Node& original, Node* parent, glm::vec3 position, float rotation) {
    CloneMap map;
    std::vector<Behaviour*> copies;
    std::unique_ptr<Node> tree = copyTree(original, map, copies);
    for (Behaviour* b : copies) b->remapReferences(map);
    Node* target = parent ? parent : engine().activeScene().root();
    // Placement is set before the copy joins the scene, so awake() already sees it.
    tree->setLocalPosition(target->inverseTransformPoint(position));
    // Turns the world rotation into a local one: 90 asked for under a target at 30 gives 60.
    tree->setLocalRotation(rotation - target->rotation());
    Node* raw = tree.get();
    target->adoptChild(std::move(tree));
    return raw;
}

Node* instantiate(const Node& original, Node* parent) {
    CloneMap map;
    std::vector<Behaviour*> copies;
    std::unique_ptr<Node> tree = copyTree(original, map, copies);
    for (Behaviour* b : copies) b->remapReferences(map);
    Node* raw = tree.get();
    (parent ? parent : engine().activeScene().root())->adoptChild(std::move(tree));
    return raw;
}

// Copies of a Template share this prototype through the shared_ptr, so a change made through one
// shows in the others.
Template::Template() : prototype_(std::make_shared<Node>("Template")) {}

Template::Template(std::unique_ptr<Node> prototype) : prototype_(std::move(prototype)) {}

}  // namespace platform
