#pragma once
// The living entities of each side. An entity joins its list when it starts and leaves it when
// it dies or is destroyed; the level bootstrap empties both.

#include <vector>

#include "platform/object.h"

class Entity;

namespace Common {

inline std::vector<platform::Ref<Entity>> AllPlayerEn;
inline std::vector<platform::Ref<Entity>> AllEnemies;

}  // namespace Common

namespace combat {

/// Removes every entry of the entity from the list, keeping the order of the others.
void RemoveEntity(std::vector<platform::Ref<Entity>>& list, const Entity* entity);

}  // namespace combat
