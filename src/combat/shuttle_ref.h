#pragma once
// The player's shuttle as the camera, the heal guns and the level see it. The shuttle behaviour
// derives from Entity; until it lands this reference is typed as that Entity, and whoever
// creates the shuttle registers it here.

#include "combat/entity.h"
#include "platform/object.h"

namespace Common {

/// The player's shuttle (its Entity); empty when there is none.
inline platform::Ref<Entity> myShip;

}  // namespace Common
