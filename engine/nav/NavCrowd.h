#pragma once

#include "engine/nav/NavAgentParams.h"
#include "engine/nav/NavCrowdAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavPathPlanner.h"
#include "engine/nav/NavPolygonHeights.h"
#include "engine/nav/NavSteering.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

namespace engine {

// Handle to an agent of a NavCrowd, made like a BodyId: a slot and the generation that lived in it, so a
// handle reads as unknown once its agent is removed, even if the slot is reused. Generation 0 is never handed
// out.
struct NavAgentId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool IsValid() const { return generation != 0; }
    bool operator==(const NavAgentId&) const = default;
};

struct NavCrowdSettings {
    // A* iterations shared by all agents waiting for a path, per update.
    int pathIterationsPerUpdate = 1000;
    int maxPathPolygons = 256;
    int searchNodes = 2048;
};

// Agents walking a walkable mesh: Detour corridors and local avoidance, with steering and collision
// resolution that respect avoidance priority (DetourCrowd has none).
class NavCrowd {
public:
    explicit NavCrowd(std::shared_ptr<NavMesh> mesh, NavCrowdSettings settings = {});
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Placed on the nearest point of the mesh; an agent too far from it is kept but cannot move until warped.
    NavAgentId AddAgent(const glm::vec3& position, const NavAgentParams& params = {});
    void RemoveAgent(NavAgentId id);
    bool Contains(NavAgentId id) const;
    std::size_t AgentCount() const;

    const NavAgentParams& Params(NavAgentId id) const;
    void SetParams(NavAgentId id, const NavAgentParams& params);

    // Snaps the destination to the mesh and plans a path during the next updates; an unreachable
    // destination leads to the nearest reachable point. False (and a log line) when the agent is disabled,
    // off the mesh, or the destination is nowhere near the mesh.
    bool SetDestination(NavAgentId id, const glm::vec3& destination);
    // Where the agent is heading: the snapped request while the path is pending, then the end of the path;
    // the agent's own position when it has no path, and infinity when it is off the mesh.
    glm::vec3 Destination(NavAgentId id) const;
    void ResetPath(NavAgentId id);
    bool HasPath(NavAgentId id) const;
    bool PathPending(NavAgentId id) const;
    NavPathStatus PathStatus(NavAgentId id) const;
    // Along the path; infinity while pending without a path, zero without a path.
    float RemainingDistance(NavAgentId id);

    // Moves the agent to the nearest mesh point without walking, clearing its path and velocity.
    bool Warp(NavAgentId id, const glm::vec3& position);
    void SetStopped(NavAgentId id, bool stopped);
    bool IsStopped(NavAgentId id) const;
    // A disabled agent is left out of the simulation; disabling clears its path.
    void SetEnabled(NavAgentId id, bool enabled);
    bool IsEnabled(NavAgentId id) const;
    bool IsOnNavMesh(NavAgentId id) const;

    glm::vec3 Position(NavAgentId id) const;
    glm::vec3 Velocity(NavAgentId id) const;
    // Turned about the vertical only, and only while updateRotation is on.
    glm::quat Rotation(NavAgentId id) const;
    void SetRotation(NavAgentId id, const glm::quat& rotation);

    void Update(float dt);

    NavMesh& Mesh() { return *mesh_; }

private:
    NavCrowdAgent* Find(NavAgentId id);
    const NavCrowdAgent* Find(NavAgentId id) const;
    NavCrowdAgent* FindForCommand(NavAgentId id, const char* command);
    dtPolyRef SnapPoint(const glm::vec3& point, bool widen, glm::vec3& snapped) const;
    void RequestPath(NavCrowdAgent& agent);
    std::optional<NavPathPlanner::Search> BeginSearch(std::uint32_t slot);
    void FinishSearch(std::uint32_t slot, std::uint64_t ticket, const NavPathPlanner::Result& result);
    void ClearPath(NavCrowdAgent& agent);
    void CollectActive();
    void CheckPaths(float dt);

    std::shared_ptr<NavMesh> mesh_;
    NavCrowdSettings settings_;
    dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
    NavPathPlanner planner_;
    NavPolygonHeights heights_;
    NavSteering steering_;
    std::vector<std::unique_ptr<NavCrowdAgent>> agents_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<NavCrowdAgent*> active_;
    std::uint64_t nextTicket_ = 1;
};

} // namespace engine
