// Visitors' physics step: a showroom scaled to 120 m x 80 m with 100 stands (bikes for sale, sold at once
// and put back between steps) and 1,000 customers walking routes of six waypoints, the showroom open,
// choosing stands, thinking and offering; against DetourCrowd's own crowd updating the same agents on the
// same mesh (started where the visitors stand, walking the same routes) in the same run. The "ratio" counter
// is the scene's physics step over DetourCrowd's update.
#include "DetourReferenceCrowd.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/DelegatesManager.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/GameManager.h"
#include "game/floor/ObjectPool.h"
#include "game/visitors/AIController.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int VISITORS = 1000;
constexpr int STAND_ROWS = 10;
constexpr int STAND_COLUMNS = 10;
constexpr int WAYPOINTS = 300;
constexpr int ROUTE_POINTS = 6;
constexpr float HALF_X = 60.0f;
constexpr float HALF_Z = 40.0f;
constexpr double STEP = 0.02;
constexpr int WARM_UP_STEPS = 250;
// Long enough for customers to have reached their stands and sold there.
constexpr int SCENE_WARM_UP_STEPS = 2000;
constexpr float ARRIVED_SQUARED = 0.5f;
constexpr uint32_t SEED = 7;
constexpr int32_t PRICE = 1000;

using engine::GameObject;
using engine::Vec3;

// Stand footprints: a 10 x 10 grid, each with its stopping point 2 m in front (clear of the footprint).
Vec3 StandCentre(int row, int column) {
    return {-HALF_X + 12.0f * (static_cast<float>(column) + 0.5f), 0.0f,
            -HALF_Z + 8.0f * (static_cast<float>(row) + 0.5f)};
}

engine::AnimatorController StatesOnly() {
    engine::AnimatorController controller;
    engine::AnimatorLayer layer;
    layer.name = "Base";
    for (const char* state : {"Idle", "Walk", "Run", "Think", "Peek", "Hurt", "Attack"}) {
        engine::AnimatorState s;
        s.name = state;
        layer.states.push_back(s);
    }
    controller.parameters.push_back({"animSpeed", engine::AnimatorParameterType::Float, 1.0f});
    controller.layers.push_back(layer);
    return controller;
}

struct Showroom {
    engine::World world;
    engine::NavGeometry geometry;
    std::vector<BaseHandler*> stands;
    std::vector<AIController*> visitors;
    std::vector<GameObject*> waypoints;
    GameObject* bikes = nullptr;

    Showroom() {
        world.GetRandom().Seed(SEED);
        Build();
        // The registry exists once the batch has created it; stands are registered as placing does.
        for (BaseHandler* stand : stands) {
            GameManager::Instance->AddBaseToList(stand);
        }
    }

    void Build() {
        engine::World::Batch batch(world);
        GameObject& floor = world.CreateObject("Floor");
        auto* surface = floor.AddComponent<engine::NavMeshSurface>();
        surface->center = {0.0f, -0.1f, 0.0f};
        surface->size = {2.0f * HALF_X, 0.2f, 2.0f * HALF_Z};
        auto* ground = floor.AddComponent<engine::BoxCollider>();
        ground->center = surface->center;
        ground->size = surface->size;
        geometry.walkables.push_back({surface->center, surface->size * 0.5f});

        GameObject& registry = world.CreateObject("GameManager");
        registry.AddComponent<ObjectPool>();
        registry.AddComponent<GameManager>();
        bikes = &world.CreateObject("Bikes");
        for (int row = 0; row < STAND_ROWS; ++row) {
            for (int column = 0; column < STAND_COLUMNS; ++column) {
                AddStand(StandCentre(row, column));
            }
        }

        std::mt19937 random(SEED);
        std::uniform_real_distribution<float> x(-HALF_X + 2.0f, HALF_X - 2.0f);
        std::uniform_real_distribution<float> z(-HALF_Z + 2.0f, HALF_Z - 2.0f);
        // Waypoints between the stands' rows, so none is inside a footprint.
        for (int i = 0; i < WAYPOINTS; ++i) {
            const int gap = static_cast<int>(random() % STAND_ROWS);
            GameObject& point = world.CreateObject("W" + std::to_string(i));
            point.GetTransform().SetPosition(
                {x(random), 0.0f, -HALF_Z + 8.0f * static_cast<float>(gap) + 0.5f});
            waypoints.push_back(&point);
        }
        std::uniform_int_distribution<int> pick(0, WAYPOINTS - 1);
        for (int i = 0; i < VISITORS; ++i) {
            AddVisitor(i, {x(random), 0.0f, -HALF_Z + 8.0f * static_cast<float>(i % STAND_ROWS) + 0.5f},
                       random, pick);
        }
    }

    void AddStand(const Vec3& centre) {
        GameObject& object = world.CreateObject("Stand");
        object.GetTransform().SetPosition(centre);
        object.AddComponent<engine::SphereCollider>()->isTrigger = true;
        object.GetComponent<engine::SphereCollider>()->radius = 2.5f;
        auto* stand = object.AddComponent<BaseHandler>();
        GameObject& stop = world.CreateObject("Stop", &object.GetTransform());
        stop.GetTransform().SetLocalPosition({0.0f, 0.0f, -2.0f});
        stand->stoppingPosition = &stop;
        stand->carPlacement = &object;
        stand->carReference.carName = "Bike";
        stand->carReference.carPrice = PRICE;
        GameObject& footprint = world.CreateObject("Footprint", &object.GetTransform());
        auto* solid = footprint.AddComponent<engine::NavMeshSurface>();
        solid->walkable = false;
        solid->center = {0.0f, 0.5f, 0.0f};
        solid->size = {1.5f, 1.0f, 1.5f};
        geometry.obstacles.push_back({centre + solid->center, solid->size * 0.5f});
        stands.push_back(stand);
    }

    void AddVisitor(int i, const Vec3& at, std::mt19937& random, std::uniform_int_distribution<int>& pick) {
        GameObject& object = world.CreateObject("Visitor" + std::to_string(i));
        object.SetTag("AI");
        object.GetTransform().SetPosition(at);
        auto* body = object.AddComponent<engine::CapsuleCollider>();
        body->radius = 0.3f;
        body->height = 1.8f;
        body->center = {0.0f, 0.9f, 0.0f};
        object.AddComponent<engine::Rigidbody>();
        object.AddComponent<engine::NavMeshAgent>();
        object.AddComponent<engine::Animator>(StatesOnly());
        auto* visitor = object.AddComponent<AIController>();
        visitor->isUsingNavMesh = true;
        visitor->canDetectPlayer = false;
        visitor->type = AIType::Customer;
        visitor->state = AIStates::Patrol;
        visitor->isLoop = true;
        for (int p = 0; p < ROUTE_POINTS; ++p) {
            visitor->waypoints.emplace_back(waypoints[static_cast<size_t>(pick(random))]);
        }
        visitors.push_back(visitor);
    }

    // Sold bikes come back: every stand holds one for sale again, to be sold at once. Returns how many came
    // back.
    int Restock() {
        int sold = 0;
        for (BaseHandler* stand : stands) {
            if (!stand->isHadCarForSale) {
                ++sold;
                stand->placedCar = bikes;
                stand->SetCarPlaced(PRICE);
                GameManager::Instance->AddPurchasedCarToList(stand->carReference);
            }
            stand->canAutoSale = true;
        }
        return sold;
    }
};

// The same agents on DetourCrowd's own crowd, started where the visitors stand and walking their routes.
DetourReferenceCrowd BareCrowd(const engine::NavMesh& mesh, const Showroom& room) {
    std::vector<Vec3> starts;
    std::vector<std::vector<Vec3>> routes;
    std::vector<size_t> legs;
    for (const AIController* visitor : room.visitors) {
        starts.push_back(visitor->GetTransform().Position());
        std::vector<Vec3> route;
        for (const auto& point : visitor->waypoints) {
            route.push_back(point->GetTransform().Position());
        }
        routes.push_back(std::move(route));
        legs.push_back(static_cast<size_t>(visitor->currentWaypointIndex));
    }
    return DetourReferenceCrowd(mesh, starts, std::move(routes), std::move(legs),
                                room.visitors.front()->agent->Params(), std::sqrt(ARRIVED_SQUARED));
}

void BM_VisitorsPhysicsStep(benchmark::State& state) {
    // Built and warmed up once: the benchmark runs this function more than once.
    static Showroom& room = []() -> Showroom& {
        engine::Log().set_level(spdlog::level::err);
        static Showroom built;
        // Opened as the open button does it, after the registry's creation has closed the showroom.
        GameManager::IsShowroomOpen = true;
        DelegatesManager::ShowroomOpen(true);
        built.Restock();
        for (int step = 0; step < SCENE_WARM_UP_STEPS; ++step) {
            built.world.Step(STEP);
            built.Restock();
        }
        return built;
    }();
    if (!GameManager::IsShowroomOpen) {
        state.SkipWithError("the showroom is not open");
        return;
    }
    const std::unique_ptr<engine::NavMesh> mesh = engine::NavMeshBuilder().Build(room.geometry).mesh;
    DetourReferenceCrowd bare = BareCrowd(*mesh, room);
    for (int step = 0; step < WARM_UP_STEPS; ++step) {
        bare.Update(static_cast<float>(STEP));
        bare.Advance();
    }

    using Clock = std::chrono::steady_clock;
    double sceneSeconds = 0.0;
    double bareSeconds = 0.0;
    int sold = 0;
    double thinking = 0.0;
    double reserved = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        room.world.Step(STEP);
        const auto t1 = Clock::now();
        bare.Update(static_cast<float>(STEP));
        const auto t2 = Clock::now();
        bare.Advance();
        for (const AIController* visitor : room.visitors) {
            thinking += visitor->state == AIStates::MakeDecision;
        }
        for (const BaseHandler* stand : room.stands) {
            reserved += stand->isAssigned;
        }
        sold += room.Restock();
        const double mine = std::chrono::duration<double>(t1 - t0).count();
        sceneSeconds += mine;
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(mine);
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["visitors"] = static_cast<double>(room.visitors.size());
    state.counters["stands"] = static_cast<double>(room.stands.size());
    // Per measured step, on average: stands reserved by a customer, customers thinking at a stand.
    state.counters["reserved"] = reserved / steps;
    state.counters["thinking"] = thinking / steps;
    state.counters["sold"] = sold;
    state.counters["scene_ms"] = 1000.0 * sceneSeconds / steps;
    state.counters["detour_crowd_ms"] = 1000.0 * bareSeconds / steps;
    state.counters["ratio"] = sceneSeconds / bareSeconds;
}

} // namespace

BENCHMARK(BM_VisitorsPhysicsStep)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
