#include "engine/anim/Animator.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "tests/game/visitors/ThiefGuardWorld.h"

#include <vector>

namespace {

using engine::Vec3;

using AIControllerThiefGuardTest = ThiefGuardWorld;

TEST_F(AIControllerThiefGuardTest, WithoutAGuardTheThiefStealsAndStaysAwayForThreeMinutes) {
    BaseHandler& stand = Stand("Stand", {0, 0, 6});
    AIController& thief = Thief({-8, 0, 0}, {{-10, 0, 0}, {10, 0, 0}});
    GameManager::IsShowroomOpen = true;
    ASSERT_TRUE(StepUntil([&] { return !stand.isHadCarForSale; }, 15.0));
    EXPECT_TRUE(GameManager::Instance->purchasedCars.empty());
    EXPECT_TRUE(thief.isJustVisited);
    EXPECT_FALSE(thief.buyingPosition);
    EXPECT_EQ(thief.state, AIStates::Patrol);

    // Restocked at once: the thief keeps to its route for the rest of the 180 s.
    stand.carReference.carName = "Second";
    stand.SetCarPlaced(1000);
    const int away = StepSeconds(179.0);
    EXPECT_TRUE(stand.isHadCarForSale);
    EXPECT_TRUE(thief.isJustVisited);
    EXPECT_GT(Seconds(away), 178.9);
    EXPECT_TRUE(StepUntil([&] { return !stand.isHadCarForSale; }, 40.0)) << "back after the cool-down";
}

TEST_F(AIControllerThiefGuardTest, WithAGuardTheThiefPeeksTenSecondsAtTheSpotAndStaysAway) {
    BaseHandler& stand = Stand("Stand", {0, 0, 6});
    AIController& thief = Thief({-8, 0, 0}, {{-10, 0, 0}, {10, 0, 0}});
    StepFrames(1);
    HireGuard();
    GameManager::IsShowroomOpen = true;
    ASSERT_TRUE(StepUntil([&] { return thief.state == AIStates::Peeking; }, 20.0));
    engine::GameObject& spot = *GameManager::Instance->thiefPosition;
    EXPECT_EQ(thief.buyingPosition.Get(), &spot);
    EXPECT_LT(Flat(PositionOf(thief), spot.GetTransform().Position()), 0.32f);
    int peeking = 0;
    while (thief.state == AIStates::Peeking && peeking < 1000) {
        StepFrames(1);
        ++peeking;
        if (peeking == 10) {
            EXPECT_EQ(thief.anim->CurrentStateName(), "Peek");
            EXPECT_LT(engine::AngleBetween(thief.GetTransform().Rotation(), spot.GetTransform().Rotation()),
                      0.01f);
        }
    }
    EXPECT_NEAR(Seconds(peeking), 10.0, 0.05);
    EXPECT_EQ(thief.state, AIStates::Patrol);
    EXPECT_TRUE(thief.peeked);
    EXPECT_TRUE(thief.isJustVisited);
    EXPECT_FALSE(thief.buyingPosition);

    StepSeconds(179.0);
    EXPECT_FALSE(thief.buyingPosition);
    EXPECT_TRUE(thief.isJustVisited);
    StepSeconds(1.5);
    EXPECT_FALSE(thief.isJustVisited);
    EXPECT_FALSE(thief.peeked);
    EXPECT_EQ(thief.peekingTimer, 0.0f);
    StepFrames(2);
    EXPECT_EQ(thief.buyingPosition.Get(), &spot) << "it goes peeking again";
    EXPECT_TRUE(stand.isHadCarForSale) << "with a guard hired it never went for the stand";
}

// The guard's post is at x = -20; the thief walks past it towards x = 28. Caught, it is hurt for 10 s while
// the guard strikes every 2 s, then runs to its waypoint at 12 and gets more than 15 away: the guard gives up
// and runs back to its post.
TEST_F(AIControllerThiefGuardTest, TheGuardCatchesStrikesAndReturnsWhileTheThiefIsHurtAndRunsAway) {
    AIController& guard = Guard({-20, 0, 0}, 30.0f);
    AIController& thief = Thief({-26, 0, 2}, {{28, 0, 2}, {-28, 0, 2}});
    // Hired as the list's second guard, whose abilities are the numbers checked here.
    GameManager::Instance->guards = {&Spot("OtherPost", {0, 0, -20}), &guard.GetGameObject()};
    Settings().SetSecurityGuardNumber(1);
    GameManager::IsShowroomOpen = true;
    HireGuard();
    StepFrames(1);
    const Vec3 post = guard.startPos;
    const Vec3 postAngles = guard.startRot;
    ASSERT_TRUE(guard.detectionCollider->ActiveSelf());

    ASSERT_TRUE(StepUntil([&] { return guard.state == AIStates::Chase; }, 10.0));
    EXPECT_EQ(guard.playerTarget.Get(), &thief.GetGameObject());
    ASSERT_TRUE(StepUntil([&] { return thief.state == AIStates::GetHurt; }, 5.0));
    EXPECT_EQ(thief.playerTarget.Get(), &guard.GetGameObject());

    std::vector<double> strikes;
    bool hurtShown = false;
    int hurt = 0;
    std::string guardAnim = guard.anim->CurrentStateName();
    std::string thiefAnim = thief.anim->CurrentStateName();
    while (thief.state == AIStates::GetHurt && hurt < 1000) {
        StepFrames(1);
        ++hurt;
        const std::string now = guard.anim->CurrentStateName();
        if (now == "Attack" && guardAnim != "Attack") {
            strikes.push_back(Seconds(hurt));
        }
        guardAnim = now;
        // Touching the striking volume hurts only while the guard strikes.
        const std::string thiefNow = thief.anim->CurrentStateName();
        if (thiefNow == "Hurt" && thiefAnim != "Hurt") {
            EXPECT_EQ(now, "Attack") << "hurt at " << Seconds(hurt) << " s without a strike";
        }
        thiefAnim = thiefNow;
        hurtShown = hurtShown || thiefNow == "Hurt";
        if (!strikes.empty()) {
            EXPECT_EQ(guard.state, AIStates::Attack);
            EXPECT_LE(guard.playerDistance, guard.stoppingDistance);
        }
    }
    EXPECT_NEAR(Seconds(hurt), 10.0, 0.05);
    EXPECT_EQ(thief.state, AIStates::RunAway);
    ASSERT_GE(strikes.size(), 3u);
    for (size_t i = 1; i < strikes.size(); ++i) {
        EXPECT_NEAR(strikes[i] - strikes[i - 1], 2.0, 0.03);
    }
    EXPECT_TRUE(hurtShown) << "the striking volume hurt the thief";

    float fastest = 0.0f;
    Vec3 last = PositionOf(thief);
    ASSERT_TRUE(StepUntil(
        [&] {
            fastest = std::max(fastest, Flat(PositionOf(thief), last) / float(FRAME));
            last = PositionOf(thief);
            return guard.state == AIStates::BackToGate;
        },
        10.0));
    EXPECT_FLOAT_EQ(thief.agent->speed, 12.0f);
    EXPECT_GT(fastest, 10.0f) << "running away at twice the running speed";
    EXPECT_GT(guard.playerDistance, guard.playerChaseRange);
    EXPECT_FALSE(guard.playerTarget);

    // Each is looked at in the frame after it happened.
    int fledTo = -1;
    bool guardChecked = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            if (fledTo < 0 && thief.state == AIStates::Patrol) {
                fledTo = thief.currentWaypointIndex;
                EXPECT_TRUE(thief.isJustVisited);
            }
            if (!guardChecked && guard.state == AIStates::Idle) {
                guardChecked = true;
                // On the post; its height is the walkable mesh's.
                EXPECT_EQ(PositionOf(guard).x, post.x);
                EXPECT_EQ(PositionOf(guard).z, post.z);
                EXPECT_NEAR(PositionOf(guard).y, post.y, 0.1f);
                EXPECT_LT(glm::length(guard.GetTransform().EulerAngles() - postAngles), 1e-3f);
            }
            return fledTo >= 0 && guardChecked;
        },
        15.0));
    EXPECT_EQ(fledTo, 0) << "it fled to the waypoint it was walking to";
    StepSeconds(1.0);
    EXPECT_EQ(guard.state, AIStates::Idle);
    EXPECT_LT(Flat(PositionOf(guard), post), 1e-4f) << "it stays at its post";
}

struct PostCase {
    const char* name;
    float offset;
    bool runsBack;
};

TEST_F(AIControllerThiefGuardTest, AGuardAwayFromItsPostRunsBackToItExactly) {
    const PostCase cases[] = {{"2 away, squared 4", 2.0f, true}, {"1.5 away, squared 2.25", 1.5f, false}};
    for (const PostCase& c : cases) {
        SCOPED_TRACE(c.name);
        AIController& guard = Guard({0, 0, 0}, 45.0f);
        StepFrames(1);
        const Vec3 post = guard.startPos;
        guard.GetTransform().SetPositionAndRotation({c.offset, 0, 0}, engine::QuatIdentity());
        StepFrames(3);
        EXPECT_EQ(guard.state, c.runsBack ? AIStates::BackToGate : AIStates::Idle);
        if (c.runsBack) {
            ASSERT_TRUE(StepUntil([&] { return guard.state == AIStates::Idle; }, 5.0));
            EXPECT_LT(Flat(PositionOf(guard), post), 1e-5f);
            EXPECT_NEAR(guard.GetTransform().EulerAngles().y, 45.0f, 1e-3f);
        } else {
            StepSeconds(2.0);
            EXPECT_LT(Flat(PositionOf(guard), {c.offset, 0, 0}), 0.01f);
        }
        GetWorld().Destroy(guard.GetGameObject());
        StepFrames(1);
    }
}

// Without an agent the guard chases and strikes with its rigid body, but cannot find its way back.
TEST_F(AIControllerThiefGuardTest, ARigidBodyGuardChasesAndStrikesButSaysItCannotGoBack) {
    engine::LogCapture log;
    AIController& guard = Guard({0, 0, 0}, 0.0f, false);
    AIController& target = Visitor("Target", {0, 0, 5}, R"(, "aiType": "Thief", "walkSpeed": 0)", false);
    GameManager::IsShowroomOpen = true;
    StepFrames(1);
    guard.playerTarget = &target.GetGameObject();
    guard.state = AIStates::Chase;
    ASSERT_TRUE(StepUntil([&] { return guard.state == AIStates::Attack; }, 5.0));
    EXPECT_LE(Flat(PositionOf(guard), PositionOf(target)), 1.05f);
    EXPECT_TRUE(StepUntil([&] { return guard.IsAttacking(); }, 2.1));

    target.GetTransform().SetPosition({0, 0, 25});
    ASSERT_TRUE(StepUntil([&] { return guard.state == AIStates::BackToGate; }, 1.0));
    StepFrames(5);
    EXPECT_TRUE(log.Contains("a guard needs a NavMeshAgent to run back to its post"));
}

TEST_F(AIControllerThiefGuardTest, CanChaseStartsOrEndsAChase) {
    AIController& guard = Guard({0, 0, 0}, 0.0f);
    StepFrames(1);
    guard.CanChase(true);
    EXPECT_EQ(guard.state, AIStates::Chase);
    EXPECT_TRUE(guard.isPlayerFound);
    guard.CanChase(false);
    EXPECT_EQ(guard.state, AIStates::Patrol);
    EXPECT_FALSE(guard.isPlayerFound);
}

// The whistle goes once as a chase begins, not again while it goes on.
TEST_F(AIControllerThiefGuardTest, TheGuardWhistlesWhenAChaseBegins) {
    AIController& guard = Guard({0, 0, 0}, 0.0f);
    auto* whistle = guard.GetGameObject().AddComponent<engine::AudioSource>();
    whistle->SetClip(engine::AudioClipLibrary::Find("GuardWhistle"));
    guard.chaseSound = engine::Ref<engine::AudioSource>(whistle);
    StepFrames(1);
    const auto& played = GetWorld().System<engine::AudioMixer>().Played();
    guard.CanChase(true);
    guard.CanChase(true);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played.back().clip, "GuardWhistle");
    guard.CanChase(false);
    guard.CanChase(true);
    EXPECT_EQ(played.size(), 2u);
}

// A thief that stands still where it is put: no route, no fall.
AIController& StandingThief(ThiefGuardWorld& world, const Vec3& at) {
    AIController& thief = world.Visitor("Target", at, R"(, "aiType": "Thief", "walkSpeed": 0)", false);
    thief.rb->isKinematic = true;
    thief.rb->useGravity = false;
    return thief;
}

// Without an agent the guard measures at its own height: a thief on a balcony right above is within reach.
TEST_F(AIControllerThiefGuardTest, ARigidBodyGuardMeasuresTheChaseAtItsOwnHeight) {
    AIController& guard = Guard({0, 0, 0}, 0.0f, false);
    AIController& thief = StandingThief(*this, {0, 6, 0.8f});
    GameManager::IsShowroomOpen = true;
    StepFrames(1);
    guard.rb->isKinematic = true;
    guard.playerTarget = &thief.GetGameObject();
    guard.state = AIStates::Chase;
    StepFrames(2);
    EXPECT_NEAR(guard.playerDistance, 0.8f, 0.05f);
    EXPECT_EQ(guard.state, AIStates::Attack);
}

struct HeightCase {
    const char* name;
    float waypointHeight;
    bool arrives;
};

// Running away ends at the waypoint only when it is on the thief's own floor (within 1.5 of its height).
TEST_F(AIControllerThiefGuardTest, RunningAwayArrivesOnlyAtAWaypointWithinTheHeightBand) {
    const HeightCase cases[] = {{"a step up", 1.0f, true}, {"a floor up", 3.0f, false}};
    for (const HeightCase& c : cases) {
        SCOPED_TRACE(c.name);
        AIController& thief = Thief({0, 0, 0}, {{0, c.waypointHeight, 0}});
        StepFrames(1);
        thief.state = AIStates::RunAway;
        StepFrames(10);
        EXPECT_EQ(thief.state, c.arrives ? AIStates::Patrol : AIStates::RunAway);
        EXPECT_EQ(thief.isJustVisited, c.arrives);
        GetWorld().Destroy(thief.GetGameObject());
        StepFrames(1);
    }
}

// A waypoint at the very edge of the floor, or just past it, lies off the mesh the agent keeps to: the thief
// is away once it stands as near as it can, instead of running on the spot for good.
TEST_F(AIControllerThiefGuardTest, AThiefFleeingToAWaypointAtTheFloorsEdgeGetsAwayThere) {
    for (const float edge : {30.0f, 31.0f}) {
        SCOPED_TRACE(edge);
        AIController& thief = Thief({22, 0, 0}, {{edge, 0, 0}});
        StepFrames(1);
        thief.state = AIStates::RunAway;
        ASSERT_TRUE(StepUntil([&] { return thief.state != AIStates::RunAway; }, 10.0))
            << "it ran on the spot";
        EXPECT_EQ(thief.state, AIStates::Patrol);
        EXPECT_TRUE(thief.isJustVisited) << "away: its cool-down runs";
        EXPECT_GT(thief.GetTransform().Position().x, 28.0f) << "by the floor's edge";
        GetWorld().Destroy(thief.GetGameObject());
        StepFrames(1);
    }
}

// Time counted towards a strike is kept while the thief slips out of reach, so the strike after the chase
// resumes comes early.
TEST_F(AIControllerThiefGuardTest, TheStrikeClockCarriesOverWhenTheChaseResumes) {
    AIController& guard = Guard({0, 0, 0}, 0.0f);
    AIController& thief = StandingThief(*this, {0, 0, 0.8f});
    GameManager::IsShowroomOpen = true;
    StepFrames(1);
    guard.playerTarget = &thief.GetGameObject();
    guard.state = AIStates::Chase;
    ASSERT_TRUE(StepUntil([&] { return guard.state == AIStates::Attack; }, 1.0));
    StepSeconds(1.5);
    ASSERT_FALSE(guard.IsAttacking()) << "no strike before 2 s";
    const float counted = guard.attackTimer;
    EXPECT_NEAR(counted, 1.5f, 0.05f);

    thief.GetTransform().SetPosition(PositionOf(guard) + Vec3(0, 0, 3));
    ASSERT_TRUE(StepUntil([&] { return guard.state == AIStates::Chase; }, 0.5));
    EXPECT_EQ(guard.attackTimer, counted);
    thief.GetTransform().SetPosition(PositionOf(guard) + Vec3(0, 0, 0.8f));
    ASSERT_TRUE(StepUntil([&] { return guard.state == AIStates::Attack; }, 0.5));
    int frames = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            ++frames;
            return guard.IsAttacking();
        },
        2.5));
    EXPECT_LT(Seconds(frames), 0.7) << "the strike came after a whole interval";
}

// A hurt thief faces the guard that holds it, upright even when the guard stands higher.
TEST_F(AIControllerThiefGuardTest, AHurtThiefTurnsToTheGuardUpright) {
    AIController& guard = Guard({3, 0.8f, 4}, 0.0f, false);
    AIController& thief = StandingThief(*this, {0, 0, 0});
    StepFrames(1);
    guard.rb->isKinematic = true;
    guard.rb->useGravity = false;
    guard.GetTransform().SetPosition({3, 0.8f, 4});
    thief.GetTransform().SetEulerAngles({0, 180, 0});
    thief.playerTarget = &guard.GetGameObject();
    thief.state = AIStates::GetHurt;
    StepFrames(2);
    const Vec3 forward = thief.GetTransform().Forward();
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f) << "it stays upright";
    EXPECT_GT(glm::dot(forward, glm::normalize(Vec3(3, 0, 4))), 0.9999f);
}

// Without a guard a thief keeps the stand it chose: emptied, it walks its route, and once the stand holds a
// bike again it comes back for it, never taking another stand meanwhile.
TEST_F(AIControllerThiefGuardTest, AThiefKeepsItsChoiceOfAnEmptiedStand) {
    BaseHandler& chosen = Stand("Chosen", {-4, 0, 8});
    BaseHandler& other = Stand("Other", {4, 0, 8});
    AIController& thief = Thief({0, 0, -8}, {{-12, 0, -10}, {12, 0, -10}});
    GameManager::IsShowroomOpen = true;
    StepFrames(2);
    ASSERT_EQ(thief.baseHandler.Get(), &chosen);
    chosen.SetIsHadCarForSale(false);
    StepSeconds(15.0);
    EXPECT_EQ(thief.baseHandler.Get(), &chosen);
    EXPECT_TRUE(other.isHadCarForSale) << "it did not go for the other stand";
    EXPECT_GT(Flat(PositionOf(thief), PositionOf(chosen)), 8.0f) << "it walked its route";

    chosen.carReference.carName = "Again";
    chosen.SetCarPlaced(1000);
    ASSERT_TRUE(StepUntil([&] { return !chosen.isHadCarForSale; }, 30.0)) << "it came back for it";
    EXPECT_TRUE(other.isHadCarForSale);
}

// Closing in the step of the catch makes the thief a passer-by before it gets up: it must not stay frozen.
TEST_F(AIControllerThiefGuardTest, AThiefCaughtAsTheShowroomClosesStillGetsUpAndWalksOn) {
    AIController& guard = Guard({3, 0, 0}, 0.0f);
    AIController& thief = Thief({0, 0, 0}, {{12, 0, 0}, {-12, 0, 0}});
    GameManager::IsShowroomOpen = true;
    StepFrames(1);
    thief.playerTarget = &guard.GetGameObject();
    thief.state = AIStates::Idle;
    OpenShowroom(false);
    ASSERT_EQ(thief.GetAIType(), AIType::Normal);
    ASSERT_TRUE(StepUntil([&] { return thief.state == AIStates::GetHurt; }, 0.5)) << "it stayed idle";
    EXPECT_TRUE(StepUntil([&] { return thief.state == AIStates::Patrol; }, 30.0)) << "it never walked on";
}

// The guard stays a guard whatever kind it is asked to take.
TEST_F(AIControllerThiefGuardTest, ChangeTypeNeverChangesTheGuard) {
    AIController& guard = Guard({0, 0, 0}, 0.0f);
    StepFrames(1);
    for (AIType kind : {AIType::Normal, AIType::Customer, AIType::Thief}) {
        guard.ChangeType(kind);
        EXPECT_EQ(guard.GetAIType(), AIType::Guard);
    }
}

} // namespace
