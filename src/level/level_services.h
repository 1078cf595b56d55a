#pragma once
// The services of a battle level. Their providers are behaviours of the scene (the camera, the
// build menu, the wire and sell tools, the help box, and the later parts' own), found and
// installed by the level's bootstrap once every object of the scene has woken.

#include <span>
#include <string_view>

#include "core/services/service.h"

namespace platform {
class Node;
}

namespace level {

/// What a battle level needs installed; its scene test fails on any of these missing. A part
/// that brings a new provider adds its service here.
std::span<const services::Requirement> requiredServices();

/// Services that the level's callers already ask for but whose providers come with parts still
/// to be built (the grade tree, the statistics, the save files): each reports itself missing
/// once per level, as it should. A part that brings one moves it to requiredServices().
std::span<const std::string_view> pendingServices();
/// Whether a log message is the missing-service report of a pending service.
bool ReportsPendingService(std::string_view message);

/// Installs every service whose provider is a behaviour of the scene that holds node, or of
/// the persistent scene; the first provider in tree order wins.
void installServices(const platform::Node& node);

}  // namespace level
