/*
 * Scores a target by squared distance, which orders candidates as the true distance would.
 * SimpleMob picks one function by search type in its start, and its FindTarget keeps the candidate
 * with the lowest score.
 */
#include "enemies/pathfinder.h"

#include <glm/geometric.hpp>

#include "platform/node.h"

namespace {

float squaredLength(glm::vec3 v) {
    return glm::dot(v, v);
}

}  // namespace

float Pathfinder::SearchClosest(const platform::Node& searcher, const platform::Node& candidate,
                                const std::any& /*extra*/) {
    return squaredLength(candidate.position() - searcher.position());
}

float Pathfinder::SearchAtDist(const platform::Node& searcher, const platform::Node& candidate,
                               const std::any& extra) {
    const float* distance = std::any_cast<float>(&extra);
    const float along = distance ? *distance : 0.0f;
    glm::vec3 forward = candidate.transformDirection({0, 0, 1});
    const float length = glm::length(forward);
    if (length > 0) forward /= length;
    // With extra 3, a candidate at (10, 0, 0) facing along x is judged at (13, 0, 0), so a
    // searcher at the origin gets 169.
    const glm::vec3 point = candidate.position() + forward * along;
    return squaredLength(point - searcher.position());
}

Pathfinder::SearchCriteria Pathfinder::GetFuncBySearchType(TargetSearchTypes type) {
    switch (type) {
        case TargetSearchTypes::Closest:
            return &SearchClosest;
        case TargetSearchTypes::AtDistance:
            return &SearchAtDist;
    }
    return nullptr;
}
