/*
 * Accepts settings only when every number is finite and in range: a climb of 0 passes, a slope of
 * 90 does not.
 */
#include "engine/nav/NavBuildSettings.h"

#include <cmath>

namespace engine {

bool NavBuildSettings::IsValid() const {
    const auto positive = [](float v) { return std::isfinite(v) && v > 0.0f; };
    return positive(cellSize) && positive(cellHeight) && positive(agentRadius) && positive(agentHeight) &&
           std::isfinite(agentMaxClimb) && agentMaxClimb >= 0.0f && positive(agentMaxSlope) &&
           agentMaxSlope < 90.0f;
}

} // namespace engine
