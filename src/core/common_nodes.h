#pragma once
// Small operations on scene nodes shared by every subsystem.

#include <vector>

#include "platform/node.h"

namespace Common {

/// The topmost ancestor; the node itself when it has no parent; null stays null.
platform::Node* FinalParent(platform::Node* node);
/// The number of descendants, or with onlyLastGenChildren the number of leaves in the subtree
/// (the node itself counts when it is a leaf).
int AllChildCount(const platform::Node* node, bool onlyLastGenChildren);
/// All descendants (or only the leaves) in depth-first order, appended to list. Without a list
/// a new one is made and the starting node itself is left out; with one it is added like the
/// others.
std::vector<platform::Node*> GetAllChildren(platform::Node* node, bool onlyLastGen);
void GetAllChildren(platform::Node* node, bool onlyLastGen, std::vector<platform::Node*>& list);
/// The number of direct children whose nodes are active.
int ChildCountActive(const platform::Node* node);
/// The node takes the source's parent (keeping its world placement while re-parenting), then
/// the source's local position and rotation.
void CopyFromOther(platform::Node* node, const platform::Node* source);
/// The node at the smallest squared distance to point, the first on ties; null for none.
platform::Node* GetClosestToPoint(const std::vector<platform::Node*>* nodes, glm::vec3 point);

}  // namespace Common
