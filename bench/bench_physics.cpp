// Physics step: 1,000 moving trigger spheres among 200 static boxes, once through the scene's components and
// once on the bare physics world, so the component layer's share can be read off. Then a character standing
// on the floor among walkers, as the dealership's player mostly does, beside one walking.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int SPHERES = 1000;
constexpr int BOXES = 200;
constexpr float AREA = 60.0f;
constexpr float SPHERE_RADIUS = 0.5f;
constexpr float STEP = 0.02f;
constexpr uint32_t SEED = 42;

struct Layout {
    std::vector<glm::vec3> boxCentres;
    std::vector<glm::vec3> boxSizes;
    std::vector<glm::vec3> orbitCentres;
    std::vector<float> orbitPhases;
};

Layout MakeLayout() {
    std::mt19937 random(SEED);
    std::uniform_real_distribution<float> across(-0.5f * AREA, 0.5f * AREA);
    std::uniform_real_distribution<float> size(1.0f, 3.0f);
    std::uniform_real_distribution<float> phase(0.0f, 6.2831853f);
    Layout layout;
    for (int i = 0; i < BOXES; ++i) {
        layout.boxCentres.push_back({across(random), 1.0f, across(random)});
        layout.boxSizes.push_back({size(random), 2.0f, size(random)});
    }
    for (int i = 0; i < SPHERES; ++i) {
        layout.orbitCentres.push_back({across(random), 1.0f, across(random)});
        layout.orbitPhases.push_back(phase(random));
    }
    return layout;
}

// Circles of 2 m at about 3 m/s: every sphere keeps meeting boxes and other spheres.
glm::vec3 OrbitPoint(const glm::vec3& centre, float phase, float time) {
    const float angle = phase + 1.5f * time;
    return centre + 2.0f * glm::vec3{std::cos(angle), 0.0f, std::sin(angle)};
}

class Orbiter : public engine::Component {
public:
    Orbiter(glm::vec3 centre, float phase) : centre_(centre), phase_(phase) {}

protected:
    void OnPhysicsStep() override {
        const auto time = static_cast<float>(GetWorld().GetTime().fixedTime);
        GetTransform().SetPosition(OrbitPoint(centre_, phase_, time));
    }

private:
    glm::vec3 centre_;
    float phase_;
};

// One frame of exactly one physics step per iteration: movement calls, integration, trigger moments.
void BM_PhysicsStepScene(benchmark::State& state) {
    const Layout layout = MakeLayout();
    engine::World world;
    for (int i = 0; i < BOXES; ++i) {
        engine::GameObject& box = world.CreateObject("Box" + std::to_string(i));
        box.GetTransform().SetPosition(layout.boxCentres[i]);
        box.AddComponent<engine::BoxCollider>()->size = layout.boxSizes[i];
    }
    for (int i = 0; i < SPHERES; ++i) {
        engine::GameObject& sphere = world.CreateObject("Sphere" + std::to_string(i));
        sphere.GetTransform().SetPosition(OrbitPoint(layout.orbitCentres[i], layout.orbitPhases[i], 0.0f));
        sphere.AddComponent<engine::Rigidbody>()->isKinematic = true;
        auto* collider = sphere.AddComponent<engine::SphereCollider>();
        collider->radius = SPHERE_RADIUS;
        collider->isTrigger = true;
        sphere.AddComponent<Orbiter>(layout.orbitCentres[i], layout.orbitPhases[i]);
    }
    world.Step(STEP);
    const engine::PhysicsWorld& bodies = world.System<engine::PhysicsSystem>().Bodies();
    size_t contacts = 0;
    for (auto _ : state) {
        world.Step(STEP);
        contacts += bodies.Staying().size();
    }
    state.counters["contacts_per_step"] =
        static_cast<double>(contacts) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsStepScene)->Unit(benchmark::kMillisecond);

// The same motion on the physics world alone: placing the bodies, then taking the contacts.
void BM_PhysicsStepBareWorld(benchmark::State& state) {
    const Layout layout = MakeLayout();
    engine::PhysicsWorld world;
    for (int i = 0; i < BOXES; ++i) {
        engine::BodyDesc desc;
        desc.shape = engine::BoxShape{0.5f * layout.boxSizes[i]};
        desc.position = layout.boxCentres[i];
        world.CreateBody(desc);
    }
    std::vector<engine::BodyId> spheres;
    for (int i = 0; i < SPHERES; ++i) {
        engine::BodyDesc desc;
        desc.shape = engine::SphereShape{SPHERE_RADIUS};
        desc.kind = engine::BodyKind::Kinematic;
        desc.trigger = true;
        desc.position = OrbitPoint(layout.orbitCentres[i], layout.orbitPhases[i], 0.0f);
        spheres.push_back(world.CreateBody(desc));
    }
    const glm::quat identity{1.0f, 0.0f, 0.0f, 0.0f};
    float time = 0.0f;
    size_t contacts = 0;
    for (auto _ : state) {
        time += STEP;
        for (int i = 0; i < SPHERES; ++i) {
            world.SetTransform(spheres[i], OrbitPoint(layout.orbitCentres[i], layout.orbitPhases[i], time),
                               identity);
        }
        world.Step(STEP);
        contacts += world.Staying().size();
    }
    state.counters["contacts_per_step"] =
        static_cast<double>(contacts) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsStepBareWorld)->Unit(benchmark::kMillisecond);

constexpr int WALKERS = 20;
constexpr float CHARACTER_HEIGHT = 1.8f;
constexpr float CHARACTER_RADIUS = 0.3f;

// Moves its character every physics step as a rig does: its walking velocity (to and fro, turning every
// two seconds) plus the weight that keeps it on the floor.
class Walk : public engine::Component {
public:
    explicit Walk(glm::vec3 velocity) : velocity_(velocity) {}

protected:
    void OnPhysicsStep() override {
        const auto time = static_cast<float>(GetWorld().GetTime().fixedTime);
        const float way = std::fmod(time, 4.0f) < 2.0f ? 1.0f : -1.0f;
        GetGameObject().GetComponent<engine::CharacterMover>()->Move((way * velocity_ + glm::vec3{0, -1, 0}) *
                                                                     STEP);
    }

private:
    glm::vec3 velocity_;
};

void AddCapsule(engine::GameObject& object) {
    auto* capsule = object.AddComponent<engine::CapsuleCollider>();
    capsule->radius = CHARACTER_RADIUS;
    capsule->height = CHARACTER_HEIGHT;
    capsule->center = {0, 0.5f * CHARACTER_HEIGHT, 0};
}

// One character on a floor among the 200 boxes and 20 walkers circling (kinematic capsules, one of them now
// and then near it), one physics step per iteration; range(0) is its walking speed in cm/s.
void BM_CharacterAmongWalkers(benchmark::State& state) {
    const Layout layout = MakeLayout();
    engine::World world;
    engine::GameObject& floor = world.CreateObject("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<engine::BoxCollider>()->size = {2 * AREA, 1, 2 * AREA};
    for (int i = 0; i < BOXES; ++i) {
        engine::GameObject& box = world.CreateObject("Box" + std::to_string(i));
        box.GetTransform().SetPosition(layout.boxCentres[i]);
        box.AddComponent<engine::BoxCollider>()->size = layout.boxSizes[i];
    }
    for (int i = 0; i < WALKERS; ++i) {
        engine::GameObject& walker = world.CreateObject("Walker" + std::to_string(i));
        const glm::vec3 centre = i == 0 ? glm::vec3{0, 0, 2.5f} : layout.orbitCentres[i] * glm::vec3{1, 0, 1};
        walker.GetTransform().SetPosition(OrbitPoint(centre, layout.orbitPhases[i], 0.0f));
        walker.AddComponent<engine::Rigidbody>()->isKinematic = true;
        AddCapsule(walker);
        walker.AddComponent<Orbiter>(centre, layout.orbitPhases[i]);
    }
    engine::GameObject& character = world.CreateObject("Character");
    character.GetTransform().SetPosition({0, 0.02f, 0});
    AddCapsule(character);
    character.AddComponent<engine::CharacterMover>();
    character.AddComponent<Walk>(glm::vec3{0.01f * static_cast<float>(state.range(0)), 0, 0});
    world.Step(STEP);
    for (auto _ : state) {
        world.Step(STEP);
    }
}
BENCHMARK(BM_CharacterAmongWalkers)->Arg(0)->Arg(150)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
