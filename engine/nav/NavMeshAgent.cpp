/*
 * Passes a component's commands and questions on to the crowd it is in. They go through Crowd,
 * which has the system bring the mesh up to date first; when it returns null, queries answer with
 * a fallback such as infinity or zero. The requested destination is remembered here, apart from
 * the crowd, until ResetPath, a successful Warp or deactivation clears it. OnActivate has to run
 * before a crowd can be found, since it sets system_.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationSystem.h"

#include <limits>

namespace engine {

namespace {
constexpr float INF = std::numeric_limits<float>::infinity();
}

NavCrowd* NavMeshAgent::Crowd() const {
    if (system_ == nullptr) {
        return nullptr;
    }
    // Comes before inCrowd_ and crowd_ are read, so both are seen as they stand after a rebuild.
    system_->EnsureBuilt();
    return inCrowd_ ? system_->crowd_.get() : nullptr;
}

bool NavMeshAgent::SetDestination(const glm::vec3& destination) {
    // Stored before any check, so it is also kept when the crowd itself turns the destination
    // down.
    requested_ = destination;
    NavCrowd* crowd = Crowd();
    if (crowd == nullptr) {
        if (!refusalLogged_) {
            Log().warn("NavMeshAgent on {}: not on a walkable mesh, the destination waits until it is",
                       GetGameObject().Path());
        }
        refusalLogged_ = true;
        return false;
    }
    refusalLogged_ = false;
    return crowd->SetDestination(id_, destination);
}

glm::vec3 NavMeshAgent::Destination() const {
    const NavCrowd* crowd = Crowd();
    return crowd ? crowd->Destination(id_) : glm::vec3{INF};
}

void NavMeshAgent::ResetPath() {
    requested_.reset();
    if (NavCrowd* crowd = Crowd()) {
        crowd->ResetPath(id_);
    }
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    NavCrowd* crowd = Crowd();
    // A failed warp returns before anything changes: the object stays put and the requested
    // destination is kept.
    if (crowd == nullptr || !crowd->Warp(id_, position)) {
        Log().warn("NavMeshAgent on {}: cannot warp to ({}, {}, {})", GetGameObject().Path(), position.x,
                   position.y, position.z);
        return false;
    }
    requested_.reset();
    // Read back from the crowd because it snaps to the mesh. placed_ has to match what the object
    // is given, or the difference would pass for a move by hand.
    placed_ = crowd->Position(id_);
    GetTransform().SetPosition(placed_);
    return true;
}

glm::vec3 NavMeshAgent::Velocity() const {
    const NavCrowd* crowd = Crowd();
    return crowd ? crowd->Velocity(id_) : glm::vec3{0.0f};
}

float NavMeshAgent::RemainingDistance() const {
    NavCrowd* crowd = Crowd();
    return crowd ? crowd->RemainingDistance(id_) : INF;
}

bool NavMeshAgent::HasPath() const {
    const NavCrowd* crowd = Crowd();
    return crowd && crowd->HasPath(id_);
}

bool NavMeshAgent::PathPending() const {
    const NavCrowd* crowd = Crowd();
    return crowd && crowd->PathPending(id_);
}

NavPathStatus NavMeshAgent::PathStatus() const {
    const NavCrowd* crowd = Crowd();
    return crowd ? crowd->PathStatus(id_) : NavPathStatus::Invalid;
}

bool NavMeshAgent::IsOnNavMesh() const {
    const NavCrowd* crowd = Crowd();
    return crowd && crowd->IsOnNavMesh(id_);
}

// Leaves out isStopped, which is not an agent parameter; the crowd takes it through SetStopped.
NavAgentParams NavMeshAgent::Params() const {
    NavAgentParams p;
    p.radius = radius;
    p.height = height;
    p.speed = speed;
    p.acceleration = acceleration;
    p.angularSpeed = angularSpeed;
    p.stoppingDistance = stoppingDistance;
    p.avoidancePriority = avoidancePriority;
    p.updateRotation = updateRotation;
    p.autoRepath = autoRepath;
    return p;
}

void NavMeshAgent::OnActivate() {
    system_ = &GetWorld().System<NavigationSystem>();
    system_->Join(*this);
}

void NavMeshAgent::OnDeactivate() {
    // Like a fresh agent when it comes back: no path, placed where its object then stands.
    requested_.reset();
    // Null if the component was never activated. The pointer stays set after leaving, so Crowd
    // then depends on inCrowd_.
    if (system_ != nullptr) {
        system_->Leave(*this);
    }
}

} // namespace engine
