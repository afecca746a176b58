#pragma once

#include "engine/nav/NavAgentParams.h"
#include "engine/nav/NavCorridor.h"

#include <DetourLocalBoundary.h>
#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

// One agent of a NavCrowd as the crowd and its steering see it; callers use NavAgentId handles instead.
struct NavCrowdAgent {
    static constexpr int MAX_CORNERS = 4;
    static constexpr int MAX_NEIGHBOURS = 6;

    struct Neighbour {
        const NavCrowdAgent* agent;
        float distanceSq;
    };

    std::uint32_t slot = 0;
    std::uint32_t generation = 1;
    bool alive = false;
    NavAgentParams params;
    bool enabled = true;
    bool stopped = false;
    NavCorridor corridor;
    dtLocalBoundary boundary;
    // What boundary.isValid said after the boundary's last update. The mesh and the filter never change under
    // a crowd, so the answer holds until the next update and need not be asked every step.
    bool boundaryValid = false;
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 desiredVelocity{0.0f};
    glm::vec3 newVelocity{0.0f};
    glm::vec3 displacement{0.0f};
    float yaw = 0.0f;

    // The move request: a target, its search, and what the search found.
    bool hasTarget = false;
    bool pending = false;
    bool queued = false;
    bool hasPath = false;
    bool partial = false;
    // The search hit its limits before the target, so a later search may get further.
    bool truncated = false;
    std::uint64_t ticket = 0;
    dtPolyRef targetRef = 0;
    glm::vec3 target{0.0f};
    glm::vec3 searchStart{0.0f};
    float replanTimer = 0.0f;
    // Commands repeat every step; a failing one is logged when it starts failing, not every time.
    bool commandFailing = false;
    bool paramsRefused = false;
    NavAgentParams refusedParams;

    float cornerVerts[MAX_CORNERS * 3];
    unsigned char cornerFlags[MAX_CORNERS];
    dtPolyRef cornerPolys[MAX_CORNERS];
    int cornerCount = 0;
    Neighbour neighbours[MAX_NEIGHBOURS];
    int neighbourCount = 0;

    bool OnMesh() const { return corridor.FirstPoly() != 0; }
    int Priority() const { return params.avoidancePriority; }
};

} // namespace engine
