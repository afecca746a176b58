/*
 * Puts guards and thieves into a simulated showroom and checks how a chase ends, what a hired
 * guard takes from its catalogue record, and that a dearer guard catches sooner. The chase tests
 * place both characters, set the static GameManager::IsShowroomOpen, step one frame and then poll
 * the controllers' states under a time limit. Loops that build new characters destroy the old ones
 * and step a frame before the next pass, so that no leftover joins in. Distances and catch times
 * are sampled inside the polling conditions.
 */
#include "engine/physics/SphereCollider.h"
#include "game/core/SecurityGuard.h"
#include "tests/game/visitors/ThiefGuardWorld.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

namespace {

using engine::Vec3;

using AIControllerGuardPostTest = ThiefGuardWorld;

struct EndOfChase {
    const char* name;
    std::function<void(ThiefGuardWorld&, AIController& thief)> end;
    // True where end has already destroyed the thief: its reference must not be used again, so the
    // clean-up skips it.
    bool thiefGone;
};

// Whatever ends the chase, the guard goes back to its post and stays there instead of trailing the visitor.
TEST_F(AIControllerGuardPostTest, AGuardWhoseThiefIsNoLongerOneGoesBackToItsPost) {
    const EndOfChase cases[] = {
        {"the showroom closes", [](ThiefGuardWorld& world, AIController&) { world.OpenShowroom(false); },
         false},
        {"the thief turns passer-by",
         [](ThiefGuardWorld&, AIController& thief) { thief.ChangeType(AIType::Normal); }, false},
        {"the thief is gone",
         [](ThiefGuardWorld& world, AIController& thief) { world.GetWorld().Destroy(thief.GetGameObject()); },
         true}};
    for (const EndOfChase& c : cases) {
        SCOPED_TRACE(c.name);
        AIController& guard = Guard({0, 0, 0}, 0.0f);
        AIController& thief = Thief({-6, 0, 1.5f}, {{12, 0, 1.5f}, {-12, 0, 1.5f}});
        // Needed in each pass: the first case closes the showroom, and the static flag would carry
        // that over into the next.
        GameManager::IsShowroomOpen = true;
        StepFrames(1);
        const Vec3 post = guard.startPos;
        ASSERT_TRUE(StepUntil([&] { return guard.state == AIStates::Attack; }, 10.0));
        c.end(*this, thief);
        ASSERT_TRUE(StepUntil([&] { return guard.state == AIStates::Idle; }, 5.0));
        EXPECT_FALSE(guard.playerTarget);
        // Idle could be a mere pause; fifteen more seconds would show a guard that sets off again.
        StepSeconds(15.0);
        EXPECT_EQ(guard.state, AIStates::Idle);
        EXPECT_LT(Flat(PositionOf(guard), post), 1e-4f) << "it stays at its post";
        GetWorld().Destroy(guard.GetGameObject());
        if (!c.thiefGone) {
            GetWorld().Destroy(thief.GetGameObject());
        }
        StepFrames(1);
    }
}

// Caught between two waypoints a few metres either side of the post, the thief runs for the far end of its
// route, beyond the guard's reach; the guard gives up and keeps its post while the thief, off the job for its
// cool-down, walks past it again.
TEST_F(AIControllerGuardPostTest, AHurtThiefRunsOutOfTheChaseRangeAndIsLeftAloneOnItsCoolDown) {
    AIController& guard = Guard({-10, 0, 0}, 0.0f);
    AIController& thief = Thief({-16, 0, 1.5f}, {{-18, 0, 1.5f}, {-6, 0, 1.5f}, {26, 0, 1.5f}});
    GameManager::IsShowroomOpen = true;
    StepFrames(1);
    // Sends the thief from x = -16 towards x = -6, past the guard at x = -10. Caught near there,
    // it has waypoints about 8 m and 4 m away on either side and the far end at x = 26, some 36 m
    // away, which is the one it must pick.
    thief.currentWaypointIndex = 1;
    const Vec3 post = guard.startPos;
    ASSERT_TRUE(StepUntil([&] { return thief.state == AIStates::GetHurt; }, 10.0));
    ASSERT_TRUE(StepUntil([&] { return thief.state == AIStates::RunAway; }, 11.0));
    EXPECT_EQ(thief.currentWaypointIndex, 2) << "the far end, not the waypoint by the post";

    // The condition below also records: the distance is sampled on each call, because by the time
    // both states match the thief may already be on its way back.
    float farthest = 0.0f;
    ASSERT_TRUE(StepUntil(
        [&] {
            farthest = std::max(farthest, glm::distance(PositionOf(thief), PositionOf(guard)));
            return guard.state == AIStates::Idle && thief.state == AIStates::Patrol;
        },
        20.0));
    EXPECT_GT(farthest, guard.playerChaseRange) << "it got out of the chase range";
    EXPECT_TRUE(thief.isJustVisited);

    // Back down its route past the post, and caught by nobody.
    float closest = 1e9f;
    // Latches, so a catch or chase that is over before the time runs out still counts.
    bool caughtAgain = false;
    // The condition returns false throughout, so this runs for the full forty seconds and its
    // result means nothing.
    StepUntil(
        [&] {
            closest = std::min(closest, Flat(PositionOf(thief), post));
            caughtAgain = caughtAgain || thief.state == AIStates::GetHurt || guard.state == AIStates::Chase;
            return false;
        },
        40.0);
    EXPECT_LT(closest, 2.0f) << "it walked right past the post";
    EXPECT_FALSE(caughtAgain);
    EXPECT_EQ(guard.state, AIStates::Idle);
    EXPECT_LT(Flat(PositionOf(guard), post), 1e-4f);
}

// Hiring puts the catalogue guard's abilities on its post.
TEST_F(AIControllerGuardPostTest, HiringGivesThePostTheGuardsAbilities) {
    AIController& rookie = Guard({-4, 0, 0}, 0.0f, true, "Rookie");
    AIController& sentinel = Guard({4, 0, 0}, 0.0f, true, "Sentinel");
    GameManager& registry = *GameManager::Instance;
    rookie.GetGameObject().SetActive(false);
    sentinel.GetGameObject().SetActive(false);
    // Hiring goes by index: the rookie fills slots 0 and 1 so that the sentinel stands in slot 2,
    // the index of the record it is compared with. Both start inactive, so the active check at the
    // end depends on the hiring.
    registry.guards = {&rookie.GetGameObject(), &rookie.GetGameObject(), &sentinel.GetGameObject()};
    registry.HireGuard(2);
    const SecurityGuard& record = Settings().securityGuards.at(2);
    EXPECT_EQ(sentinel.navMeshRunningSpeed, record.guardRunSpeed);
    EXPECT_EQ(sentinel.strikeInterval, record.guardStrikeInterval);
    EXPECT_EQ(sentinel.detectionCollider->GetComponent<engine::SphereCollider>()->radius,
              record.guardSightRange);
    EXPECT_TRUE(sentinel.GetGameObject().ActiveSelf());
}

// Run speed 400 comes back as the upper end, 11, and sight range -2 as the lower end, 0.5. NaN is
// nearest to neither end, so the strike interval falls back to the default of GuardAbilities.
TEST_F(AIControllerGuardPostTest, AbilitiesOutsideTheirBandsAreTakenAtTheNearestEnd) {
    SecurityGuard guard;
    guard.guardRunSpeed = 400.0f;
    guard.guardSightRange = -2.0f;
    guard.guardStrikeInterval = std::numeric_limits<float>::quiet_NaN();
    const GuardAbilities abilities = guard.Abilities();
    EXPECT_EQ(abilities.runSpeed, 11.0f);
    EXPECT_EQ(abilities.sightRange, 0.5f);
    EXPECT_EQ(abilities.strikeInterval, GuardAbilities{}.strikeInterval);
}

// Each shipped guard costs more than the one before and catches a passing thief sooner: the same seeded
// thieves pass its post, each at its own distance, and none is caught later by the dearer guard.
TEST_F(AIControllerGuardPostTest, ADearerGuardCatchesSooner) {
    const std::vector<SecurityGuard>& guards = Settings().securityGuards;
    ASSERT_GE(guards.size(), 2u);
    constexpr int TRIALS = 20;
    constexpr double GIVEN = 14.0;
    std::vector<std::vector<double>> timeToCatch;
    std::vector<int> caughtCount;
    for (size_t g = 0; g < guards.size(); ++g) {
        // Seeded anew for each guard, so a given trial has the same passing distance for all of
        // them and the times can be compared pair by pair.
        std::mt19937 random(77);
        std::uniform_real_distribution<float> passing(1.5f, 5.0f);
        std::vector<double> times;
        int caught = 0;
        for (int trial = 0; trial < TRIALS; ++trial) {
            const float offset = passing(random);
            AIController& guard = Guard({0, 0, 0}, 0.0f);
            guard.SetGuardAbilities(guards[g].Abilities());
            AIController& thief = Thief({-12, 0, offset}, {{12, 0, offset}, {-12, 0, offset}});
            GameManager::IsShowroomOpen = true;
            StepFrames(1);
            int frames = 0;
            const bool got = StepUntil(
                [&] {
                    ++frames;
                    return thief.state == AIStates::GetHurt || thief.state == AIStates::Idle;
                },
                GIVEN);
            caught += got ? 1 : 0;
            // A miss is entered as the full 14 seconds, so the lists keep one time per trial and a
            // missed thief raises the mean instead of dropping out of it.
            times.push_back(got ? Seconds(frames) : GIVEN);
            GetWorld().Destroy(guard.GetGameObject());
            GetWorld().Destroy(thief.GetGameObject());
            StepFrames(1);
        }
        timeToCatch.push_back(times);
        caughtCount.push_back(caught);
    }
    for (size_t g = 1; g < guards.size(); ++g) {
        SCOPED_TRACE(guards[g].guardName);
        EXPECT_GT(guards[g].guardSalary, guards[g - 1].guardSalary);
        const auto mean = [](const std::vector<double>& times) {
            return std::accumulate(times.begin(), times.end(), 0.0) / static_cast<double>(times.size());
        };
        EXPECT_LT(mean(timeToCatch[g]), mean(timeToCatch[g - 1])) << "mean time to catch, in seconds";
        // Strictly more: two neighbouring guards that both caught all 20 would fail here, so the
        // cheaper one has to let some thief pass.
        EXPECT_GT(caughtCount[g], caughtCount[g - 1]) << "thieves caught of " << TRIALS;
        for (int trial = 0; trial < TRIALS; ++trial) {
            // Times are counted in whole frames, so a catch one frame later is not held against
            // the dearer guard.
            EXPECT_LE(timeToCatch[g][trial], timeToCatch[g - 1][trial] + FRAME) << "trial " << trial;
        }
    }
}

} // namespace
