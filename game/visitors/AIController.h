#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/visitors/VisitorTuning.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Animator;
class AudioSource;
class Collider;
class NavMeshAgent;
class Rigidbody;
} // namespace engine

class BaseHandler;
struct GuardAbilities;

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
    // The route walked while the showroom is closed, kept outside it; empty: waypoints at all hours.
    std::vector<engine::Ref<engine::GameObject>> closedWaypoints;
    bool isPlayerFound = false;
    float runSpeed = 3.5f;
    float runSpeedMultiplier = 1.0f;
    float playerDistance = 0.0f;
    float stoppingDistance = 1.0f;
    float playerChaseRange = 15.0f;
    // Seconds between a guard's strikes.
    float strikeInterval = 2.0f;
    std::string player_Tag = "PlayerCharacter";
    engine::Ref<engine::GameObject> playerTarget;
    float carBaseDistance = 100.0f;
    engine::Ref<engine::GameObject> happy;
    engine::Ref<engine::GameObject> happy1;
    engine::Ref<engine::GameObject> sad;
    engine::Ref<engine::GameObject> expensive;
    engine::Ref<engine::GameObject> irritated;
    engine::Ref<engine::GameObject> detectionCollider;
    // A guard's whistle, blown when a chase begins; none chases silently.
    engine::Ref<engine::AudioSource> chaseSound;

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
    // Made once and awaited by every cool-down.
    engine::WaitSeconds wait_Visited{VisitorTuning::VISIT_COOL_DOWN_SECONDS};
    engine::WaitSeconds wait_Peeking{VisitorTuning::THIEF_COOL_DOWN_SECONDS};
    engine::Ref<AIController> otherAI;
    float attackTimer = 0.0f;
    float hitTimer = 0.0f;
    float distance = 0.0f;
    bool decision = false;
    bool isJustVisited = false;
    bool peeked = false;
    // What the thief carries away, or none.
    engine::Ref<engine::GameObject> loot;

    // Called by stands.
    // The stand this customer has reached; it faces the stand while thinking.
    void SetBaseReference(BaseHandler* handler);
    engine::GameObject* GetBuyingTransform() const { return buyingPosition.Get(); }
    // The player answered this customer's offer (or the stand sold at once): back in the market after 60 s.
    void OfferAccept_Reject();
    // The stand this customer chose or thinks at was robbed.
    void CarStolen();
    // This thief has just robbed a stand: out of the market for 180 s.
    void CarTheft();
    // This thief pushes a copy of the stolen bike's look beside itself until its cool-down ends (the bike
    // itself goes back to the pool with the stand's record).
    void CarryAway(const engine::GameObject& bike);

    // The showroom-open listener: passers-by become customers or, rarely, the one thief; closing turns them
    // back. The guard ignores it.
    void SwitchAIType(bool isOpen);
    AIType GetAIType() const { return type; }
    // Sets the kind unless this visitor is the guard.
    void ChangeType(AIType _type);
    // Every change of state goes through here: logged at debug level, and a value that names no state refused
    // with a warning (the visitor keeps the state it has).
    void ChangeState(AIStates _state);
    // Points the hands' limb IK (SetIK on this object) at what the new state is about.
    void UpdateReach();
    // Back to where it stood before its first frame, set up afresh.
    void ResetStartValues();
    // Advances the route (looping, reversing at its ends, or at random); only while patrolling.
    void ChangeWaypointIndex();
    // The route being walked, which currentWaypointIndex indexes: closedWaypoints while the showroom is
    // closed (when there are any), waypoints otherwise.
    const std::vector<engine::Ref<engine::GameObject>>& Route() const;
    void Repath();
    void CanChase(bool chase);
    // The guard hired into this post works at its own pace: chase speed, how far it sees, how often it
    // strikes.
    void SetGuardAbilities(const GuardAbilities& abilities);
    // True while this visitor's animation on layer 0 is the strike.
    bool IsAttacking() const;
    // Back on the route at its nearest waypoint, at running pace until that waypoint is reached.
    void BackToPatrol();

    // The index of the element nearest to vector: element 0 wins every tie, among other tied elements the
    // highest index. Elements whose object is gone never win unless all are gone. Throws
    // std::invalid_argument for an empty list.
    static int32_t GetClosestIndex(const engine::Vec3& vector,
                                   const std::vector<engine::Ref<engine::GameObject>>& otherTransforms);
    // Squared distance below val; the height difference counts as 0 when ignoreYPosition.
    static bool Vector3Equals(const engine::Vec3& first, const engine::Vec3& second, float val,
                              bool ignoreYPosition);

    // The primitives the states are made of. Each writes to the engine only when the value changes, since
    // every visitor runs them every physics step.
    //
    // Interest (1) or paying the asking price (2) for the vehicle on baseHandler's stand; any other index,
    // or no stand, is false.
    bool MakeDecision(int index);
    // The thinking clock and, once it reaches timeToTakeDecision, the decision with its reaction sign.
    void TakeTimeForDecision();
    // Plays anim on layer 0 unless it is already the current state there.
    void PlayAnimation(std::string_view anim);
    void ChangeAnimSpeed(float speed);
    // A walking visitor's avoidance priority: [normalAvoidancePriority, +30) plus 5.
    int32_t GetRandomPriority();
    void SetNavMeshTarget(const engine::Vec3& target);
    void SetNavMeshSpeed(float speed);
    // Faces along the agent's velocity while it moves.
    void SetSetNavMeshRotation();
    // Rigid-body walking: forward at speed, pressed to the ground by half of it.
    void Movement(float speed);
    // Turns towards target by at most speed degrees per second.
    void RotateTowards(const engine::GameObject& target, float speed, bool ignoreYPosition);
    // Turns towards target by the fraction speed x time step of the way, at most all of it.
    void RotateLerp(const engine::GameObject& target, float speed, bool ignoreYPosition);

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void OnTriggerEntered(engine::Collider& other) override;
    void OnTriggerStaying(engine::Collider& other) override;
    void OnDeactivate() override;

private:
    void GetReferences();
    void DefaultValues();
    // Walks the route of the showroom's hours, joined at its nearest waypoint: a visitor inside a showroom
    // that closes walks out, one outside walks in when it opens.
    void FollowShowroomHours(bool isOpen);

    // One handler per state.
    void IdleState();
    void PatrolState();
    void ChaseState();
    void AttackState();
    void DecisionState();
    void Peeking();
    void GetHurt();
    void RunAway();
    void BackToGate();

    // Patrol's choice of goal for a visitor with an agent: a stand, the peeking spot or the route.
    void BuyOrTheftConditions();
    void ChooseTheftTarget();
    void ThiefArrived();
    // The stand that reserved itself for this customer at its stopping point, when it has not said so.
    BaseHandler* ReservedStand() const;
    void ShowReaction(const engine::Ref<engine::GameObject>& sign);
    void LeaveStand();
    void SetWalkingPriority();

    void StartCustomerCoolDown();
    void StartThiefCoolDown();
    void DropLoot();
    engine::Sequence DelayVisit();
    engine::Sequence DelayThiefVisit();

    // The waypoint being walked to, or null (out of range, gone); logged once per visitor.
    engine::GameObject* CurrentWaypoint();
    void UpdateHeightCondition(const engine::GameObject* waypoint);
    bool Reached(const engine::GameObject* spot, float threshold) const;
    float StepTime() const;
    engine::Vec3 Position() const;
    void StopBody();
    void ReleaseAgent();
    void StopAgent();
    void SetAgentStoppingDistance(float value);
    // Running after or away: the agent at speed, or the rigid body at runSpeed, to target.
    void RunTowards(const engine::GameObject& target, float agentSpeed, float agentStoppingDistance);
    // The chase target's position as measured: at the guard's own height without an agent.
    engine::Vec3 TargetPosition(const engine::GameObject& target) const;
    void HurtByGuard(engine::Collider& other);
    // A thief on its way to a stand or the peeking spot, or caught and not yet away: what a guard goes for.
    // A thief in its cool-down is off the job and left alone.
    bool IsThiefAtWork() const;
    void StartChase(engine::GameObject& target);
    // Beyond its range, no longer a thief at work, gone, or the showroom closed: back to the post.
    bool ChaseIsOver(const engine::GameObject* target) const;
    void GiveUpChase();
    // Where a hurt thief runs: its current waypoint when that lies beyond the guard's chase range, else the
    // waypoint of its route farthest from the guard; -1 without a route.
    int32_t EscapeWaypoint(const AIController& guard) const;
    // Where a visitor with an agent can stand nearest to the waypoint: one at the very edge of the walkable
    // area lies off the mesh the agent keeps to (a body's width in from the edge), and the agent stops short
    // of it. Without an agent or a mesh, the waypoint itself.
    engine::Vec3 ReachablePoint(const engine::GameObject& waypoint);

    uint64_t showroomListener_ = 0;
    // On closedWaypoints.
    bool closedHours_ = false;
    // What the agent was last sent to, so an unchanged goal is not sent again every step.
    engine::Vec3 sentDestination_{0.0f};
    bool hasSentDestination_ = false;
    bool missingWaypointLogged_ = false;
    bool missingAgentLogged_ = false;
};
