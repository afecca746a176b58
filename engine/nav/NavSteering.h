#pragma once

#include "engine/nav/NavCrowdAgent.h"
#include "engine/nav/NavNeighbourGrid.h"
#include "engine/nav/NavPolygonHeights.h"
#include "engine/nav/NavVelocitySampler.h"

#include <DetourNavMeshQuery.h>
#include <span>

namespace engine {

// Moves a crowd's agents through one update: neighbours, steering along corridors, local avoidance,
// collision resolution, and the walk over the mesh surface. Avoidance priority decides who gives way.
class NavSteering {
public:
    NavSteering(const dtNavMesh& mesh, const NavPolygonHeights& heights);
    ~NavSteering();
    NavSteering(const NavSteering&) = delete;
    NavSteering& operator=(const NavSteering&) = delete;

    // The agents must be enabled and on the mesh.
    void Step(std::span<NavCrowdAgent* const> agents, float dt);

    // How agents weigh the velocities they sample: DetourCrowd's example weights and adaptive pattern.
    static const dtObstacleAvoidanceParams AVOIDANCE;

private:
    void PrepareGrid(std::span<NavCrowdAgent* const> agents);
    void FindNeighbours(std::span<NavCrowdAgent* const> agents);
    void SteerAlongPath(NavCrowdAgent& agent);
    void AvoidObstacles(NavCrowdAgent& agent);
    static void Integrate(NavCrowdAgent& agent, float dt);
    static void ResolveCollisions(std::span<NavCrowdAgent* const> agents);
    void MoveAlongMesh(NavCrowdAgent& agent);
    static void Turn(NavCrowdAgent& agent, float dt);

    dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
    NavVelocitySampler sampler_;
    NavNeighbourGrid grid_;
    const NavPolygonHeights& heights_;
};

} // namespace engine
