#pragma once

// DetourCrowd's own crowd, set up as our crowd steers (the same avoidance sampling and ranges), walking the
// given routes: the yardstick that navigation benchmarks measure our crowd and the visitors against.
#include "engine/nav/NavAgentParams.h"
#include "engine/nav/NavMesh.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <vector>

class DetourReferenceCrowd {
public:
    // One agent per start, walking routes[i] from leg firstLegs[i]; an agent within `arrived` (on the ground
    // plane) of its leg's point heads for the next one.
    DetourReferenceCrowd(const engine::NavMesh& mesh, const std::vector<glm::vec3>& starts,
                         std::vector<std::vector<glm::vec3>> routes, std::vector<size_t> firstLegs,
                         const engine::NavAgentParams& agent, float arrived)
        : routes_(std::move(routes)), leg_(std::move(firstLegs)), arrived_(arrived) {
        crowd_ = dtAllocCrowd();
        crowd_->init(static_cast<int>(starts.size()), agent.radius, mesh.Detour());
        dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
        avoidance.velBias = 0.5f;
        avoidance.adaptiveDivs = 7;
        avoidance.adaptiveRings = 2;
        avoidance.adaptiveDepth = 3;
        crowd_->setObstacleAvoidanceParams(0, &avoidance);
        dtCrowdAgentParams params{};
        params.radius = agent.radius;
        params.height = agent.height;
        params.maxAcceleration = agent.acceleration;
        params.maxSpeed = agent.speed;
        params.collisionQueryRange = params.radius * 12.0f;
        params.pathOptimizationRange = params.radius * 30.0f;
        params.updateFlags = DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OBSTACLE_AVOIDANCE;
        for (const glm::vec3& start : starts) {
            crowd_->addAgent(&start.x, &params);
        }
        const dtNavMeshQuery* query = crowd_->getNavMeshQuery();
        const float extents[3] = {1.0f, 1.0f, 1.0f};
        refs_.resize(routes_.size());
        for (size_t i = 0; i < routes_.size(); ++i) {
            for (const glm::vec3& point : routes_[i]) {
                dtPolyRef ref = 0;
                query->findNearestPoly(&point.x, extents, crowd_->getFilter(0), &ref, nullptr);
                refs_[i].push_back(ref);
            }
            Head(i);
        }
    }
    ~DetourReferenceCrowd() { dtFreeCrowd(crowd_); }
    DetourReferenceCrowd(const DetourReferenceCrowd&) = delete;
    DetourReferenceCrowd& operator=(const DetourReferenceCrowd&) = delete;

    void Update(float dt) { crowd_->update(dt, nullptr); }

    // Walkers that arrived head for the next point of their routes; returns how many did.
    int Advance() {
        int legs = 0;
        for (size_t i = 0; i < routes_.size(); ++i) {
            const float* at = crowd_->getAgent(static_cast<int>(i))->npos;
            const glm::vec3& goal = routes_[i][leg_[i]];
            if (std::hypot(goal.x - at[0], goal.z - at[2]) < arrived_) {
                leg_[i] = (leg_[i] + 1) % routes_[i].size();
                Head(i);
                ++legs;
            }
        }
        return legs;
    }

private:
    void Head(size_t i) {
        crowd_->requestMoveTarget(static_cast<int>(i), refs_[i][leg_[i]], &routes_[i][leg_[i]].x);
    }

    dtCrowd* crowd_ = nullptr;
    std::vector<std::vector<glm::vec3>> routes_;
    std::vector<std::vector<dtPolyRef>> refs_;
    std::vector<size_t> leg_;
    float arrived_;
};
