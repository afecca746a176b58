#include "engine/anim/Animator.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "tests/game/visitors/VisitorTestWorld.h"

#include <vector>

namespace {

using engine::Vec3;

constexpr double FRAME = 0.02;

class AIControllerThiefGuardTest : public VisitorTestWorld {
protected:
    AIControllerThiefGuardTest() {
        Floor();
        Registry();
    }

    // A thief on a route, its small detection volume on.
    AIController& Thief(const Vec3& start, const std::vector<Vec3>& route) {
        return Visitor(
            "Thief", start,
            R"(, "aiType": "Thief", "state": "Patrol", "detectionCollider": "Thief/Detection", "waypoints": )" +
                Route(route),
            true, R"([{"name": "Detection", "components": [
                {"type": "SphereCollider", "isTrigger": true, "radius": 1.0, "center": [0, 0.9, 0]}]}])");
    }
    // The guard at its post, turned by yaw: a wide detection volume (switched on by the guard itself) and a
    // striking volume in front of it.
    AIController& Guard(const Vec3& post, float yaw, bool withAgent = true) {
        AIController& guard = Visitor(
            "Guard", post, R"(, "aiType": "Guard", "detectionCollider": "Guard/Detection")", withAgent, R"([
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
    GameManager::Instance->guards.emplace_back(&guard.GetGameObject());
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
    while (thief.state == AIStates::GetHurt && hurt < 1000) {
        StepFrames(1);
        ++hurt;
        const std::string now = guard.anim->CurrentStateName();
        if (now == "Attack" && guardAnim != "Attack") {
            strikes.push_back(Seconds(hurt));
        }
        guardAnim = now;
        hurtShown = hurtShown || thief.anim->CurrentStateName() == "Hurt";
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

} // namespace
