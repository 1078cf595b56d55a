#pragma once
// The services of a battle level. Their providers are behaviours of the scene (the camera, the
// build menu, the wire and sell tools, the help box, and the later parts' own), found and
// installed by the level's bootstrap once every object of the scene has woken.

#include <span>

#include "core/services/service.h"

namespace platform {
class Node;
}

namespace level {

/// What a battle level needs installed; its scene test fails on any of these missing. A part
/// that brings a new provider adds its service here.
std::span<const services::Requirement> requiredServices();

/// Installs every service whose provider is a behaviour of the scene that holds node, or of
/// the persistent scene; the first provider in tree order wins.
void installServices(const platform::Node& node);

}  // namespace level
