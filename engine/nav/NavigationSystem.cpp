/*
 * Keeps the scene's navigation mesh and crowd up to date and carries positions between the agents'
 * objects and the crowd. Changes only mark the mesh dirty; the next Mesh or Step call rebuilds it,
 * from the cache if possible, and puts the listed agents into a new crowd. Each Step then feeds
 * the objects' state in, updates the crowd and writes the results back. An agent's id_ means
 * something only while its inCrowd_ is set.
 */
#include "engine/nav/NavigationSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSurface.h"

#include <algorithm>

namespace engine {

namespace {
// Farther than this from where the agent last put its object, the object was moved by hand.
constexpr float MOVED_BY_HAND = 0.001f;
} // namespace

void NavigationSystem::RunPhase(FramePhase phase) {
    // In the physics step, right after the components' physics-step calls that steer the agents.
    if (phase == FramePhase::PhysicsIntegrate) {
        Step(static_cast<float>(world_.GetTime().deltaTime));
    }
}

void NavigationSystem::SetBuildSettings(const NavBuildSettings& settings) {
    if (settings != settings_) {
        settings_ = settings;
        dirty_ = true;
    }
}

void NavigationSystem::SetCache(std::filesystem::path dataFolder, std::string_view sceneText) {
    cache_.emplace(std::move(dataFolder), sceneText);
}

// May run a whole build. The result is null without walkable surfaces or after a failed build, and
// a later rebuild replaces the mesh, so the pointer should not be kept.
NavMesh* NavigationSystem::Mesh() {
    EnsureBuilt();
    return mesh_.get();
}

void NavigationSystem::EnsureBuilt() {
    if (dirty_) {
        Rebuild();
    }
}

void NavigationSystem::Join(NavMeshAgent& agent) {
    agents_.push_back(&agent);
    // A pending rebuild adds every agent anyway.
    if (crowd_ && !dirty_) {
        AddToCrowd(agent);
    }
}

// The list holds plain pointers, so an agent must leave before it is destroyed.
void NavigationSystem::Leave(NavMeshAgent& agent) {
    if (crowd_ && agent.inCrowd_) {
        crowd_->RemoveAgent(agent.id_);
    }
    agent.inCrowd_ = false;
    std::erase(agents_, &agent);
}

void NavigationSystem::Rebuild() {
    // Cleared before the work, so a scene that yields no mesh is not built again at every step.
    dirty_ = false;
    crowd_.reset();
    mesh_.reset();
    for (NavMeshAgent* agent : agents_) {
        agent->inCrowd_ = false;
    }
    NavGeometry geometry;
    for (const NavMeshSurface* surface : world_.FindComponents<NavMeshSurface>()) {
        if (surface->IsActiveAndEnabled()) {
            (surface->walkable ? geometry.walkables : geometry.obstacles).push_back(surface->WorldBox());
        }
    }
    if (geometry.walkables.empty()) {
        if (!agents_.empty()) {
            Log().warn("navigation: no walkable NavMeshSurface in the scene; agents cannot move");
        }
        return;
    }
    mesh_ = MakeMesh(geometry);
    if (!mesh_) {
        return;
    }
    crowd_ = std::make_unique<NavCrowd>(mesh_);
    for (NavMeshAgent* agent : agents_) {
        AddToCrowd(*agent);
    }
}

std::unique_ptr<NavMesh> NavigationSystem::MakeMesh(const NavGeometry& geometry) {
    lastFromCache_ = false;
    if (cache_) {
        if (auto cached = cache_->Load(geometry, settings_)) {
            lastFromCache_ = true;
            lastBuildMilliseconds_ = 0.0;
            return cached;
        }
    }
    NavBuildResult built = NavMeshBuilder(settings_).Build(geometry);
    lastBuildMilliseconds_ = built.milliseconds;
    // Only builds slower than the threshold are worth storing.
    if (built.mesh && cache_ && built.milliseconds > cacheThreshold_) {
        cache_->Save(*built.mesh, geometry, settings_);
    }
    return std::move(built.mesh);
}

void NavigationSystem::AddToCrowd(NavMeshAgent& agent) {
    Transform& transform = agent.GetTransform();
    agent.id_ = crowd_->AddAgent(transform.Position(), agent.Params());
    agent.inCrowd_ = crowd_->Contains(agent.id_);
    if (!agent.inCrowd_) {
        return;
    }
    // Matches the object's present place, so the next Step does not take it for moved by hand.
    agent.placed_ = transform.Position();
    crowd_->SetRotation(agent.id_, transform.Rotation());
    crowd_->SetStopped(agent.id_, agent.isStopped);
    // A destination asked for earlier, or before a rebuild, is taken up again here.
    if (agent.requested_) {
        crowd_->SetDestination(agent.id_, *agent.requested_);
    }
}

void NavigationSystem::Step(float dt) {
    EnsureBuilt();
    if (!crowd_) {
        return;
    }
    for (NavMeshAgent* agent : agents_) {
        if (!agent->inCrowd_) {
            continue;
        }
        const Transform& transform = agent->GetTransform();
        if (glm::distance(transform.Position(), agent->placed_) > MOVED_BY_HAND) {
            // Recorded even if the warp fails, so it is not retried until the object moves again.
            // A shift of 0.0005 is under the limit and causes no warp.
            agent->placed_ = transform.Position();
            if (crowd_->Warp(agent->id_, transform.Position()) && agent->requested_) {
                crowd_->SetDestination(agent->id_, *agent->requested_);
            }
        }
        // Sent at every step, so edits to the component's fields take effect without a
        // notification.
        crowd_->SetParams(agent->id_, agent->Params());
        crowd_->SetStopped(agent->id_, agent->isStopped);
        if (!agent->updateRotation) {
            crowd_->SetRotation(agent->id_, transform.Rotation());
        }
    }
    crowd_->Update(dt);
    for (NavMeshAgent* agent : agents_) {
        // Agents off the mesh keep their object's transform untouched.
        if (!agent->inCrowd_ || !crowd_->IsOnNavMesh(agent->id_)) {
            continue;
        }
        Transform& transform = agent->GetTransform();
        // Remembered as the reference for the next step's moved-by-hand test.
        agent->placed_ = crowd_->Position(agent->id_);
        transform.SetPosition(agent->placed_);
        if (agent->updateRotation) {
            transform.SetRotation(crowd_->Rotation(agent->id_));
        }
    }
}

} // namespace engine
