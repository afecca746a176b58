/*
 * Moves the player's rig into or out of a trigger volume for the enter and leave lines. Both share
 * Walk, which finds the target's trigger and the rig, works out a new place on the ground plane,
 * moves the rig and passes its transform to physics. It then runs frames until a physics step has
 * been taken, so the contacts have been worked out before the next script line.
 */
#include "app/showroom/WalkScriptCommands.h"

#include "app/showroom/ScriptTargets.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/script/ScriptDriver.h"

#include <glm/gtx/norm.hpp>
#include <string>
#include <variant>
#include <vector>

namespace {

using Words = std::vector<std::string>;

constexpr const char* PLAYER_TAG = "Player";
// Clearance between the rig and the volume's bounds when it steps out.
constexpr float LEAVE_MARGIN = 0.25f;

// A distance from the shape's centre, used to keep two shapes apart whichever way they are turned.
float BoundingRadius(const engine::Shape& shape) {
    return std::visit(
        [](const auto& s) -> float {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, engine::BoxShape>) {
                // The distance from the centre to a corner: half extents of 1, 2 and 2 give 3.
                return glm::length(s.halfExtents);
            } else if constexpr (std::is_same_v<S, engine::SphereShape>) {
                return s.radius;
            } else {
                return 0.5f * s.height;
            }
        },
        shape);
}

// Takes the first trigger that is enabled; solid and disabled colliders on the same object are
// passed over.
engine::Collider* TriggerOn(engine::GameObject& object) {
    for (engine::Collider* c : object.GetComponents<engine::Collider>()) {
        if (c->isTrigger && c->IsActiveAndEnabled()) {
            return c;
        }
    }
    return nullptr;
}

// Frames until at least one physics step has run, so contacts are taken with the rig in its new place.
bool UntilPhysicsStep(engine::ScriptDriver& driver, engine::World& world, std::string& error) {
    const int64_t before = world.GetTime().physicsStepCount;
    // A frame can be shorter than a physics step, so it may take several before the count changes.
    while (world.GetTime().physicsStepCount == before) {
        if (!driver.RunLine("frames 1", error)) {
            return false;
        }
        // With time stopped the step count would not move, and the loop would not end without this
        // test.
        if (world.GetTime().timeScale <= 0.0) {
            error = "the game is paused (time scale 0), so no physics step can see the move";
            return false;
        }
    }
    return true;
}

bool Walk(engine::ScriptDriver& driver, engine::World& world, const Words& words, bool inside,
          std::string& error) {
    if (words.size() != 1) {
        error = inside ? "usage: enter TARGET" : "usage: leave TARGET";
        return false;
    }
    engine::GameObject* target = ResolveObjectTarget(driver, world, words[0], error);
    if (!target) {
        return false;
    }
    engine::Collider* trigger = TriggerOn(*target);
    if (!trigger) {
        error = "'" + target->Path() + "' has no active trigger volume";
        return false;
    }
    engine::GameObject* player = world.FindWithTag(PLAYER_TAG);
    if (!player) {
        error = "no active object is tagged Player";
        return false;
    }
    engine::Transform& volume = target->GetTransform();
    engine::Transform& rig = player->GetTransform();
    // The trigger's centre is an offset in the object's own space, so it is brought into world
    // space before it is compared with the rig.
    const glm::vec3 center = volume.TransformPoint(trigger->center);
    // Starts from the rig's own position, so its height stays as it is in both directions.
    glm::vec3 place = rig.Position();
    if (inside) {
        place.x = center.x;
        place.z = center.z;
    } else {
        glm::vec3 away = rig.Position() - center;
        away.y = 0.0f;
        // A rig standing at the centre has no side to leave by, and normalizing a zero vector
        // gives no valid direction, so it leaves along positive X.
        away = glm::length2(away) > 1e-6f ? glm::normalize(away) : glm::vec3(1.0f, 0.0f, 0.0f);
        float reach = BoundingRadius(trigger->WorldShape(volume.LossyScale())) + LEAVE_MARGIN;
        // Adds the rig's own size if it has a solid collider. A volume radius of 3, the margin of
        // 0.25 and a body radius of 1 put the rig 4.25 from the centre.
        if (engine::Collider* body = engine::Collider::FirstSolid(*player)) {
            reach += BoundingRadius(body->WorldShape(rig.LossyScale()));
        }
        place.x = center.x + away.x * reach;
        place.z = center.z + away.z * reach;
    }
    rig.SetPosition(place);
    // Passes the new position to physics before the frames run, so the next step works with it.
    world.System<engine::PhysicsSystem>().SyncTransforms();
    return UntilPhysicsStep(driver, world, error);
}

} // namespace

void AddWalkScriptCommands(engine::ScriptDriver& driver, engine::World& world) {
    driver.AddCommand("enter", [&driver, &world](const Words& words, const std::string&, std::string& error) {
        return Walk(driver, world, words, true, error);
    });
    driver.AddCommand("leave", [&driver, &world](const Words& words, const std::string&, std::string& error) {
        return Walk(driver, world, words, false, error);
    });
}
