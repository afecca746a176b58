// Navigation step: 1,000 agents walking routes across a showroom-sized mesh (60 m x 40 m, display stands and
// pillars), stepped by our crowd and by a bare DetourCrowd with the same agents, routes and avoidance
// settings in the same run. The "ratio" counter is our update time over DetourCrowd's.
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMeshBuilder.h"

#include <DetourCrowd.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <random>
#include <vector>

namespace {

constexpr int AGENTS = 1000;
constexpr int ROUTE_POINTS = 6;
constexpr float STEP = 0.02f;
constexpr int WARM_UP_STEPS = 250;
constexpr float ARRIVED = 0.6f;
constexpr float SPACING = 1.4f;
constexpr uint32_t SEED = 7;

struct Showroom {
    std::shared_ptr<engine::NavMesh> mesh;
    std::vector<glm::vec3> starts;
    std::vector<std::vector<glm::vec3>> routes;
};

engine::NavGeometry ShowroomGeometry() {
    engine::NavGeometry geometry;
    geometry.walkables.push_back({{0.0f, -0.1f, 0.0f}, {30.0f, 0.1f, 20.0f}});
    // Two rows of display stands, a desk and a few pillars.
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 5; ++i) {
            geometry.obstacles.push_back(
                {{-20.0f + 10.0f * i, 0.25f, row == 0 ? -8.0f : 8.0f}, {1.5f, 0.25f, 1.5f}});
        }
    }
    geometry.obstacles.push_back({{0.0f, 0.5f, 16.0f}, {4.0f, 0.5f, 1.0f}});
    for (float x : {-15.0f, 0.0f, 15.0f}) {
        geometry.obstacles.push_back({{x, 2.0f, 0.0f}, {0.4f, 2.0f, 0.4f}});
    }
    return geometry;
}

Showroom MakeShowroom() {
    Showroom room;
    room.mesh = std::shared_ptr<engine::NavMesh>(engine::NavMeshBuilder().Build(ShowroomGeometry()).mesh);
    for (float x = -29.0f; x < 29.0f && room.starts.size() < AGENTS; x += SPACING) {
        for (float z = -19.0f; z < 19.0f && room.starts.size() < AGENTS; z += SPACING) {
            if (auto onMesh = room.mesh->SamplePosition({x, 0.0f, z}, 0.1f)) {
                room.starts.push_back(*onMesh);
            }
        }
    }
    std::mt19937 random(SEED);
    std::uniform_int_distribution<std::size_t> pick(0, room.starts.size() - 1);
    for (std::size_t i = 0; i < room.starts.size(); ++i) {
        std::vector<glm::vec3> route;
        for (int p = 0; p < ROUTE_POINTS; ++p) {
            route.push_back(room.starts[pick(random)]);
        }
        room.routes.push_back(std::move(route));
    }
    return room;
}

engine::NavAgentParams Params() {
    engine::NavAgentParams p;
    p.speed = 2.0f;
    p.stoppingDistance = 0.5f;
    return p;
}

float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

dtCrowd* MakeDetourCrowd(const Showroom& room, std::vector<dtPolyRef>& routeRefs) {
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(AGENTS, Params().radius, room.mesh->Detour());
    // The same sampling as our crowd's.
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 7;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 3;
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    dtCrowdAgentParams params{};
    params.radius = Params().radius;
    params.height = Params().height;
    params.maxAcceleration = Params().acceleration;
    params.maxSpeed = Params().speed;
    params.collisionQueryRange = params.radius * 12.0f;
    params.pathOptimizationRange = params.radius * 30.0f;
    params.updateFlags = DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OBSTACLE_AVOIDANCE;
    for (const glm::vec3& start : room.starts) {
        crowd->addAgent(&start.x, &params);
    }
    const dtNavMeshQuery* query = crowd->getNavMeshQuery();
    const float extents[3] = {1.0f, 1.0f, 1.0f};
    for (const auto& route : room.routes) {
        for (const glm::vec3& point : route) {
            dtPolyRef ref = 0;
            query->findNearestPoly(&point.x, extents, crowd->getFilter(0), &ref, nullptr);
            routeRefs.push_back(ref);
        }
    }
    return crowd;
}

void BM_NavigationStep(benchmark::State& state) {
    static const Showroom room = MakeShowroom();
    const std::size_t count = room.starts.size();

    engine::NavCrowd ours(room.mesh);
    std::vector<engine::NavAgentId> ids;
    for (const glm::vec3& start : room.starts) {
        ids.push_back(ours.AddAgent(start, Params()));
    }
    std::vector<dtPolyRef> routeRefs;
    dtCrowd* detour = MakeDetourCrowd(room, routeRefs);
    std::vector<int> oursLeg(count, 0);
    std::vector<int> detourLeg(count, 0);
    // Legs walked: both crowds should get about as far, or the times would not compare like with like.
    double oursLegs = 0.0;
    double detourLegs = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        ours.SetDestination(ids[i], room.routes[i][0]);
        detour->requestMoveTarget(static_cast<int>(i), routeRefs[i * ROUTE_POINTS], &room.routes[i][0].x);
    }
    // Walkers that arrive head for the next point of their route, in both crowds alike.
    const auto advance = [&] {
        for (std::size_t i = 0; i < count; ++i) {
            if (!ours.PathPending(ids[i]) &&
                Flat(ours.Position(ids[i]), ours.Destination(ids[i])) < ARRIVED) {
                oursLeg[i] = (oursLeg[i] + 1) % ROUTE_POINTS;
                ++oursLegs;
                ours.SetDestination(ids[i], room.routes[i][oursLeg[i]]);
            }
            const float* at = detour->getAgent(static_cast<int>(i))->npos;
            if (Flat(room.routes[i][detourLeg[i]], {at[0], at[1], at[2]}) < ARRIVED) {
                detourLeg[i] = (detourLeg[i] + 1) % ROUTE_POINTS;
                ++detourLegs;
                detour->requestMoveTarget(static_cast<int>(i), routeRefs[i * ROUTE_POINTS + detourLeg[i]],
                                          &room.routes[i][detourLeg[i]].x);
            }
        }
    };
    for (int step = 0; step < WARM_UP_STEPS; ++step) {
        ours.Update(STEP);
        detour->update(STEP, nullptr);
        advance();
    }

    oursLegs = detourLegs = 0.0;
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0.0;
    double detourSeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours.Update(STEP);
        const auto t1 = Clock::now();
        detour->update(STEP, nullptr);
        const auto t2 = Clock::now();
        advance();
        const double mine = std::chrono::duration<double>(t1 - t0).count();
        oursSeconds += mine;
        detourSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(mine);
    }
    dtFreeCrowd(detour);
    const double updates = static_cast<double>(state.iterations());
    state.counters["agents"] = static_cast<double>(count);
    state.counters["ours_ms"] = 1000.0 * oursSeconds / updates;
    state.counters["detour_ms"] = 1000.0 * detourSeconds / updates;
    state.counters["ratio"] = oursSeconds / detourSeconds;
    state.counters["ours_legs"] = oursLegs;
    state.counters["detour_legs"] = detourLegs;
}

} // namespace

BENCHMARK(BM_NavigationStep)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
