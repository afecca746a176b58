// Thieves and the guard: choosing a stand or the peeking spot, peeking, being caught, hurt and running away;
// the guard's chase, strikes and return to its post; the trigger contacts between visitors.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameSettingsData.h"
#include "game/core/SecurityGuard.h"
#include "game/core/Strings.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/GameManager.h"
#include "game/visitors/AIController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

using namespace VisitorTuning;

namespace {

// Beside the thief's right hand, pointing the way it walks.
constexpr engine::Vec3 LOOT_OFFSET{0.65f, 0.0f, 0.15f};

// What the player sees of an object and its active parts: placements and meshes only, nothing that would
// be saved, sold or driven.
void CopyLook(engine::World& world, const engine::Transform& from, engine::Transform& to) {
    if (const auto* mesh = from.GetGameObject().GetComponent<engine::MeshRenderer>()) {
        auto* copy = to.GetGameObject().AddComponent<engine::MeshRenderer>();
        copy->shape = mesh->shape;
        copy->material = mesh->material;
        copy->center = mesh->center;
        copy->size = mesh->size;
        copy->castShadows = mesh->castShadows;
    }
    for (const engine::Transform* child : from.Children()) {
        if (!child->GetGameObject().ActiveSelf()) {
            continue;
        }
        engine::Transform& part = world.CreateObject(child->GetGameObject().Name(), &to).GetTransform();
        part.SetLocalPosition(child->LocalPosition());
        part.SetLocalRotation(child->LocalRotation());
        part.SetLocalScale(child->LocalScale());
        CopyLook(world, *child, part);
    }
}

} // namespace

// --- the thief -------------------------------------------------------------------------------------------

void AIController::ChooseTheftTarget() {
    GameManager& registry = *GameManager::Instance;
    if (GameSettingsData::Instance().IsGuardHired()) {
        if (!isJustVisited) {
            buyingPosition = registry.thiefPosition;
        }
    } else if (registry.CheckForCarAvailableForTheft() && !isJustVisited) {
        baseHandler = registry.GetCarBaseTheft();
        buyingPosition = registry.CarTheftPosition();
    }
}

void AIController::ThiefArrived() {
    if (GameSettingsData::Instance().IsGuardHired()) {
        ChangeState(AIStates::Peeking);
        return;
    }
    // The stand took the vehicle when the thief walked into it; the thief walks on.
    StartThiefCoolDown();
    buyingPosition.Reset();
}

// The visit is over: keeping the stand as its goal would send the thief back to it, cool-down or not, as
// soon as the stand holds a vehicle again.
void AIController::CarTheft() {
    StartThiefCoolDown();
    buyingPosition.Reset();
    baseHandler.Reset();
}

void AIController::CarryAway(const engine::GameObject& bike) {
    DropLoot();
    engine::GameObject& carried = GetWorld().CreateObject("StolenBike", &GetTransform());
    carried.GetTransform().SetLocalPosition(LOOT_OFFSET);
    CopyLook(GetWorld(), bike.GetTransform(), carried.GetTransform());
    loot = &carried;
}

void AIController::DropLoot() {
    if (engine::GameObject* carried = loot.Get()) {
        GetWorld().Destroy(*carried);
    }
    loot.Reset();
}

void AIController::Peeking() {
    PlayAnimation(peek_Anim);
    StopBody();
    if (const engine::GameObject* spot = buyingPosition.Get()) {
        GetTransform().SetRotation(spot->GetTransform().Rotation());
    }
    peekingTimer += StepTime();
    if (peekingTimer >= timeToTakePeeking && !peeked) {
        peeked = true;
        StartThiefCoolDown();
        buyingPosition.Reset();
        ChangeState(AIStates::Patrol);
    }
}

// Any kind but the guard: a thief caught just before the showroom closes has become a passer-by, and still
// has to get up and leave.
void AIController::GetHurt() {
    if (type == AIType::Guard) {
        return;
    }
    if (const engine::GameObject* target = playerTarget.Get()) {
        RotateLerp(*target, runRotationSpeed, true);
    }
    hitTimer += StepTime();
    if (hitTimer >= timeToTakePeeking) {
        buyingPosition.Reset();
        ChangeState(AIStates::RunAway);
        hitTimer = 0.0f;
        // Its next waypoint may lie a few steps away: it runs for one out of the guard's reach.
        const engine::GameObject* caughtBy = playerTarget.Get();
        const AIController* guard = caughtBy ? caughtBy->GetComponent<AIController>() : nullptr;
        if (const int32_t escape = guard ? EscapeWaypoint(*guard) : -1; escape >= 0) {
            currentWaypointIndex = escape;
        }
    }
}

int32_t AIController::EscapeWaypoint(const AIController& guard) const {
    const engine::Vec3 from = guard.Position();
    const std::vector<engine::Ref<engine::GameObject>>& route = Route();
    const auto distanceFromGuard = [&](size_t i) {
        const engine::GameObject* waypoint = route[i].Get();
        return waypoint ? glm::distance(waypoint->GetTransform().Position(), from) : -1.0f;
    };
    if (currentWaypointIndex >= 0 && static_cast<size_t>(currentWaypointIndex) < route.size() &&
        distanceFromGuard(static_cast<size_t>(currentWaypointIndex)) > guard.playerChaseRange) {
        return currentWaypointIndex;
    }
    int32_t best = -1;
    float bestDistance = -1.0f;
    for (size_t i = 0; i < route.size(); ++i) {
        if (const float d = distanceFromGuard(i); d > bestDistance) {
            best = static_cast<int32_t>(i);
            bestDistance = d;
        }
    }
    return best;
}

void AIController::RunAway() {
    if (type == AIType::Guard) {
        return;
    }
    engine::GameObject* waypoint = CurrentWaypoint();
    UpdateHeightCondition(waypoint);
    PlayAnimation(run_Anim);
    if (waypoint) {
        RunTowards(*waypoint, RUN_AWAY_SPEED_FACTOR * navMeshRunningSpeed, navMeshStoppingDistance);
    } else {
        StopBody();
    }
    // Without a route there is nowhere to run to: it has got away where it stands. Its cool-down takes it
    // off the job, which also ends any chase still after it.
    if (!waypoint ||
        Vector3Equals(Position(), ReachablePoint(*waypoint), WAYPOINT_REACHED, heightCondition)) {
        playerTarget.Reset();
        ChangeState(AIStates::Patrol);
        StartThiefCoolDown();
    }
}

engine::Vec3 AIController::ReachablePoint(const engine::GameObject& waypoint) {
    const engine::Vec3 point = waypoint.GetTransform().Position();
    engine::NavMesh* mesh = isUsingNavMesh ? GetWorld().System<engine::NavigationSystem>().Mesh() : nullptr;
    if (!mesh) {
        return point;
    }
    // The boxes the agent's own destination is snapped within: near first, then wide. A point found on
    // another floor is no stand-in: that waypoint is not reached from this one.
    for (const float reach : {engine::NavMesh::SNAP_NEAR.x, engine::NavMesh::SNAP_FAR.x}) {
        if (const std::optional<engine::Vec3> snapped = mesh->SamplePosition(point, reach)) {
            return std::abs(snapped->y - point.y) < heightIgnore ? *snapped : point;
        }
    }
    return point;
}

bool AIController::IsThiefAtWork() const {
    return type == AIType::Thief && !isJustVisited;
}

void AIController::StartThiefCoolDown() {
    isJustVisited = true;
    StopSequence(thiefCoolDown);
    thiefCoolDown = StartSequence(DelayThiefVisit());
}

engine::Sequence AIController::DelayThiefVisit() {
    co_await wait_Peeking;
    // Got away with it: the bike is gone for good.
    DropLoot();
    isJustVisited = false;
    peeked = false;
    peekingTimer = 0.0f;
}

// --- the guard -------------------------------------------------------------------------------------------

void AIController::CanChase(bool chase) {
    if (chase && !isPlayerFound) {
        if (engine::AudioSource* whistle = chaseSound.Get(); whistle && whistle->IsActiveAndEnabled()) {
            whistle->Play();
        }
    }
    isPlayerFound = chase;
    ChangeState(chase ? AIStates::Chase : AIStates::Patrol);
}

void AIController::SetGuardAbilities(const GuardAbilities& abilities) {
    navMeshRunningSpeed = abilities.runSpeed;
    strikeInterval = abilities.strikeInterval;
    engine::GameObject* detection = detectionCollider.Get();
    if (auto* sight = detection ? detection->GetComponent<engine::SphereCollider>() : nullptr) {
        sight->radius = abilities.sightRange;
    } else {
        engine::Log().warn("{}: has no round detection volume; it sees as far as it did",
                           GetGameObject().Path());
    }
}

void AIController::StartChase(engine::GameObject& target) {
    playerTarget = &target;
    CanChase(true);
}

bool AIController::ChaseIsOver(const engine::GameObject* target) const {
    const AIController* thief = target ? target->GetComponent<AIController>() : nullptr;
    return !thief || !thief->IsThiefAtWork() || !GameManager::IsShowroomOpen ||
           playerDistance > playerChaseRange;
}

void AIController::GiveUpChase() {
    playerTarget.Reset();
    isAttacking = false;
    caughtNStop = false;
    ChangeState(AIStates::BackToGate);
}

bool AIController::IsAttacking() const {
    const engine::Animator* animator = anim.Get();
    return animator && animator->CurrentStateName(ANIM_LAYER_INDEX) == attack_Anim;
}

engine::Vec3 AIController::TargetPosition(const engine::GameObject& target) const {
    engine::Vec3 at = target.GetTransform().Position();
    if (!isUsingNavMesh) {
        at.y = Position().y;
    }
    return at;
}

void AIController::RunTowards(const engine::GameObject& target, float agentSpeed,
                              float agentStoppingDistance) {
    if (isUsingNavMesh) {
        ReleaseAgent();
        SetAgentStoppingDistance(agentStoppingDistance);
        SetNavMeshSpeed(agentSpeed);
        SetNavMeshTarget(target.GetTransform().Position());
        SetSetNavMeshRotation();
    } else {
        Movement(runSpeed);
        ChangeAnimSpeed(runSpeedMultiplier);
        RotateLerp(target, runRotationSpeed, true);
    }
}

void AIController::ChaseState() {
    const engine::GameObject* target = playerTarget.Get();
    if (target) {
        if (isUsingNavMesh) {
            ReleaseAgent();
        }
        playerPos = TargetPosition(*target);
        playerDistance = glm::distance(Position(), playerPos);
    }
    // A chase that went on after closing, or after the thief got away, left the post empty all day.
    if (ChaseIsOver(target)) {
        GiveUpChase();
        return;
    }
    if (!caughtNStop) {
        PlayAnimation(run_Anim);
    }
    RunTowards(*target, navMeshRunningSpeed, std::max(0.0f, stoppingDistance - REACH_MARGIN));
    caughtNStop = playerDistance <= stoppingDistance;
    if (caughtNStop) {
        ChangeState(AIStates::Attack);
        StopBody();
    }
}

void AIController::AttackState() {
    const engine::GameObject* target = playerTarget.Get();
    playerDistance =
        target ? glm::distance(Position(), TargetPosition(*target)) : std::numeric_limits<float>::infinity();
    if (target && ChaseIsOver(target)) {
        GiveUpChase();
        return;
    }
    if (playerDistance <= stoppingDistance) {
        attackTimer += StepTime();
        isAttacking = true;
        RotateLerp(*target, runRotationSpeed, true);
    } else {
        isAttacking = false;
        caughtNStop = false;
        isPlayerFound = true;
        ChangeState(AIStates::Chase);
    }
    // The count is kept when the chase resumes, so time already waited carries over to the next strike.
    if (isAttacking && attackTimer >= strikeInterval) {
        attackTimer = 0.0f;
        PlayAnimation(attack_Anim);
    }
}

void AIController::BackToGate() {
    isPlayerFound = false;
    if (agent) {
        SetAgentStoppingDistance(POST_STOPPING_DISTANCE);
        ReleaseAgent();
        PlayAnimation(run_Anim);
        SetSetNavMeshRotation();
        SetNavMeshSpeed(navMeshRunningSpeed);
        SetNavMeshTarget(startPos);
    } else if (!missingAgentLogged_) {
        missingAgentLogged_ = true;
        engine::Log().warn("{}: a guard needs a NavMeshAgent to run back to its post; it stays where it is",
                           GetGameObject().Path());
    }
    if (Vector3Equals(Position(), startPos, POST_REACHED, true)) {
        ChangeState(AIStates::Idle);
        GetTransform().SetPositionAndRotation(startPos, engine::FromEuler(startRot));
    }
}

// --- contacts --------------------------------------------------------------------------------------------

void AIController::OnTriggerEntered(engine::Collider& other) {
    engine::GameObject& object = other.GetGameObject();
    if (object.CompareTag(Strings::TAG_AI)) {
        otherAI = object.GetComponent<AIController>();
        if (AIController* met = otherAI.Get()) {
            // A thief in its cool-down walks past the guard: caught again at every pass it would be hurt all
            // day, and the guard never back at its post.
            if (IsThiefAtWork() && met->type == AIType::Guard) {
                if (state == AIStates::Patrol || state == AIStates::Peeking) {
                    playerTarget = &object;
                    ChangeState(AIStates::Idle);
                }
            } else if (type == AIType::Guard && met->IsThiefAtWork()) {
                StartChase(object);
            }
        }
    }
    HurtByGuard(other);
}

// The striking volume usually stays in contact through a whole fight, so each strike is felt while it lasts,
// not only when the volume first touches.
void AIController::OnTriggerStaying(engine::Collider& other) {
    HurtByGuard(other);
}

void AIController::HurtByGuard(engine::Collider& other) {
    const AIController* met = otherAI.Get();
    if (type == AIType::Thief && state == AIStates::GetHurt &&
        other.GetGameObject().CompareTag(Strings::TAG_GUARD) && met && met->IsAttacking()) {
        PlayAnimation(hurt_Anim);
    }
}
