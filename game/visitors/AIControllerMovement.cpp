// The visitor's movement primitives: the route, the arrival tests, the navigation agent, the rigid body,
// turning and the animation rule.
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/visitors/AIController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

using namespace VisitorTuning;

// --- the route -------------------------------------------------------------------------------------------

const std::vector<engine::Ref<engine::GameObject>>& AIController::Route() const {
    // currentWaypointIndex has meaning only within the list returned here, so whatever flips
    // closedHours_ must choose the index anew.
    return closedHours_ ? closedWaypoints : waypoints;
}

void AIController::FollowShowroomHours(bool isOpen) {
    // A visitor without closedWaypoints never counts as closed: at closing time it returns below,
    // keeping its index and direction on waypoints.
    const bool closed = !isOpen && !closedWaypoints.empty();
    if (closed == closedHours_) {
        return;
    }
    closedHours_ = closed;
    // The agent finds the way from the nearest waypoint's side of a wall through the door.
    isPingPong = false;
    // The two lists can differ in length and place, so the old index cannot carry over.
    // GetClosestIndex throws on an empty list, hence the fallback to 0.
    currentWaypointIndex = Route().empty() ? 0 : GetClosestIndex(Position(), Route());
}

void AIController::ChangeWaypointIndex() {
    const int32_t n = static_cast<int32_t>(Route().size());
    // An empty route ends here as well, since index 0 is not below n = 0. The code below can
    // therefore count on at least one waypoint.
    if (state != AIStates::Patrol || currentWaypointIndex >= n) {
        return;
    }
    const bool random = isRandomWaypointOnReachingCurrentWaypoint;
    // Without looping or random choice, a route of four is walked 0, 1, 2, 3, then the step to 4
    // sets isPingPong and holds the index at 3. The next calls give 2, 1, 0, and reaching 0 clears
    // the flag, so the call after that gives 1 again. With random choice both directions draw the
    // same way and the flag makes no difference.
    if (isPingPong) {
        // Held at 0, so a route of one waypoint stays on it instead of walking off the front.
        currentWaypointIndex =
            random ? GetWorld().GetRandom().Range(0, n) : std::max(0, currentWaypointIndex - 1);
        if (currentWaypointIndex == 0 && !random) {
            isPingPong = false;
        }
        return;
    }
    currentWaypointIndex = random ? GetWorld().GetRandom().Range(0, n) : currentWaypointIndex + 1;
    if (!random && currentWaypointIndex == n) {
        if (isLoop) {
            currentWaypointIndex = 0;
        } else {
            // Turn back at the last waypoint and head back down the route.
            isPingPong = true;
            currentWaypointIndex = n - 1;
        }
    }
}

int32_t AIController::GetClosestIndex(const engine::Vec3& vector,
                                      const std::vector<engine::Ref<engine::GameObject>>& otherTransforms) {
    // Callers test for an empty route first, so that a visitor without waypoints does not raise
    // this during play.
    if (otherTransforms.empty()) {
        throw std::invalid_argument("The list of other Transforms is empty");
    }
    const auto distanceTo = [&](size_t i) {
        const engine::GameObject* object = otherTransforms[i].Get();
        // Infinity loses every strict comparison below, so a waypoint that is gone is passed over.
        // If all are gone, index 0 is returned and its object is still null.
        return object ? glm::distance(vector, object->GetTransform().Position())
                      : std::numeric_limits<float>::infinity();
    };
    int32_t best = 0;
    float bestDistance = distanceTo(0);
    // Counting down with a strict comparison settles ties: distances 5, 3, 3 give index 2, while
    // 3, 3, 3 give index 0. With one element i starts at 0 and the loop is skipped; stopping at 1
    // also keeps the unsigned i from wrapping below zero.
    for (size_t i = otherTransforms.size() - 1; i >= 1; --i) {
        if (const float d = distanceTo(i); d < bestDistance) {
            bestDistance = d;
            best = static_cast<int32_t>(i);
        }
    }
    return best;
}

// The index and the flags are set before ChangeState, so that anything the change of state reads
// already describes the way back. With an empty route the index is left as it was.
void AIController::BackToPatrol() {
    isReturningFromChase = true;
    if (Route().empty()) {
        engine::Log().warn("{}: has no waypoints to return to; it patrols where it stands",
                           GetGameObject().Path());
    } else {
        currentWaypointIndex = GetClosestIndex(Position(), Route());
    }
    isPlayerFound = false;
    ChangeState(AIStates::Patrol);
}

engine::GameObject* AIController::CurrentWaypoint() {
    const std::vector<engine::Ref<engine::GameObject>>& route = Route();
    engine::GameObject* waypoint =
        currentWaypointIndex >= 0 && static_cast<size_t>(currentWaypointIndex) < route.size()
            ? route[static_cast<size_t>(currentWaypointIndex)].Get()
            : nullptr;
    if (!waypoint && !missingWaypointLogged_) {
        engine::Log().warn("{}: has no waypoint {} (its route holds {}); it does not walk its route",
                           GetGameObject().Path(), currentWaypointIndex, route.size());
    }
    // The flag follows the latest lookup: a run of failures is logged once, and finding a waypoint
    // arms the warning again for a later loss.
    missingWaypointLogged_ = !waypoint;
    return waypoint;
}

// --- arrival ---------------------------------------------------------------------------------------------

void AIController::UpdateHeightCondition(const engine::GameObject* waypoint) {
    // With heightIgnore at 1.5, a waypoint 1.2 higher is measured on the level only, while one 2.0
    // higher adds 4.0 to the squared distance. A null waypoint gives false, so height counts.
    heightCondition =
        waypoint && std::abs(Position().y - waypoint->GetTransform().Position().y) < heightIgnore;
}

// Reads heightCondition as UpdateHeightCondition last left it, so that must have run for the same
// spot beforehand. spot is dereferenced untested and must not be null; threshold is a squared
// distance.
bool AIController::Reached(const engine::GameObject* spot, float threshold) const {
    return Vector3Equals(Position(), spot->GetTransform().Position(), threshold, heightCondition);
}

bool AIController::Vector3Equals(const engine::Vec3& first, const engine::Vec3& second, float val,
                                 bool ignoreYPosition) {
    engine::Vec3 difference = first - second;
    if (ignoreYPosition) {
        difference.y = 0.0f;
    }
    // val is compared with the square, which spares a root: 0.5 means within about 0.71 units, not
    // 0.5. The test is strict, so a val of 0 is never met, even by equal points.
    return glm::dot(difference, difference) < val;
}

// --- the navigation agent --------------------------------------------------------------------------------

void AIController::SetNavMeshTarget(const engine::Vec3& target) {
    engine::NavMeshAgent* navAgent = agent.Get();
    // The flag is needed beside the stored vector, because the origin is both its initial value
    // and a possible goal.
    if (!navAgent || (hasSentDestination_ && sentDestination_ == target)) {
        return;
    }
    // An agent off the mesh keeps the destination for when it is on one, so it counts as sent.
    navAgent->SetDestination(target);
    sentDestination_ = target;
    hasSentDestination_ = true;
}

void AIController::SetNavMeshSpeed(float speed) {
    if (engine::NavMeshAgent* navAgent = agent.Get(); navAgent && navAgent->speed != speed) {
        navAgent->speed = speed;
    }
}

void AIController::SetAgentStoppingDistance(float value) {
    if (engine::NavMeshAgent* navAgent = agent.Get(); navAgent && navAgent->stoppingDistance != value) {
        navAgent->stoppingDistance = value;
    }
}

void AIController::SetSetNavMeshRotation() {
    const engine::NavMeshAgent* navAgent = agent.Get();
    if (!navAgent) {
        return;
    }
    const engine::Vec3 velocity = navAgent->Velocity();
    // Normalizing a zero velocity would give an invalid rotation, so a standing agent keeps the
    // facing it has.
    if (glm::dot(velocity, velocity) > std::numeric_limits<float>::denorm_min()) {
        GetTransform().SetRotation(engine::LookRotation(glm::normalize(velocity)));
    }
}

void AIController::ReleaseAgent() {
    if (engine::NavMeshAgent* navAgent = agent.Get()) {
        navAgent->isStopped = false;
    }
}

void AIController::StopAgent() {
    // Stopping depends on isUsingNavMesh, whereas ReleaseAgent clears the stop for any agent, so a
    // release works even after that switch was turned off.
    if (engine::NavMeshAgent* navAgent = agent.Get(); navAgent && isUsingNavMesh) {
        navAgent->isStopped = true;
    }
}

void AIController::Repath() {
    engine::NavMeshAgent* navAgent = agent.Get();
    if (!navAgent) {
        return;
    }
    navAgent->autoRepath = false;
    navAgent->ResetPath();
    navAgent->autoRepath = true;
    // The path is gone, so the remembered goal must be forgotten too. Otherwise SetNavMeshTarget
    // would take the same target for already sent and the agent would be left without a path.
    hasSentDestination_ = false;
}

// --- the rigid body --------------------------------------------------------------------------------------

void AIController::Movement(float speed) {
    if (engine::Rigidbody* body = rb.Get()) {
        // The whole velocity is replaced, including any fall speed built up so far. At speed 2 the
        // body moves 2 forward and 1 down per second; it goes where it faces, so turning is what
        // steers it.
        body->velocity = GetTransform().Forward() * speed + engine::Vec3(0.0f, -0.5f * speed, 0.0f);
    }
}

void AIController::StopBody() {
    if (engine::Rigidbody* body = rb.Get()) {
        body->velocity = engine::Vec3(0.0f);
    }
}

// --- turning ---------------------------------------------------------------------------------------------

namespace {
// The facing goal towards target; false when the target is where the visitor stands.
bool FacingGoal(const engine::Vec3& from, const engine::Vec3& target, bool ignoreYPosition,
                engine::Quat& goal) {
    // Lifting the target to the visitor's own height keeps the direction level, so the body turns
    // without tilting up or down.
    engine::Vec3 direction = (ignoreYPosition ? engine::Vec3(target.x, from.y, target.z) : target) - from;
    // The limit applies to the squared length, about 0.00035 units of distance. On false, goal is
    // left untouched and the callers do not turn at all.
    if (glm::dot(direction, direction) <= std::numeric_limits<float>::epsilon()) {
        return false;
    }
    goal = engine::LookRotation(glm::normalize(direction));
    return true;
}
} // namespace

void AIController::RotateTowards(const engine::GameObject& target, float speed, bool ignoreYPosition) {
    engine::Transform& transform = GetTransform();
    if (FacingGoal(transform.Position(), target.GetTransform().Position(), ignoreYPosition, targetRotation)) {
        // The angle is scaled by the step: 100 degrees per second over a step of 0.02 s turns at
        // most 2 degrees.
        transform.SetRotation(
            engine::RotateTowards(transform.Rotation(), targetRotation, speed * StepTime()));
    }
}

void AIController::RotateLerp(const engine::GameObject& target, float speed, bool ignoreYPosition) {
    engine::Transform& transform = GetTransform();
    if (FacingGoal(transform.Position(), target.GetTransform().Position(), ignoreYPosition, targetRotation)) {
        // Each step covers a share of the angle still left, so the turn slows as it nears the
        // goal: speed 5 with a step of 0.02 s covers a tenth. The clamp keeps a long step from
        // turning past the target.
        transform.SetRotation(
            engine::Slerp(transform.Rotation(), targetRotation, engine::Clamp01(speed * StepTime())));
    }
}

// --- animation -------------------------------------------------------------------------------------------

void AIController::PlayAnimation(std::string_view animName) {
    engine::Animator* animator = anim.Get();
    if (!animator) {
        return;
    }
    // Set on every call, even when the animation is already playing, so the flag always matches
    // the name asked for. Without an agent the animator's own setting stands.
    if (agent) {
        // Standing motions move the body themselves; walking and running are the agent's.
        animator->applyRootMotion = animName == idle_Anim || animName == decision_Anim ||
                                    animName == peek_Anim || animName == attack_Anim;
    }
    // States ask for their animation again and again; without this test each call would issue Play
    // anew instead of letting the motion run on.
    if (animator->CurrentStateName(ANIM_LAYER_INDEX) != animName) {
        animator->Play(animName, ANIM_LAYER_INDEX, animNormalizeTime);
    }
}

void AIController::ChangeAnimSpeed(float speed) {
    if (engine::Animator* animator = anim.Get(); animator && animator->GetFloat(anim_Speed) != speed) {
        animator->SetFloat(anim_Speed, speed);
    }
}

// --- small reads -----------------------------------------------------------------------------------------

float AIController::StepTime() const {
    return static_cast<float>(GetWorld().GetTime().deltaTime);
}

engine::Vec3 AIController::Position() const {
    return GetTransform().Position();
}
