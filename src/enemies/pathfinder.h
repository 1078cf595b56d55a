#pragma once
// How an enemy ship scores the player's entities when it picks a target: the lowest score wins.

#include <any>
#include <cstdint>

namespace platform {
class Node;
}

class Pathfinder {
  public:
    Pathfinder() = delete;

    enum class TargetSearchTypes : std::int32_t { Closest = 0, AtDistance = 1 };

    /// Scores a candidate for a searcher; extra carries a float (the searcher's preferred
    /// distance) for the criteria that need one.
    using SearchCriteria = float (*)(const platform::Node& searcher,
                                     const platform::Node& candidate, const std::any& extra);

    /// Squared 3D distance between the two; extra is ignored.
    static float SearchClosest(const platform::Node& searcher, const platform::Node& candidate,
                               const std::any& extra);
    /// Squared 3D distance from the searcher to the point extra units along the candidate's
    /// forward (z) axis. An extra that is not a float counts as 0.
    static float SearchAtDist(const platform::Node& searcher, const platform::Node& candidate,
                              const std::any& extra);
    /// The criterion of a search type; null for an unknown type.
    static SearchCriteria GetFuncBySearchType(TargetSearchTypes type);
};
