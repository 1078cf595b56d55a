#pragma once
// Reports whether the shuttle overlaps the cruiser, so that a ghost shuttle stays a ghost
// until it has left the cruiser.

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/clone.h"

class CollisionChecker : public platform::Cloneable<CollisionChecker> {
  public:
    std::string_view typeName() const override { return "CollisionChecker"; }

    bool colliding = false;
    std::string bigShipName = "BigShip";
    std::string islandName = "Island";
    std::vector<platform::Ref<platform::Node>> collidingWith;

    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;
    void Refresh();
};
