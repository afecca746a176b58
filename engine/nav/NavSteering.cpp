#include "engine/nav/NavSteering.h"

#include "engine/core/Log.h"
#include "engine/nav/NavVector.h"

#include <DetourCommon.h>
#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Ranges in agent radii, as DetourCrowd's own examples use them.
constexpr float COLLISION_RANGE = 12.0f;
constexpr float PATH_OPTIMIZATION_RANGE = 30.0f;
constexpr float COLLISION_RESOLVE_FACTOR = 0.7f;
constexpr int COLLISION_ITERATIONS = 4;
constexpr float ARRIVAL_TOLERANCE = 0.01f;
constexpr float MIN_SPEED = 0.0001f;
constexpr float MIN_TURN_SPEED = 0.001f;
constexpr int QUERY_NODES = 512;
// Metres added to the reach of the avoidance sampler's velocities, against rounding.
constexpr float WALL_REACH_MARGIN = 0.05f;
// How much faster than the desired speed the sampler's fastest velocity may be.
constexpr float SAMPLE_SPEED_MARGIN = 0.001f;

static_assert(NavVelocitySampler::MAX_CIRCLES >= NavCrowdAgent::MAX_NEIGHBOURS, "every neighbour is avoided");

} // namespace

const dtObstacleAvoidanceParams NavSteering::AVOIDANCE = [] {
    dtObstacleAvoidanceParams p{};
    p.velBias = 0.5f;
    p.weightDesVel = 2.0f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = 2.5f;
    p.gridSize = 33;
    p.adaptiveDivs = 7;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 3;
    return p;
}();

NavSteering::NavSteering(const dtNavMesh& mesh, const NavPolygonHeights& heights)
    : sampler_(AVOIDANCE), heights_(heights) {
    query_ = dtAllocNavMeshQuery();
    if (query_ == nullptr || dtStatusFailed(query_->init(&mesh, QUERY_NODES))) {
        Log().error("nav crowd: could not set up steering");
        dtFreeNavMeshQuery(query_);
        query_ = nullptr;
    }
}

NavSteering::~NavSteering() {
    dtFreeNavMeshQuery(query_);
}

void NavSteering::Step(std::span<NavCrowdAgent* const> agents, float dt) {
    if (query_ == nullptr || agents.empty()) {
        return;
    }
    PrepareGrid(agents);
    FindNeighbours(agents);
    for (NavCrowdAgent* a : agents) {
        SteerAlongPath(*a);
        AvoidObstacles(*a);
    }
    for (NavCrowdAgent* a : agents) {
        Integrate(*a, dt);
    }
    ResolveCollisions(agents);
    for (NavCrowdAgent* a : agents) {
        MoveAlongMesh(*a);
        Turn(*a, dt);
    }
}

void NavSteering::PrepareGrid(std::span<NavCrowdAgent* const> agents) {
    float maxRadius = 0.0f;
    for (const NavCrowdAgent* a : agents) {
        maxRadius = std::max(maxRadius, a->params.radius);
    }
    // Cells as wide as the widest query, so each query spans two or three of them each way.
    grid_.Build(agents, maxRadius * COLLISION_RANGE);
}

void NavSteering::FindNeighbours(std::span<NavCrowdAgent* const> agents) {
    for (NavCrowdAgent* a : agents) {
        const float range = a->params.radius * COLLISION_RANGE;
        if (Distance2D(a->position, ToVec(a->boundary.getCenter())) > range * 0.25f || !a->boundaryValid) {
            a->boundary.update(a->corridor.FirstPoly(), &a->position.x, range, query_, &filter_);
            a->boundaryValid = a->boundary.isValid(query_, &filter_);
        }
        a->neighbourCount = 0;
        grid_.Query(a->position, range, [&](std::uint32_t index) {
            const NavCrowdAgent* b = agents[index];
            // Priority: only agents of lower or equal number are steered around and yielded to.
            if (b == a || b->Priority() > a->Priority()) {
                return;
            }
            const glm::vec3 diff = a->position - b->position;
            if (std::abs(diff.y) >= (a->params.height + b->params.height) * 0.5f) {
                return;
            }
            const float distanceSq = diff.x * diff.x + diff.z * diff.z;
            if (distanceSq > range * range) {
                return;
            }
            // Keep the nearest few, sorted by distance.
            int at = a->neighbourCount;
            while (at > 0 && a->neighbours[at - 1].distanceSq > distanceSq) {
                if (at < NavCrowdAgent::MAX_NEIGHBOURS) {
                    a->neighbours[at] = a->neighbours[at - 1];
                }
                --at;
            }
            if (at < NavCrowdAgent::MAX_NEIGHBOURS) {
                a->neighbours[at] = {b, distanceSq};
                a->neighbourCount = std::min(a->neighbourCount + 1, NavCrowdAgent::MAX_NEIGHBOURS);
            }
        });
    }
}

void NavSteering::SteerAlongPath(NavCrowdAgent& a) {
    a.cornerCount = 0;
    a.desiredVelocity = glm::vec3{0.0f};
    if (!a.hasPath || a.stopped) {
        return;
    }
    a.cornerCount = a.corridor.FindCorners(a.cornerVerts, a.cornerFlags, a.cornerPolys,
                                           NavCrowdAgent::MAX_CORNERS, *query_);
    const int n = a.cornerCount;
    if (n == 0) {
        return;
    }
    a.corridor.OptimizePathVisibility(&a.cornerVerts[std::min(1, n - 1) * 3],
                                      a.params.radius * PATH_OPTIMIZATION_RANGE, *query_, filter_);
    glm::vec3 direction = ToVec(a.cornerVerts) - a.position;
    direction.y = 0.0f;
    const float length = glm::length(direction);
    if (length < ARRIVAL_TOLERANCE * 0.1f) {
        return;
    }
    float speed = a.params.speed;
    // The end of a cut-short path is not a place to stop while a further search will carry on from it.
    const bool endInSight = (a.cornerFlags[n - 1] & DT_STRAIGHTPATH_END) != 0;
    if (endInSight && !(a.truncated && a.params.autoRepath)) {
        float along = length;
        for (int i = 1; i < n; ++i) {
            along += Distance2D(ToVec(&a.cornerVerts[i * 3]), ToVec(&a.cornerVerts[(i - 1) * 3]));
        }
        const float toStop = along - a.params.stoppingDistance;
        if (toStop <= ARRIVAL_TOLERANCE) {
            return;
        }
        // Brake so as to come to rest where the stopping distance begins.
        speed = std::min(speed, std::sqrt(2.0f * a.params.acceleration * toStop));
    }
    a.desiredVelocity = direction * (speed / length);
}

void NavSteering::AvoidObstacles(NavCrowdAgent& a) {
    const float desiredSpeed = glm::length(a.desiredVelocity);
    a.newVelocity = a.desiredVelocity;
    if (desiredSpeed <= 0.0f) {
        return;
    }
    sampler_.Reset();
    for (int j = 0; j < a.neighbourCount; ++j) {
        const NavCrowdAgent& b = *a.neighbours[j].agent;
        sampler_.AddCircle(&b.position.x, b.params.radius, &b.velocity.x, &b.desiredVelocity.x);
    }
    // The sampler weighs a wall only by a hit sooner than half its horizon, at a speed of at most the desired
    // one: with no neighbour and no wall that near, the agent keeps its desired velocity.
    const float wallReach = desiredSpeed * AVOIDANCE.horizTime * 0.5f + WALL_REACH_MARGIN;
    // And it follows each sampled velocity for one second only: a wall farther than the fastest sample goes
    // in that time is never hit, so it changes no sample and is left out of them.
    const float hitReach = std::min(wallReach, desiredSpeed + SAMPLE_SPEED_MARGIN + WALL_REACH_MARGIN);
    bool wallNear = false;
    for (int j = 0; j < a.boundary.getSegmentCount(); ++j) {
        const float* s = a.boundary.getSegment(j);
        float along = 0.0f;
        if (dtTriArea2D(&a.position.x, s, s + 3) < 0.0f) {
            continue;
        }
        const float distanceSq = dtDistancePtSegSqr2D(&a.position.x, s, s + 3, along);
        wallNear = wallNear || distanceSq <= wallReach * wallReach;
        if (distanceSq <= hitReach * hitReach) {
            sampler_.AddSegment(s, s + 3);
        }
    }
    if (sampler_.CircleCount() == 0 && !wallNear) {
        return;
    }
    sampler_.Sample(&a.position.x, a.params.radius, desiredSpeed, &a.velocity.x, &a.desiredVelocity.x,
                    &a.newVelocity.x);
}

void NavSteering::Integrate(NavCrowdAgent& a, float dt) {
    glm::vec3 change = a.newVelocity - a.velocity;
    const float maxChange = a.params.acceleration * dt;
    const float size = glm::length(change);
    if (size > maxChange) {
        change *= maxChange / size;
    }
    a.velocity += change;
    if (glm::length(a.velocity) > MIN_SPEED) {
        a.position += a.velocity * dt;
    } else {
        a.velocity = glm::vec3{0.0f};
    }
}

void NavSteering::ResolveCollisions(std::span<NavCrowdAgent* const> agents) {
    for (int iteration = 0; iteration < COLLISION_ITERATIONS; ++iteration) {
        for (NavCrowdAgent* a : agents) {
            a->displacement = glm::vec3{0.0f};
            float weight = 0.0f;
            for (int j = 0; j < a->neighbourCount; ++j) {
                const NavCrowdAgent& b = *a->neighbours[j].agent;
                glm::vec3 diff = a->position - b.position;
                diff.y = 0.0f;
                const float reach = a->params.radius + b.params.radius;
                const float distanceSq = glm::dot(diff, diff);
                if (distanceSq > reach * reach) {
                    continue;
                }
                const float distance = std::sqrt(distanceSq);
                float push = 0.0f;
                if (distance < MIN_SPEED) {
                    // On top of each other: part sideways, each to its own side.
                    const glm::vec3& v = a->desiredVelocity;
                    diff = a->slot > b.slot ? glm::vec3{-v.z, 0.0f, v.x} : glm::vec3{v.z, 0.0f, -v.x};
                    push = 0.01f;
                } else {
                    // Equal numbers share the overlap; against a lower number this agent takes all of it, so
                    // contact clears as fast as between equals.
                    const float share = b.Priority() < a->Priority() ? 1.0f : 0.5f;
                    push = (reach - distance) * share * COLLISION_RESOLVE_FACTOR / distance;
                }
                a->displacement += diff * push;
                weight += 1.0f;
            }
            if (weight > 0.0f) {
                a->displacement /= weight;
            }
        }
        for (NavCrowdAgent* a : agents) {
            a->position += a->displacement;
        }
    }
}

void NavSteering::MoveAlongMesh(NavCrowdAgent& a) {
    a.corridor.MovePosition(&a.position.x, *query_, filter_, heights_);
    a.position = ToVec(a.corridor.Pos());
    if (!a.hasPath) {
        a.corridor.Reset(a.corridor.FirstPoly(), &a.position.x);
    }
}

void NavSteering::Turn(NavCrowdAgent& a, float dt) {
    const glm::vec2 heading{a.velocity.x, a.velocity.z};
    if (!a.params.updateRotation || glm::length(heading) < MIN_TURN_SPEED) {
        return;
    }
    const float goal = glm::degrees(std::atan2(heading.x, heading.y));
    const float delta = std::remainder(goal - a.yaw, 360.0f);
    const float step = a.params.angularSpeed * dt;
    a.yaw = std::remainder(a.yaw + std::clamp(delta, -step, step), 360.0f);
}

} // namespace engine
