// The visitor's life, its kinds, the per-step dispatch and the customer's visit. Movement primitives are in
// AIControllerMovement.cpp, thieves and the guard in AIControllerThieves.cpp.
#include "game/visitors/AIController.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/animation/SetIK.h"
#include "game/core/CustomerReasons.h"
#include "game/core/DelegatesManager.h"
#include "game/core/GameSettingsData.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/GameManager.h"
#include "game/ui/NoticeText.h"
#include "services/rigs/PersonFigure.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

using namespace VisitorTuning;

namespace {

// By value: the name of AIStates value i is STATE_NAMES[i].
constexpr std::array<const char*, 9> STATE_NAMES{"Idle",    "Patrol",  "Chase",   "Attack",    "MakeDecision",
                                                 "Peeking", "GetHurt", "RunAway", "BackToGate"};

// Null for a number outside the table, which is how ChangeState recognises a state to refuse. A
// negative number turns into a huge size_t in the cast, so the one comparison covers both ends.
const char* StateName(AIStates value) {
    const auto index = static_cast<size_t>(value);
    return index < STATE_NAMES.size() ? STATE_NAMES[index] : nullptr;
}

} // namespace

void AIController::Reflect() {
    auto& r = engine::Reflection::Instance();
    r.Enum<AIType>("AIType", {{AIType::Normal, "Normal"},
                              {AIType::Customer, "Customer"},
                              {AIType::Thief, "Thief"},
                              {AIType::Guard, "Guard"}});
    // Built from STATE_NAMES, so the names in scene data and those in the log cannot drift apart.
    std::vector<std::pair<AIStates, std::string>> states;
    for (size_t i = 0; i < STATE_NAMES.size(); ++i) {
        states.emplace_back(static_cast<AIStates>(i), STATE_NAMES[i]);
    }
    r.Enum<AIStates>("AIStates", std::move(states));
    constexpr uint32_t RUNTIME = engine::FIELD_RUNTIME;
    r.Register<AIController>("AIController")
        .Field("isUsingNavMesh", &AIController::isUsingNavMesh)
        .Field("isRandomWaypointInStart", &AIController::isRandomWaypointInStart)
        .Field("isRandomWaypointOnReachingCurrentWaypoint",
               &AIController::isRandomWaypointOnReachingCurrentWaypoint)
        .Field("canDetectPlayer", &AIController::canDetectPlayer)
        // "type" names the component itself in scene data, so the kind is given as "aiType".
        .Field("aiType", &AIController::type)
        .Field("state", &AIController::state)
        .Field("anim", &AIController::anim)
        .Field("animNormalizeTime", &AIController::animNormalizeTime)
        .Field("agent", &AIController::agent)
        .Field("navMeshStoppingDistance", &AIController::navMeshStoppingDistance)
        .Field("navMeshWalkingSpeed", &AIController::navMeshWalkingSpeed)
        .Field("navMeshRunningSpeed", &AIController::navMeshRunningSpeed)
        .Field("walkRotationSpeed", &AIController::walkRotationSpeed)
        .Field("runRotationSpeed", &AIController::runRotationSpeed)
        .Field("rb", &AIController::rb)
        .Field("isLoop", &AIController::isLoop)
        .Field("walkSpeed", &AIController::walkSpeed)
        .Field("walkSpeedMultiplier", &AIController::walkSpeedMultiplier)
        .Field("heightIgnore", &AIController::heightIgnore)
        .Field("currentWaypointIndex", &AIController::currentWaypointIndex)
        .Field("waypoints", &AIController::waypoints)
        .Field("closedWaypoints", &AIController::closedWaypoints)
        .Field("isPlayerFound", &AIController::isPlayerFound)
        .Field("runSpeed", &AIController::runSpeed)
        .Field("runSpeedMultiplier", &AIController::runSpeedMultiplier)
        .Field("playerDistance", &AIController::playerDistance)
        .Field("stoppingDistance", &AIController::stoppingDistance)
        .Field("playerChaseRange", &AIController::playerChaseRange)
        .Field("strikeInterval", &AIController::strikeInterval)
        .Field("player_Tag", &AIController::player_Tag)
        .Field("playerTarget", &AIController::playerTarget)
        .Field("carBaseDistance", &AIController::carBaseDistance)
        .Field("happy", &AIController::happy)
        .Field("happy1", &AIController::happy1)
        .Field("sad", &AIController::sad)
        .Field("expensive", &AIController::expensive)
        .Field("irritated", &AIController::irritated)
        .Field("detectionCollider", &AIController::detectionCollider)
        .Field("chaseSound", &AIController::chaseSound)
        .Field("buyingPosition", &AIController::buyingPosition, RUNTIME)
        .Field("rotateTowards", &AIController::rotateTowards, RUNTIME)
        .Field("playerPos", &AIController::playerPos, RUNTIME)
        .Field("startPos", &AIController::startPos, RUNTIME)
        .Field("startRot", &AIController::startRot, RUNTIME)
        .Field("targetRotation", &AIController::targetRotation, RUNTIME)
        .Field("isPingPong", &AIController::isPingPong, RUNTIME)
        .Field("caughtNStop", &AIController::caughtNStop, RUNTIME)
        .Field("isAttacking", &AIController::isAttacking, RUNTIME)
        .Field("heightCondition", &AIController::heightCondition, RUNTIME)
        .Field("isReturningFromChase", &AIController::isReturningFromChase, RUNTIME)
        .Field("isOfferPlaced", &AIController::isOfferPlaced, RUNTIME)
        .Field("decisionTimer", &AIController::decisionTimer, RUNTIME)
        .Field("peekingTimer", &AIController::peekingTimer, RUNTIME)
        .Field("timeToTakeDecision", &AIController::timeToTakeDecision, RUNTIME)
        .Field("timeToTakePeeking", &AIController::timeToTakePeeking, RUNTIME)
        .Field("normalAvoidancePriority", &AIController::normalAvoidancePriority, RUNTIME)
        .Field("baseAvoidancePriority", &AIController::baseAvoidancePriority, RUNTIME)
        .Field("baseHandler", &AIController::baseHandler, RUNTIME)
        .Field("offeredPrice", &AIController::offeredPrice, RUNTIME)
        .Field("otherAI", &AIController::otherAI, RUNTIME)
        .Field("attackTimer", &AIController::attackTimer, RUNTIME)
        .Field("hitTimer", &AIController::hitTimer, RUNTIME)
        .Field("distance", &AIController::distance, RUNTIME)
        .Field("decision", &AIController::decision, RUNTIME)
        .Field("isJustVisited", &AIController::isJustVisited, RUNTIME)
        .Field("peeked", &AIController::peeked, RUNTIME)
        .Operation("OfferAccept_Reject", &AIController::OfferAccept_Reject)
        .Operation("CarStolen", &AIController::CarStolen)
        .Operation("CarTheft", &AIController::CarTheft)
        .Operation("SwitchAIType", &AIController::SwitchAIType)
        .Operation("ChangeType", &AIController::ChangeType)
        .Operation("ChangeState", &AIController::ChangeState)
        .Operation("ResetStartValues", &AIController::ResetStartValues)
        .Operation("ChangeWaypointIndex", &AIController::ChangeWaypointIndex)
        .Operation("Repath", &AIController::Repath)
        .Operation("CanChase", &AIController::CanChase)
        .Operation("BackToPatrol", &AIController::BackToPatrol);
}

// --- state ----------------------------------------------------------------------------------------------

void AIController::ChangeState(AIStates _state) {
    // Asking for the current state again does nothing at all: no log entry, and UpdateReach does
    // not run.
    if (_state == state) {
        return;
    }
    if (!StateName(_state)) {
        engine::Log().warn("{}: there is no visitor state {}; it stays {}", GetGameObject().Path(),
                           static_cast<int>(_state), StateName(state));
        return;
    }
    engine::Log().debug("{}: {} -> {}", GetGameObject().Path(), StateName(state), StateName(_state));
    state = _state;
    // Has to follow the assignment, because UpdateReach reads the new state.
    UpdateReach();
}

// A thinking customer reaches out to the bike it thinks about; the guard's hand goes to the chest of the
// thief it strikes. Every other state lets the hands glide back to the animation.
void AIController::UpdateReach() {
    engine::GameObject* bike = nullptr;
    if (state == AIStates::MakeDecision) {
        if (const BaseHandler* stand = baseHandler.Get()) {
            bike = stand->CarPlacement();
        }
    }
    engine::GameObject* chest = nullptr;
    if (state == AIStates::Attack) {
        if (engine::GameObject* target = playerTarget.Get()) {
            const auto* animator = target->GetComponent<engine::Animator>();
            // A target without an animator or a spine bone is reached for at its own object
            // instead.
            engine::Transform* spine =
                animator ? animator->GetBoneTransform(engine::HumanBone::Spine) : nullptr;
            chest = spine ? &spine->GetGameObject() : target;
        }
    }
    // Every limb is visited whatever the state, since this is also how a hand lets go: the left
    // one takes only the bike, the right one only the chest, and a limb with nothing to reach is
    // switched off. Its last goal stays set then; only the activity changes.
    for (SetIK* limb : GetGameObject().GetComponents<SetIK>()) {
        engine::GameObject* target = limb->goal == engine::IkGoal::LeftHand    ? bike
                                     : limb->goal == engine::IkGoal::RightHand ? chest
                                                                               : nullptr;
        if (target) {
            limb->SetGoalTarget(target);
        }
        limb->SetActiveIK(target != nullptr);
    }
}

// --- life ------------------------------------------------------------------------------------------------

void AIController::OnCreate() {
    GetReferences();
}

void AIController::OnActivate() {
    hasSentDestination_ = false;
    // The guard keeps no opening hours, so it does not subscribe. For the others the id is kept,
    // because the listener captures this and OnDeactivate has to remove it before the visitor can
    // go away.
    if (type != AIType::Guard) {
        showroomListener_ =
            DelegatesManager::isShowroomOpen.Subscribe([this](bool isOpen) { SwitchAIType(isOpen); });
    }
    // OnDeactivate leaves the visitor idle, so a passer-by that comes back has to be set walking
    // again.
    if (type == AIType::Normal && state == AIStates::Idle) {
        ChangeState(AIStates::Patrol);
    }
    if (type == AIType::Guard) {
        if (engine::GameObject* detection = detectionCollider.Get()) {
            detection->SetActive(true);
        }
    }
    // The hours may have changed while it was away.
    FollowShowroomHours(GameManager::IsShowroomOpen);
}

void AIController::OnFirstFrame() {
    // Taken before anything moves the visitor: ResetStartValues returns here, and IdleState
    // measures from here whether the guard has left its post.
    startPos = GetTransform().Position();
    startRot = GetTransform().EulerAngles();
    DefaultValues();
}

// The exchange zeroes the stored id as it hands it over, so a second deactivation cannot pass an
// old one.
void AIController::OnDeactivate() {
    // By the id, not the kind: whatever this visitor subscribed goes.
    DelegatesManager::isShowroomOpen.Unsubscribe(std::exchange(showroomListener_, 0));
    ChangeState(AIStates::Idle);
    hasSentDestination_ = false;
}

// Fills only the references that are still empty, so those assigned in the scene win and calling
// it again changes nothing already set. DefaultValues repeats it when something is missing. The
// player is looked up by tag only for visitors that can detect it.
void AIController::GetReferences() {
    engine::GameObject& self = GetGameObject();
    if (!anim) {
        anim = self.GetComponent<engine::Animator>();
    }
    if (!rb) {
        rb = self.GetComponent<engine::Rigidbody>();
    }
    if (!agent) {
        agent = self.GetComponent<engine::NavMeshAgent>();
    }
    if (canDetectPlayer && !playerTarget) {
        playerTarget = GetWorld().FindWithTag(player_Tag);
    }
}

// Brings a visitor to its starting condition, on the first frame and again from ResetStartValues.
// The showroom hours are applied before the random waypoint is drawn, so the index is drawn over
// the route that Route() gives under those hours.
void AIController::DefaultValues() {
    currentWaypointIndex = 0;
    // A visitor set down outside a closed showroom joins its closed-hours route where it stands.
    closedHours_ = false;
    FollowShowroomHours(GameManager::IsShowroomOpen);
    if (type == AIType::Normal && state == AIStates::Idle) {
        ChangeState(AIStates::Patrol);
    }
    // Activation has already put a passer-by on patrol, so the random start is for every walker.
    if (state == AIStates::Patrol && isRandomWaypointInStart) {
        currentWaypointIndex = GetWorld().GetRandom().Range(0, static_cast<int>(Route().size()));
    }
    if (!anim || !agent || !rb || !playerTarget) {
        GetReferences();
    }
    // Exactly one of the two moves the visitor: with the nav mesh in use the body is kinematic and
    // the agent enabled, otherwise physics drives the body and the agent is off.
    if (engine::Rigidbody* body = rb.Get()) {
        body->isKinematic = isUsingNavMesh;
    }
    if (engine::NavMeshAgent* navAgent = agent.Get()) {
        navAgent->SetEnabled(isUsingNavMesh);
        navAgent->stoppingDistance = navMeshStoppingDistance;
        // The visitor turns itself (to face a stand, a target, its way).
        navAgent->updateRotation = false;
        // Also replaces the fixed priority a customer holds while it thinks at a stand.
        navAgent->avoidancePriority = GetRandomPriority();
    }
    hasSentDestination_ = false;
}

// Needs the first frame to have run, as startPos is recorded there. Only the position is put back
// directly; the rotation stays as it is.
void AIController::ResetStartValues() {
    GetTransform().SetPosition(startPos);
    DefaultValues();
}

// One handler runs per physics step. A handler that changes the state ends its own step first, and
// the new state's handler runs on the next one.
void AIController::OnPhysicsStep() {
    switch (state) {
    case AIStates::Patrol:
        PatrolState();
        break;
    case AIStates::Chase:
        ChaseState();
        break;
    case AIStates::Attack:
        AttackState();
        break;
    case AIStates::MakeDecision:
        DecisionState();
        break;
    case AIStates::Peeking:
        Peeking();
        break;
    case AIStates::GetHurt:
        GetHurt();
        break;
    case AIStates::RunAway:
        RunAway();
        break;
    case AIStates::BackToGate:
        BackToGate();
        break;
    default:
        IdleState();
        break;
    }
}

// --- kinds -----------------------------------------------------------------------------------------------

void AIController::ChangeType(AIType _type) {
    // The guard's kind is fixed: neither this method nor SwitchAIType changes it.
    if (type == AIType::Guard) {
        return;
    }
    // Assigned first, since both the disguise and the loot below follow the new kind.
    type = _type;
    // A thief pulls its hood up, so the player can tell it from the customers.
    if (auto* figure = GetGameObject().GetComponent<PersonFigure>()) {
        figure->SetDisguised(type == AIType::Thief);
    }
    // Reached on every change to another kind, even from customer to customer, so DropLoot must
    // cope with a visitor that carries nothing.
    if (type != AIType::Thief) {
        DropLoot();
    }
}

// Runs through the listener set in OnActivate whenever the showroom opens or closes. Closing turns
// everyone but the guard into a passer-by; opening draws lots between thief and customer. The
// registry may be null, in which case an opening makes only customers.
void AIController::SwitchAIType(bool isOpen) {
    if (type == AIType::Guard) {
        return;
    }
    GameManager* registry = GameManager::Instance;
    // A thief leaves the list before every change of kind, so a second opening cannot leave it there as a
    // customer, blocking every later thief.
    if (type == AIType::Thief && registry) {
        registry->RemoveThiefsFromList(this);
    }
    engine::GameObject* detection = detectionCollider.Get();
    if (!isOpen) {
        // A customer thinking over a bike walks off rather than make an offer in a closed showroom.
        if (state == AIStates::MakeDecision) {
            LeaveStand();
        }
        ChangeType(AIType::Normal);
        if (detection) {
            detection->SetActive(false);
        }
        FollowShowroomHours(false);
        return;
    }
    FollowShowroomHours(true);
    // Opening frees every reservation that has no offer: a stand chosen before would be taken by the next
    // customer while this one still walked to it (and then thought for ever, never told it had arrived).
    if (!isOfferPlaced && buyingPosition) {
        LeaveStand();
    }
    // The draw stands before the registry test, so one random number is used up either way and
    // seeded runs stay in step.
    if (GetWorld().GetRandom().Value() > THIEF_CHANCE_ABOVE && registry) {
        ChangeType(AIType::Thief);
        if (detection) {
            detection->SetActive(true);
        }
        registry->AddThiefsToList(this);
        // Read after this visitor has joined the list, so it counts towards the limit itself.
        // Below THIEVES_ALLOWED it stays a thief; otherwise it leaves the list again and goes on
        // to become a customer.
        if (registry->ThiefCount() < THIEVES_ALLOWED) {
            return;
        }
        registry->RemoveThiefsFromList(this);
    }
    // A losing draw, a null registry and a thief over the limit all end here. For that last one
    // ChangeType also takes the disguise off again.
    ChangeType(AIType::Customer);
}

// --- the customer's visit --------------------------------------------------------------------------------

void AIController::IdleState() {
    // Standing lasts only while neither condition below holds: a guard at its post stays, and so
    // does any other visitor without a playerTarget.
    StopAgent();
    PlayAnimation(idle_Anim);
    StopBody();
    // Caught in the very step the showroom closed, a thief is a passer-by already: it still has to get up and
    // leave, or it would stand here for the rest of the game.
    if (type != AIType::Guard && playerTarget) {
        ChangeState(AIStates::GetHurt);
    } else if (type == AIType::Guard && !Vector3Equals(Position(), startPos, POST_LEFT, true)) {
        ChangeState(AIStates::BackToGate);
    }
}

// Serves both walkers on their route and visitors heading for a stand. On the nav mesh
// BuyOrTheftConditions picks the destination; otherwise the body is pushed towards the current
// waypoint. Both arrival checks at the end run in either case.
void AIController::PatrolState() {
    engine::GameObject* waypoint = CurrentWaypoint();
    UpdateHeightCondition(waypoint);
    // Back from a chase the visitor runs until it reaches a waypoint, where the flag is cleared.
    const bool running = isReturningFromChase;
    PlayAnimation(running ? run_Anim : walk_Anim);
    if (isUsingNavMesh) {
        ReleaseAgent();
        SetAgentStoppingDistance(running ? navMeshStoppingDistance : WALK_STOPPING_DISTANCE);
        SetNavMeshSpeed(running ? navMeshRunningSpeed : navMeshWalkingSpeed);
        // Called on this branch only, so a visitor moved by its rigid body does not look for a
        // stand here.
        BuyOrTheftConditions();
        SetSetNavMeshRotation();
    } else if (waypoint) {
        Movement(running ? runSpeed : walkSpeed);
        ChangeAnimSpeed(running ? runSpeedMultiplier : walkSpeedMultiplier);
        if (running) {
            RotateLerp(*waypoint, runRotationSpeed, true);
        } else {
            RotateTowards(*waypoint, walkRotationSpeed, true);
        }
    } else {
        // Nowhere to walk: straight ahead for ever would be worse than standing.
        StopBody();
    }

    // Tested after the destination was chosen, so a visitor already standing on the spot it has
    // just been given arrives in the same step.
    if (buyingPosition && Reached(buyingPosition.Get(), SPOT_REACHED)) {
        if (type == AIType::Customer) {
            ChangeState(AIStates::MakeDecision);
        } else if (type == AIType::Thief) {
            ThiefArrived();
        }
    }
    // Independent of the stand: a customer that passes its waypoint on the way to a bike still
    // moves on to the next one.
    if (waypoint && Reached(waypoint, WAYPOINT_REACHED)) {
        isReturningFromChase = false;
        ChangeWaypointIndex();
    }
}

// Runs on every patrol step on the nav mesh, first to find a stand if there is none yet, then to
// send the agent on its way.
void AIController::BuyOrTheftConditions() {
    GameManager* registry = GameManager::Instance;
    if (!buyingPosition && registry) {
        if (type == AIType::Customer) {
            distance = glm::distance(Position(), registry->GetCarBuyingPosition());
            // isJustVisited keeps a customer away while its offer waits for an answer and during
            // the cool-down after a visit.
            if (registry->CheckForCarAvailableForSale() && !isJustVisited && distance < carBaseDistance) {
                // An empty answer leaves buyingPosition unset, and the next step asks again.
                buyingPosition = registry->CarBuyingPosition(this);
            }
        } else if (type == AIType::Thief) {
            ChooseTheftTarget();
        }
    }
    // A thief without a stand reference counts as having one without a vehicle. The settings are read last:
    // they come from the preference store.
    const auto worthHeadingFor = [this] {
        return type != AIType::Thief || (baseHandler && baseHandler->isHadCarForSale) ||
               GameSettingsData::Instance().IsGuardHired();
    };
    // A visitor that fails this test walks its route but keeps buyingPosition, so it turns back to
    // the stand on the first step that passes.
    if (buyingPosition && GameManager::IsShowroomOpen && worthHeadingFor()) {
        SetNavMeshTarget(buyingPosition->GetTransform().Position());
    } else if (engine::GameObject* waypoint = CurrentWaypoint()) {
        SetNavMeshTarget(waypoint->GetTransform().Position());
    }
}

void AIController::DecisionState() {
    // The fixed priority lasts as long as the customer thinks; SetWalkingPriority gives it a
    // random one again when it walks on.
    if (engine::NavMeshAgent* navAgent = agent.Get();
        navAgent && navAgent->avoidancePriority != baseAvoidancePriority) {
        navAgent->avoidancePriority = baseAvoidancePriority;
    }
    PlayAnimation(decision_Anim);
    StopBody();
    // Usually resolved on the first step here, from the reservation. Until a stand is found
    // TakeTimeForDecision returns early, so the thinking time does not start.
    if (!baseHandler) {
        if (BaseHandler* stand = ReservedStand()) {
            SetBaseReference(stand);
        }
    }
    if (baseHandler && rotateTowards) {
        RotateLerp(*rotateTowards, runRotationSpeed, true);
    }
    TakeTimeForDecision();
}

// Looks the stand up from the registry's side: it must name this customer, have no offer pending,
// and stop its customers at the very spot this one walked to. The test that stoppingPosition is
// set keeps two empty references from passing as equal.
BaseHandler* AIController::ReservedStand() const {
    const GameManager* registry = GameManager::Instance;
    if (!registry || type != AIType::Customer) {
        return nullptr;
    }
    for (const engine::Ref<BaseHandler>& ref : registry->handlers) {
        BaseHandler* stand = ref.Get();
        if (stand && stand->customer.Get() == this && !stand->isPriceOffered && stand->stoppingPosition &&
            stand->stoppingPosition == buyingPosition) {
            return stand;
        }
    }
    return nullptr;
}

// Once the thinking time is over it decides a single time, with three endings: not interested, an
// offer at or below the asking price, or a vehicle that has gone meanwhile. All three send the
// customer back on patrol with a sign showing.
void AIController::TakeTimeForDecision() {
    BaseHandler* stand = baseHandler.Get();
    if (!stand) {
        return;
    }
    decisionTimer += StepTime();
    // The decision flag stops a second verdict; DelayVisit clears it together with the timer.
    if (decisionTimer < timeToTakeDecision || decision) {
        return;
    }
    decision = true;
    engine::Random& random = GetWorld().GetRandom();
    // Stays in force only when the customer was interested but the stand no longer has a vehicle.
    const engine::Ref<engine::GameObject>* sign = &irritated;
    if (!MakeDecision(1)) {
        // The notice takes its price and vehicle from the stand, so it is composed before
        // NotBuying is called.
        if (stand->isHadCarForSale) {
            const Car& car = stand->carReference;
            ShowNoticeSaying(CUSTOMER_LEFT_NOTICE,
                             CustomerReasons::WalkedAway(car.carName, stand->salePrice, stand->CarValue(),
                                                         car.isUsedCar && !car.isMaintained));
        }
        stand->NotBuying();
        baseHandler.Reset();
        StartCustomerCoolDown();
        sign = random.Value() > SIGN_CHANCE_ABOVE ? &expensive : &sad;
    } else if (stand->isHadCarForSale) {
        int32_t offer = stand->salePrice;
        // Refusing the full price does not end the visit; it only lowers the offer.
        if (!MakeDecision(2)) {
            // Widened so that no asking price can overflow on the way; the result always fits.
            const int64_t percentage = GameSettingsData::Instance().RandomPercentage();
            // An asking price of 2000 with 15 percent off gives 2000 - 30000 / 100 = 1700. The
            // division cuts the discount down to a whole number: 10 percent of 999 takes off 99
            // and leaves 900.
            offer = static_cast<int32_t>(offer - static_cast<int64_t>(offer) * percentage / 100);
        }
        // These fields must be set before SetOfferedPrice. The answer may come inside that call
        // and clear them, and setting them afterwards would bring back an offer already settled.
        // No cool-down starts here; OfferAccept_Reject starts it with the answer.
        offeredPrice = offer;
        isOfferPlaced = true;
        isJustVisited = true;
        // With automatic sale on, the stand answers through OfferAccept_Reject within this call.
        stand->SetOfferedPrice(offer);
        sign = random.Value() > SIGN_CHANCE_ABOVE ? &happy : &happy1;
    } else {
        baseHandler.Reset();
        StartCustomerCoolDown();
    }
    ShowReaction(*sign);
    // Must be dropped before the next patrol step, which would otherwise find the spot reached and
    // send the customer straight back to thinking.
    buyingPosition.Reset();
    ChangeState(AIStates::Patrol);
    SetWalkingPriority();
}

// Index 1 asks whether the customer is interested, index 2 whether it pays the full asking price.
// The draw has to exceed the threshold, so a higher threshold means fewer yeses: for an even draw
// from 0 to 1, a threshold of 0.7 gives about three in ten. Without a stand, or for another index,
// the answer is no and nothing is drawn.
bool AIController::MakeDecision(int index) {
    const BaseHandler* stand = baseHandler.Get();
    if (!stand || (index != 1 && index != 2)) {
        return false;
    }
    const Car& car = stand->carReference;
    // Maintenance counts only for a used vehicle; a new one takes its own thresholds whatever
    // isMaintained says.
    const DecisionThresholds& thresholds =
        !car.isUsedCar ? NEW_VEHICLE : (car.isMaintained ? USED_MAINTAINED : USED_NOT_MAINTAINED);
    return GetWorld().GetRandom().Value() > (index == 1 ? thresholds.interest : thresholds.askingPrice);
}

void AIController::ShowReaction(const engine::Ref<engine::GameObject>& sign) {
    if (engine::GameObject* object = sign.Get()) {
        object->SetActive(true);
    }
}

// Acts only on the fixed thinking priority, so a walker that already has a random one keeps it.
void AIController::SetWalkingPriority() {
    if (engine::NavMeshAgent* navAgent = agent.Get();
        navAgent && navAgent->avoidancePriority == baseAvoidancePriority) {
        navAgent->avoidancePriority = GetRandomPriority();
    }
}

// The upper bound is not drawn, so results run from normalAvoidancePriority + PRIORITY_OFFSET to
// one below that plus PRIORITY_SPREAD.
int32_t AIController::GetRandomPriority() {
    return GetWorld().GetRandom().Range(normalAvoidancePriority, normalAvoidancePriority + PRIORITY_SPREAD) +
           PRIORITY_OFFSET;
}

// Drops the chosen stand; a customer thinking there walks on.
void AIController::LeaveStand() {
    if (state == AIStates::MakeDecision) {
        ChangeState(AIStates::Patrol);
        SetWalkingPriority();
    }
    // Cleared in every state, so a customer still on its way also returns to its route. A placed
    // offer is left alone here; CarStolen settles that itself.
    buyingPosition.Reset();
    baseHandler.Reset();
}

// Keeps the object to face in step with the stand. Where baseHandler is reset on its own,
// rotateTowards keeps its old value, which DecisionState ignores without a stand.
void AIController::SetBaseReference(BaseHandler* handler) {
    baseHandler = handler;
    rotateTowards = handler ? &handler->GetGameObject() : nullptr;
}

// Accepting and rejecting are alike for the customer: the offer is closed, the stand let go and
// the cool-down started, after which it may look for a vehicle again.
void AIController::OfferAccept_Reject() {
    isOfferPlaced = false;
    baseHandler.Reset();
    offeredPrice = 0;
    StartCustomerCoolDown();
}

void AIController::CarStolen() {
    // Comes first so that a customer still thinking at the stand is walking again before its offer
    // is settled.
    LeaveStand();
    // The theft discarded a pending offer: nobody will answer it, so the customer counts it as answered
    // rather than staying out of the market for good.
    if (isOfferPlaced) {
        isOfferPlaced = false;
        offeredPrice = 0;
        StartCustomerCoolDown();
    }
}

// A wait already running is stopped before the new one starts; left alone, it would finish sooner
// and clear isJustVisited in the middle of the new cool-down.
void AIController::StartCustomerCoolDown() {
    isJustVisited = true;
    StopSequence(customerCoolDown);
    customerCoolDown = StartSequence(DelayVisit());
}

// The three fields belong together. If decision stayed set, the customer would walk to its next
// stand and stop at the check in TakeTimeForDecision without ever deciding; if the timer stayed
// full, it would decide on arrival without thinking.
engine::Sequence AIController::DelayVisit() {
    co_await wait_Visited;
    decisionTimer = 0.0f;
    decision = false;
    isJustVisited = false;
}
