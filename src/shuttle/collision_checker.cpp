/*
 * Keeps a list of the cruiser's nodes that the shuttle's trigger is touching, and derives the
 * colliding flag from it after each enter and exit.
 */
#include "shuttle/collision_checker.h"

#include <algorithm>

#include "core/common_nodes.h"
#include "platform/node.h"
#include "platform/physics/collider.h"

void CollisionChecker::onTriggerEnter(platform::Collider& other) {
    platform::Node* top = Common::FinalParent(other.node());
    // The name is tested on the topmost parent, so a block counts however deep it sits in the
    // cruiser.
    if (top && top->name() == bigShipName) collidingWith.emplace_back(other.node());
    Refresh();
}

void CollisionChecker::onTriggerExit(platform::Collider& other) {
    // A block that was part of the cruiser at the start may belong to an island by now.
    platform::Node* top = Common::FinalParent(other.node());
    if (!top || top->name() == bigShipName || top->name() == islandName) {
        const platform::Node* gone = other.node();
        // Also drops entries whose node no longer exists.
        std::erase_if(collidingWith, [gone](const platform::Ref<platform::Node>& n) {
            return !n || n.get() == gone;
        });
    }
    Refresh();
}

void CollisionChecker::Refresh() {
    colliding = std::any_of(collidingWith.begin(), collidingWith.end(),
                            [](const platform::Ref<platform::Node>& n) { return n.get(); });
}
