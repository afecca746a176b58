#pragma once

#include "tests/game/visitors/VisitorTestWorld.h"

#include <string>
#include <vector>

// A floor with the registry and its peeking spot, where thieves walk their routes past a guard's post.
class ThiefGuardWorld : public VisitorTestWorld {
protected:
    static constexpr double FRAME = 0.02;

    ThiefGuardWorld() {
        Floor();
        Registry();
    }

    // A thief on a route, its small detection volume on.
    AIController& Thief(const engine::Vec3& start, const std::vector<engine::Vec3>& route,
                        const std::string& name = "Thief") {
        return Visitor(name, start,
                       R"(, "aiType": "Thief", "state": "Patrol", "detectionCollider": ")" + name +
                           R"(/Detection", "waypoints": )" + Route(route),
                       true, R"([{"name": "Detection", "components": [
                {"type": "SphereCollider", "isTrigger": true, "radius": 1.0, "center": [0, 0.9, 0]}]}])");
    }
    // The guard at its post, turned by yaw: a wide detection volume (switched on by the guard itself) and a
    // striking volume in front of it.
    AIController& Guard(const engine::Vec3& post, float yaw, bool withAgent = true,
                        const std::string& name = "Guard") {
        AIController& guard =
            Visitor(name, post, R"(, "aiType": "Guard", "detectionCollider": ")" + name + R"(/Detection")",
                    withAgent, R"([
            {"name": "Detection", "active": false, "components": [
                {"type": "SphereCollider", "isTrigger": true, "radius": 3.0, "center": [0, 0.9, 0]}]},
            {"name": "Strike", "tag": "Guard", "position": [0, 1, 0.6], "components": [
                {"type": "SphereCollider", "isTrigger": true, "radius": 0.5}]}])");
        guard.GetTransform().SetEulerAngles({0, yaw, 0});
        return guard;
    }
    void HireGuard() { Settings().SetIsGuardHired(true); }

    static double Seconds(int frames) { return frames * FRAME; }
};
