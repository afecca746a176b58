#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/core/DelegatesManager.h"
#include "game/core/GameSettingsData.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/GameManager.h"
#include "game/visitors/AIController.h"
#include "game/visitors/GameVisitorTypes.h"
#include "tests/game/floor/StandEntry.h"
#include "tests/support/TestWorld.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>

// Small showrooms for visitors: a walkable floor, waypoints, visitors made from scene data as a scene gives
// them, and the registry with stands when a test needs them.
class VisitorTestWorld : public engine::TestWorld {
public:
    static constexpr float FLOOR_SIZE = 60.0f;

    VisitorTestWorld() {
        RegisterGameVisitorTypes();
        GameManager::IsShowroomOpen = false;
    }
    void TearDown() override {
        engine::TestWorld::TearDown();
        GameManager::IsShowroomOpen = false;
        GameManager::Instance = nullptr;
    }

    // Walkable for agents and solid for rigid bodies.
    void Floor() {
        Build(R"({"name": "Floor", "components": [
            {"type": "NavMeshSurface", "center": [0, -0.1, 0], "size": [60, 0.2, 60]},
            {"type": "BoxCollider", "center": [0, -0.1, 0], "size": [60, 0.2, 60]}]})");
    }

    engine::GameObject& Spot(const std::string& name, const engine::Vec3& position, float yaw = 0.0f) {
        return Build(R"({"name": ")" + name + R"(", "position": )" + At(position) + R"(, "rotation": [0, )" +
                     std::to_string(yaw) + ", 0]}");
    }

    // Waypoints named W0, W1, ... in route order; the JSON list of their paths.
    std::string Route(const std::vector<engine::Vec3>& points) {
        std::string list = "[";
        for (size_t i = 0; i < points.size(); ++i) {
            const std::string name = "W" + std::to_string(routeNames_++);
            Spot(name, points[i]);
            list += (i ? ", \"" : "\"") + name + "\"";
        }
        return list + "]";
    }

    // A person with a body, an animator and the visitor component. With an agent it walks the mesh (the
    // rigid body kinematic), without one the rigid body walks it; `fields` adds to the visitor's fields.
    AIController& Visitor(const std::string& name, const engine::Vec3& position, const std::string& fields,
                          bool withAgent = true, const std::string& children = "[]") {
        const std::string agentPart = withAgent ? R"({"type": "NavMeshAgent"},)" : "";
        engine::GameObject& object = Build(R"({"name": ")" + name + R"(", "tag": "AI", "position": )" +
                                           At(position) + R"(, "components": [
            {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]},
            {"type": "Rigidbody"},)" + agentPart +
                                           R"(
            {"type": "Animator", "controllerAsset": "Visitor"},
            {"type": "AIController", "canDetectPlayer": false, "isUsingNavMesh": )" +
                                           (withAgent ? "true" : "false") + fields + R"(}],
            "children": )" + children + "}");
        return *object.GetComponent<AIController>();
    }

    // The registry, with a peeking spot for thieves.
    GameManager& Registry() {
        Spot("PeekSpot", {8.0f, 0.0f, 8.0f}, 90.0f);
        engine::GameObject& object = Build(R"({"name": "GameManager", "components": [
            {"type": "ObjectPool"}, {"type": "GameManager", "thiefPosition": "PeekSpot"}]})");
        return *object.GetComponent<GameManager>();
    }

    // The tests' stand with a priced vehicle for sale, registered with the registry.
    BaseHandler& Stand(const std::string& name, const engine::Vec3& position, int32_t price = 1000,
                       bool isUsedCar = false, bool isMaintained = false) {
        engine::GameObject& object = Build(StandEntry(name, name, position).dump());
        auto& stand = *object.GetComponent<BaseHandler>();
        stand.carReference.carName = "Bike";
        stand.carReference.carPrice = price;
        stand.carReference.isUsedCar = isUsedCar;
        stand.carReference.isMaintained = isMaintained;
        stand.placedCar = &Spot(name + "Bike", position);
        stand.SetCarPlaced(price);
        GameManager::Instance->AddBaseToList(&stand);
        GameManager::Instance->AddPurchasedCarToList(stand.carReference);
        return stand;
    }

    void OpenShowroom(bool open) {
        GameManager::IsShowroomOpen = open;
        DelegatesManager::ShowroomOpen(open);
    }

    // Steps frames until done() holds or `seconds` have passed; whether it held.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        const int frames = static_cast<int>(std::ceil(seconds / FrameTime()));
        for (int i = 0; i < frames; ++i) {
            if (done()) {
                return true;
            }
            StepFrames(1);
        }
        return done();
    }

    static float Flat(const engine::Vec3& a, const engine::Vec3& b) {
        return std::hypot(a.x - b.x, a.z - b.z);
    }
    static engine::Vec3 PositionOf(const engine::Component& c) { return c.GetTransform().Position(); }

    GameSettingsData& Settings() { return GameSettingsData::Instance(); }

private:
    int routeNames_ = 0;
};
