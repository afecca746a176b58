#pragma once

#include "engine/core/Component.h"
#include "engine/nav/NavAgentParams.h"
#include "engine/nav/NavCrowd.h"

#include <glm/glm.hpp>
#include <optional>

namespace engine {

class NavigationSystem;

// Walks its object over the scene's walkable mesh. The fields are read before every navigation step (in the
// physics step, after the components' physics-step calls); the agent then places its object, and turns it
// too while updateRotation is on. Moving the object by hand warps the agent there. Disabling the component
// takes the agent off the mesh; enabling it puts it back where its object stands.
class NavMeshAgent : public Component {
public:
    float speed = 3.5f;
    float acceleration = 8.0f;
    // Degrees per second.
    float angularSpeed = 120.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.4f;
    float height = 1.8f;
    // Lower numbers take precedence: the agent steers around agents of lower or equal number and never
    // yields to higher ones.
    int avoidancePriority = 50;
    bool updateRotation = true;
    bool autoRepath = true;
    bool isStopped = false;

    // An unreachable destination leads to the nearest reachable point. False (logged once until a call
    // succeeds) while the agent is not on a walkable mesh; the destination is still kept for when it is.
    bool SetDestination(const glm::vec3& destination);
    // The destination on the mesh (the nearest reachable point once the path is known); the object's own
    // position without a path; infinity while the agent is not on a mesh.
    glm::vec3 Destination() const;
    void ResetPath();
    // Moves the agent and its object to the nearest mesh point at once, clearing the path.
    bool Warp(const glm::vec3& position);

    glm::vec3 Velocity() const;
    // Along the path; infinity while it is unknown (pending, or no mesh), zero without a path.
    float RemainingDistance() const;
    bool HasPath() const;
    bool PathPending() const;
    NavPathStatus PathStatus() const;
    bool IsOnNavMesh() const;

    NavAgentParams Params() const;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    friend class NavigationSystem;

    // The crowd this agent is in, building the mesh first if surfaces changed; null when there is none.
    NavCrowd* Crowd() const;

    NavigationSystem* system_ = nullptr;
    NavAgentId id_;
    bool inCrowd_ = false;
    std::optional<glm::vec3> requested_;
    // Where the agent last put its object: anything else means the object was moved by hand.
    glm::vec3 placed_{0.0f};
    bool refusalLogged_ = false;
};

} // namespace engine
