// Navigation step: 1,000 agents walking routes across a showroom-sized mesh (60 m x 40 m, display stands and
// pillars), stepped by our crowd and by a bare DetourCrowd with the same agents, routes and avoidance
// settings in the same run. The "ratio" counter is our update time over DetourCrowd's.
#include "DetourReferenceCrowd.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMeshBuilder.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <random>
#include <vector>

namespace {

// Builds one fixed room, gives every start point an agent and a looping route, then steps two
// crowds side by side over the same mesh. After a warm-up, each iteration times our update and
// then DetourCrowd's, and only afterwards hands new destinations to agents that have arrived. The
// reported iteration time is our update alone; DetourCrowd's time appears only in the counters.
// Both crowds must start on the same leg and use the same arrival distance, or their workloads
// drift apart.
constexpr int AGENTS = 1000;
constexpr int ROUTE_POINTS = 6;
constexpr float STEP = 0.02f;
// At 0.02 s a step this is 5 s of simulated walking, so timing starts with the agents spread along
// their routes and not on the starting grid.
constexpr int WARM_UP_STEPS = 250;
// Must stay above the stopping distance in Params (0.5): an agent halting 0.5 m short still counts
// as arrived, where a smaller value could leave it standing for good.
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
    // Boxes are a centre and half extents: 30 by 20 gives the 60 m x 40 m floor, and -0.1 + 0.1
    // puts its top at y = 0, where the obstacles stand.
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
    // The grid offers 42 x 28 = 1176 points, and those off the mesh are dropped. Filling runs
    // along z first, so reaching the cap leaves out points at the high x end.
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
            // Points are drawn with repeats, so a route may name the same point twice running;
            // that leg then ends almost at once, in both crowds.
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

void BM_NavigationStep(benchmark::State& state) {
    // Static because the library may call this function several times while it settles the
    // iteration count; the crowds are built afresh on each call.
    static const Showroom room = MakeShowroom();
    const std::size_t count = room.starts.size();

    engine::NavCrowd ours(room.mesh);
    std::vector<engine::NavAgentId> ids;
    for (const glm::vec3& start : room.starts) {
        ids.push_back(ours.AddAgent(start, Params()));
    }
    DetourReferenceCrowd detour(*room.mesh, room.starts, room.routes, std::vector<size_t>(count, 0), Params(),
                                ARRIVED);
    std::vector<int> oursLeg(count, 0);
    // Legs walked: both crowds should get about as far, or the times would not compare like with like.
    double oursLegs = 0.0;
    double detourLegs = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        ours.SetDestination(ids[i], room.routes[i][0]);
    }
    // Walkers that arrive head for the next point of their route, in both crowds alike.
    const auto advance = [&] {
        for (std::size_t i = 0; i < count; ++i) {
            // While a path is pending the agent is skipped, so one leg is not counted before its
            // route is known.
            if (!ours.PathPending(ids[i]) &&
                Flat(ours.Position(ids[i]), ours.Destination(ids[i])) < ARRIVED) {
                oursLeg[i] = (oursLeg[i] + 1) % ROUTE_POINTS;
                ++oursLegs;
                ours.SetDestination(ids[i], room.routes[i][oursLeg[i]]);
            }
        }
        detourLegs += detour.Advance();
    };
    for (int step = 0; step < WARM_UP_STEPS; ++step) {
        ours.Update(STEP);
        detour.Update(STEP);
        advance();
    }

    // Only the totals restart here; oursLeg keeps each agent's place on its route.
    oursLegs = detourLegs = 0.0;
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0.0;
    double detourSeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours.Update(STEP);
        const auto t1 = Clock::now();
        detour.Update(STEP);
        const auto t2 = Clock::now();
        advance();
        const double mine = std::chrono::duration<double>(t1 - t0).count();
        oursSeconds += mine;
        detourSeconds += std::chrono::duration<double>(t2 - t1).count();
        // Manual time keeps DetourCrowd's update and the destination changes out of the reported
        // figure.
        state.SetIterationTime(mine);
    }
    const double updates = static_cast<double>(state.iterations());
    state.counters["agents"] = static_cast<double>(count);
    state.counters["ours_ms"] = 1000.0 * oursSeconds / updates;
    state.counters["detour_ms"] = 1000.0 * detourSeconds / updates;
    // A ratio of summed times, so long steps weigh more than in a mean of per-step ratios.
    state.counters["ratio"] = oursSeconds / detourSeconds;
    state.counters["ours_legs"] = oursLegs;
    state.counters["detour_legs"] = detourLegs;
}

} // namespace

BENCHMARK(BM_NavigationStep)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
