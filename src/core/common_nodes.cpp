/*
 * Walks and measures trees of scene nodes through their parent and child links, keeping no state
 * of its own. Both GetAllChildren overloads share one recursive walk that visits a node before its
 * descendants. The pointers handed out are borrowed from the tree, which keeps ownership.
 */
#include "core/common_nodes.h"

#include <limits>

namespace Common {
namespace {

void collect(platform::Node* node, bool onlyLastGen, std::vector<platform::Node*>& list) {
    for (const auto& child : node->children()) {
        if (!onlyLastGen || child->childCount() == 0) list.push_back(child.get());
        collect(child.get(), onlyLastGen, list);
    }
}

}  // namespace

platform::Node* FinalParent(platform::Node* node) {
    if (!node) return nullptr;
    while (node->parent()) node = node->parent();
    return node;
}

int AllChildCount(const platform::Node* node, bool onlyLastGenChildren) {
    // A leaf ends the recursion as 1. For a root with one leaf and one child holding three leaves
    // this gives 1 + 3 = 4, while the count without the flag gives 5.
    if (onlyLastGenChildren && node->childCount() == 0) return 1;
    int count = 0;
    for (const auto& child : node->children()) {
        count += onlyLastGenChildren ? AllChildCount(child.get(), true)
                                     : 1 + AllChildCount(child.get(), false);
    }
    return count;
}

std::vector<platform::Node*> GetAllChildren(platform::Node* node, bool onlyLastGen) {
    std::vector<platform::Node*> list;
    collect(node, onlyLastGen, list);
    return list;
}

void GetAllChildren(platform::Node* node, bool onlyLastGen, std::vector<platform::Node*>& list) {
    // collect tests only what lies below its start, so the start is tested here.
    if (!onlyLastGen || node->childCount() == 0) list.push_back(node);
    collect(node, onlyLastGen, list);
}

int ChildCountActive(const platform::Node* node) {
    int count = 0;
    for (const auto& child : node->children()) count += child->activeSelf() ? 1 : 0;
    return count;
}

void CopyFromOther(platform::Node* node, const platform::Node* source) {
    // Parent first, because the local values set next are relative to it and replace the ones
    // re-parenting computed.
    node->setParent(source->parent(), true);
    node->setLocalPosition(source->localPosition());
    node->setLocalRotation(source->localRotation());
}

platform::Node* GetClosestToPoint(const std::vector<platform::Node*>* nodes, glm::vec3 point) {
    if (!nodes) return nullptr;
    platform::Node* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (platform::Node* n : *nodes) {
        const glm::vec3 d = n->position() - point;
        const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
        // Entries must not be null; a NaN distance fails this test and is passed over.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = n;
        }
    }
    return best;
}

}  // namespace Common
