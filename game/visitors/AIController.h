#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Animator;
class NavMeshAgent;
class Rigidbody;
} // namespace engine

class BaseHandler;

// The visitor's kind.
enum class AIType : int32_t { Normal = 0, Customer = 1, Thief = 2, Guard = 3 };

// The visitor's state; its handler runs every physics step.
enum class AIStates : int32_t {
    Idle = 0,
    Patrol = 1,
    Chase = 2,
    Attack = 3,
    MakeDecision = 4,
    Peeking = 5,
    GetHurt = 6,
    RunAway = 7,
    BackToGate = 8,
};

// Every computer-driven person of the dealership: passers-by, customers, thieves and the guard are this one
// component, told apart by their kind and driven by a state machine advanced once per physics step.
class AIController : public engine::Component {
public:
    static void Reflect();

    static constexpr int32_t ZERO = 0;
    static constexpr int ANIM_LAYER_INDEX = 0;
    static constexpr const char* idle_Anim = "Idle";
    static constexpr const char* walk_Anim = "Walk";
    static constexpr const char* run_Anim = "Run";
    static constexpr const char* attack_Anim = "Attack";
    static constexpr const char* decision_Anim = "Think";
    static constexpr const char* peek_Anim = "Peek";
    static constexpr const char* hurt_Anim = "Hurt";
    static constexpr const char* anim_Speed = "animSpeed";

    // Designer fields.
    bool isUsingNavMesh = false;
    bool isRandomWaypointInStart = false;
    bool isRandomWaypointOnReachingCurrentWaypoint = false;
    bool canDetectPlayer = true;
    AIType type = AIType::Normal;
    AIStates state = AIStates::Idle;
    engine::Ref<engine::Animator> anim;
    float animNormalizeTime = 0.2f;
    engine::Ref<engine::NavMeshAgent> agent;
    float navMeshStoppingDistance = 0.5f;
    float navMeshWalkingSpeed = 2.0f;
    float navMeshRunningSpeed = 6.0f;
    float walkRotationSpeed = 100.0f;
    float runRotationSpeed = 300.0f;
    engine::Ref<engine::Rigidbody> rb;
    bool isLoop = false;
    float walkSpeed = 2.0f;
    float walkSpeedMultiplier = 1.0f;
    float heightIgnore = 1.5f;
    int32_t currentWaypointIndex = 0;
    std::vector<engine::Ref<engine::GameObject>> waypoints;
    bool isPlayerFound = false;
    float runSpeed = 3.5f;
    float runSpeedMultiplier = 1.0f;
    float playerDistance = 0.0f;
    float stoppingDistance = 1.0f;
    float playerChaseRange = 15.0f;
    std::string player_Tag = "PlayerCharacter";
    engine::Ref<engine::GameObject> playerTarget;
    float carBaseDistance = 100.0f;
    engine::Ref<engine::GameObject> happy;
    engine::Ref<engine::GameObject> happy1;
    engine::Ref<engine::GameObject> sad;
    engine::Ref<engine::GameObject> expensive;
    engine::Ref<engine::GameObject> irritated;
    engine::Ref<engine::GameObject> detectionCollider;

    // Run-time fields.
    engine::Ref<engine::GameObject> buyingPosition;
    engine::Ref<engine::GameObject> rotateTowards;
    engine::Vec3 playerPos{0.0f};
    engine::Vec3 startPos{0.0f};
    engine::Vec3 startRot{0.0f};
    engine::Quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool isPingPong = false;
    bool caughtNStop = false;
    bool isAttacking = false;
    bool heightCondition = false;
    bool isReturningFromChase = false;
    bool isOfferPlaced = false;
    float decisionTimer = 0.0f;
    float peekingTimer = 0.0f;
    float timeToTakeDecision = 5.0f;
    float timeToTakePeeking = 10.0f;
    int32_t normalAvoidancePriority = 50;
    int32_t baseAvoidancePriority = 20;
    engine::Ref<BaseHandler> baseHandler;
    int32_t offeredPrice = 0;
    engine::SequenceHandle customerCoolDown;
    engine::SequenceHandle thiefCoolDown;
    engine::WaitSeconds wait_Visited{60.0f};
    engine::WaitSeconds wait_Peeking{180.0f};
    engine::Ref<AIController> otherAI;
    float attackTimer = 0.0f;
    float hitTimer = 0.0f;
    float distance = 0.0f;
    bool decision = false;
    bool isJustVisited = false;
    bool peeked = false;

    // Called by stands.
    void SetBaseReference(BaseHandler* handler);
    engine::GameObject* GetBuyingTransform() const { return buyingPosition.Get(); }
    void OfferAccept_Reject();
    void CarStolen();
    void CarTheft();

    // The showroom-open listener.
    void SwitchAIType(bool isOpen);
    AIType GetAIType() const { return type; }
    // Sets the kind unless this visitor is the guard.
    void ChangeType(AIType _type);
    void ChangeState(AIStates _state) { state = _state; }
    void ResetStartValues();
    void ChangeWaypointIndex();
    void Repath();
    void CanChase(bool chase);
    bool IsAttacking() const { return isAttacking; }
};
